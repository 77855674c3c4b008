#include "rawwindows.h"

#include "rawstatement.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string_view>

namespace
{

void paintNow(QWidget &w)
{
    w.show();
    QCoreApplication::processEvents();
}

std::string folded(QByteArrayView text)
{
    std::string s(text.data(), size_t(text.size()));
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// The pick's columns: batch key, goods texts, stock and purchase price.
const char *const PickColumns =
    "select s.sccj,s.scrq,s.ph,s.yxrq,s.pzwj,s.jx,s.pyzjh,s.spmc,s.xhgg,s.dw,s.dj,j.sl,s.jhdj "
    "from x_spmcb s not indexed, x_jxcb j where s.spmc=j.spmc and s.xhgg=j.xhgg and "
    "s.scrq=j.scrq and s.ph=j.ph and s.yxrq=j.yxrq and s.pzwj=j.pzwj and s.sccj=j.sccj ";
const char *const PickOrder = " order by s.spmc collate pinyin, s.xhgg collate pinyin, s.ph";

RawWindows::TextRow textRow(const RawStatement &q)
{
    RawWindows::TextRow r(size_t(q.columns()));
    for (int c = 0; c < q.columns(); ++c)
        r[size_t(c)] = q.text(c);
    return r;
}

class RowsModel : public QAbstractTableModel
{
public:
    explicit RowsModel(const QStringList &titles) : titles_(titles) {}

    void setRows(const std::vector<const RawWindows::TextRow *> &rows)
    {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex &) const override { return int(rows_.size()); }
    int columnCount(const QModelIndex &) const override { return int(titles_.size()); }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const RawWindows::TextRow &r = *rows_[size_t(i.row())];
        return size_t(i.column()) < r.size() ? QString::fromUtf8(r[size_t(i.column())]) : QString();
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return titles_.value(section);
        return {};
    }

private:
    QStringList titles_;
    std::vector<const RawWindows::TextRow *> rows_;
};

} // namespace

namespace RawWindows
{

std::unique_ptr<QDialog> loginDialog(const QStringList &operators)
{
    auto d = std::make_unique<QDialog>();
    d->setWindowTitle(QStringLiteral("系统登录"));
    auto *form = new QFormLayout(d.get());
    auto *who = new QComboBox;
    who->setEditable(true);
    who->addItems(operators);
    auto *password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("操作员编号"), who);
    form->addRow(QStringLiteral("密码"), password);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("确定")));
    buttons->addWidget(new QPushButton(QStringLiteral("取消")));
    form->addRow(buttons);
    paintNow(*d);
    return d;
}

std::unique_ptr<QMainWindow> mainWindow(const QStringList &units, const QStringList &staff)
{
    static const char *const pages[] = {"销售开单",   "销售明细查询", "单据汇总查询", "基础资料",
                                        "目录与设置", "销售分析",     "库存报表",     "利润查询",
                                        "采购入库",   "采购明细查询", "对账单",       "收支管理"};
    auto w = std::make_unique<QMainWindow>();
    auto *tabs = new QTabWidget;
    for (const char *title : pages)
        tabs->addTab(new QWidget, QString::fromUtf8(title));
    QWidget *entry = tabs->widget(0);
    auto *layout = new QGridLayout(entry);
    const char *const boxes[] = {"日期", "单号", "客户", "电话", "地址", "手工单号"};
    int column = 0;
    for (const char *b : boxes) {
        layout->addWidget(new QLabel(QString::fromUtf8(b)), 0, column);
        layout->addWidget(new QLineEdit, 1, column++);
    }
    const QStringList *const lists[] = {&units, &staff, &staff};
    const char *const listTitles[] = {"单位", "经手人", "业务员"};
    for (int i = 0; i < 3; ++i) {
        layout->addWidget(new QLabel(QString::fromUtf8(listTitles[i])), 2, i);
        auto *box = new QComboBox;
        box->addItems(*lists[i]);
        layout->addWidget(box, 3, i);
    }
    auto *grid = new QTableWidget(0, 12);
    layout->addWidget(grid, 4, 0, 1, column);
    w->setCentralWidget(tabs);
    w->resize(1024, 700);
    paintNow(*w);
    return w;
}

struct ListWindow::Parts {
    QDialog dialog;
    QLineEdit *box = nullptr;
    QTableView *view = nullptr;
    RowsModel *model = nullptr;
};

ListWindow::ListWindow(const QStringList &titles) : parts_(std::make_unique<Parts>())
{
    auto *layout = new QVBoxLayout(&parts_->dialog);
    parts_->box = new QLineEdit;
    parts_->view = new QTableView;
    parts_->model = new RowsModel(titles);
    parts_->model->setParent(&parts_->dialog);
    parts_->view->setModel(parts_->model);
    layout->addWidget(parts_->box);
    layout->addWidget(parts_->view);
    parts_->dialog.resize(900, 500);
}

ListWindow::~ListWindow() = default;

void ListWindow::show(const std::vector<const TextRow *> &rows)
{
    parts_->model->setRows(rows);
    if (!rows.empty())
        parts_->view->selectRow(0);
    paintNow(parts_->dialog);
}

PickIndex::PickIndex(sqlite3 *db)
{
    RawStatement q(db, (QByteArray(PickColumns) + PickOrder).constData());
    while (q.step())
        rows_.push_back(textRow(q));
    // Batches of one goods (name, search code, model) lie together in this order.
    for (size_t i = 0; i < rows_.size(); ++i) {
        const TextRow &r = rows_[i];
        std::string name = folded(r[7]), code = folded(r[6]), model = folded(r[8]);
        if (goods_.empty() || goods_.back().name != name || goods_.back().code != code ||
            goods_.back().model != model)
            goods_.push_back({std::move(name), std::move(code), std::move(model), i, i});
        goods_.back().end = i + 1;
    }
}

std::vector<const TextRow *> PickIndex::search(const QString &typed) const
{
    const std::string t = folded(typed.toUtf8());
    std::vector<const TextRow *> found;
    for (const Goods &g : goods_) {
        if (g.name.find(t) == std::string::npos && g.code.find(t) == std::string::npos &&
            g.model.find(t) == std::string::npos)
            continue;
        for (size_t i = g.begin; i < g.end; ++i)
            found.push_back(&rows_[i]);
    }
    return found;
}

QStringList PickIndex::titles()
{
    return {QStringLiteral("生产厂家"), QStringLiteral("生产日期"), QStringLiteral("批号"),
            QStringLiteral("有效期"),   QStringLiteral("注册证号"), QStringLiteral("剂型"),
            QStringLiteral("拼音码"),   QStringLiteral("名称"),     QStringLiteral("型号"),
            QStringLiteral("单位"),     QStringLiteral("单价"),     QStringLiteral("库存"),
            QStringLiteral("进价")};
}

std::vector<TextRow> searchWithSql(sqlite3 *db, const QString &typed)
{
    RawStatement q(db, (QByteArray(PickColumns) +
                        "and (s.spmc like ?1 or s.pyzjh like ?1 or s.xhgg like ?1)" + PickOrder)
                           .constData());
    const QByteArray pattern = (QLatin1Char('%') + typed + QLatin1Char('%')).toUtf8();
    q.text(1, pattern);
    std::vector<TextRow> rows;
    while (q.step())
        rows.push_back(textRow(q));
    return rows;
}

PrintedDocument readWorkingDocument(sqlite3 *db)
{
    RawStatement q(db, "select djh,khmc,khdh,khdz,drq,jsr,ywy,spmc,xhgg,dw,ph,yxrq,sccj,sl,dj,je "
                       "from x_djmxlsb order by iid");
    PrintedDocument doc;
    while (q.step()) {
        if (doc.header.isEmpty())
            for (int c = 0; c < 7; ++c)
                doc.header << QString::fromUtf8(q.text(c));
        QStringList line;
        for (int c = 7; c < 13; ++c)
            line << QString::fromUtf8(q.text(c));
        for (int c = 13; c < 16; ++c)
            line << QString::number(q.real(c), 'f', 2);
        doc.lines.push_back(line);
    }
    return doc;
}

namespace
{

// A4 at the screen's 96 dots per inch.
constexpr int PageWidth = 794, PageHeight = 1123, Margin = 40, RowHeight = 22;
constexpr int HeadHeight = 150, FootHeight = 40;

void drawPage(QPainter &p, const PrintedDocument &doc, size_t first, size_t count, int page,
              int pages)
{
    QFont title = p.font();
    title.setPixelSize(22);
    QFont body = p.font();
    body.setPixelSize(12);
    p.setFont(title);
    p.drawText(QRect(Margin, Margin, PageWidth - 2 * Margin, 30), Qt::AlignCenter,
               QStringLiteral("销售出库单"));
    p.setFont(body);
    static const char *const heads[] = {"单号", "客户", "电话", "地址", "日期", "经手人", "业务员"};
    for (int i = 0; i < doc.header.size() && i < 7; ++i)
        p.drawText(QRect(Margin + (i % 3) * 240, Margin + 40 + (i / 3) * 20, 240, 20),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8(heads[i]) + QStringLiteral("：") + doc.header[i]);
    static const int widths[] = {150, 90, 40, 80, 80, 110, 50, 50, 64};
    static const char *const columns[] = {"名称",     "型号", "单位", "批号", "有效期",
                                          "生产厂家", "数量", "单价", "金额"};
    int y = Margin + HeadHeight - RowHeight;
    int x = Margin;
    for (int c = 0; c < 9; ++c) {
        p.drawRect(x, y, widths[c], RowHeight);
        p.drawText(QRect(x, y, widths[c], RowHeight), Qt::AlignCenter,
                   QString::fromUtf8(columns[c]));
        x += widths[c];
    }
    for (size_t i = first; i < first + count; ++i) {
        y += RowHeight;
        x = Margin;
        const QStringList &line = doc.lines[i];
        for (int c = 0; c < 9; ++c) {
            p.drawRect(x, y, widths[c], RowHeight);
            p.drawText(QRect(x + 2, y, widths[c] - 4, RowHeight),
                       (c >= 6 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, line.value(c));
            x += widths[c];
        }
    }
    p.drawText(QRect(Margin, PageHeight - Margin - FootHeight, PageWidth - 2 * Margin, FootHeight),
               Qt::AlignCenter, QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pages));
}

} // namespace

int printDocument(const PrintedDocument &doc, const QString &pdfFile)
{
    const size_t perPage = size_t(PageHeight - 2 * Margin - HeadHeight - FootHeight) / RowHeight;
    const int pages = int((doc.lines.size() + perPage - 1) / perPage);
    // Laid out once, drawn into the preview's images and the PDF.
    std::vector<QPicture> laidOut(size_t(pages));
    for (int i = 0; i < pages; ++i) {
        QPainter p(&laidOut[size_t(i)]);
        const size_t first = size_t(i) * perPage;
        drawPage(p, doc, first, std::min(perPage, doc.lines.size() - first), i + 1, pages);
    }
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    for (const QPicture &page : laidOut) {
        QImage image(PageWidth, PageHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        page.play(&p);
        p.end();
        auto *label = new QLabel;
        label->setPixmap(QPixmap::fromImage(image));
        layout->addWidget(label);
    }
    QScrollArea area;
    area.setWidget(&window);
    area.resize(900, 700);
    paintNow(area);
    area.takeWidget();
    if (!pdfFile.isEmpty()) {
        QPdfWriter pdf(pdfFile);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF());
        pdf.setResolution(96);
        QPainter p(&pdf);
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                pdf.newPage();
            laidOut[size_t(i)].play(&p);
        }
    }
    return pages;
}

} // namespace RawWindows
