#include "platform/gridexport.h"

#include "data/dataset.h"
#include "data/safefile.h"
#include "data/values.h"
#include "domain/biff2writer.h"
#include "platform/datagrid.h"
#include "platform/exportprogress.h"
#include "platform/prompter.h"
#include "platform/xlsxworkbook.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <cmath>
#include <functional>
#include <memory>

namespace
{

const QString SaveCaption = QStringLiteral("另存为");
const QString XlsFilter = QStringLiteral("Excel files (*.xls)");
const QString WorkbookFilter = QStringLiteral("Excel文件(*.xls)");
const QString TooManyRows =
    QStringLiteral("需要导出的数据过大，Excel最大只能容纳65536行,是否还要继续？");
const QString Overwrite = QStringLiteral("该文件已经存在，要覆盖吗？");
const QString Finished = QStringLiteral("数据导出完毕！");
const QString Busy = QStringLiteral("正在导出数据，请稍候……");
const QString ListChanged = QStringLiteral("列表在导出过程中已改变");

// A sheet of the old format holds 65536 rows: the title row and 65535 data rows.
constexpr int MaxDataRows = 65535;

bool running = false;
QString lastFolder; // the chooser opens where the operator saved last

class RunningFlag
{
public:
    RunningFlag() { running = true; }
    ~RunningFlag() { running = false; }
};

class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Notices a list that is closed, queried again or destroyed while the export lets events run.
class ListWatch
{
public:
    explicit ListWatch(DataGrid &grid) : grid_(&grid), dataset_(grid.dataset())
    {
        if (dataset_)
            connection_ = QObject::connect(dataset_, &Dataset::reset, [this] { changed_ = true; });
    }
    ~ListWatch() { QObject::disconnect(connection_); }
    bool intact() const { return !changed_ && grid_ && dataset_; }

private:
    QPointer<DataGrid> grid_;
    QPointer<Dataset> dataset_;
    QMetaObject::Connection connection_;
    bool changed_ = false;
};

struct Cell {
    enum Kind { Empty, Text, Integer, Number, DateTime };
    Kind kind = Empty;
    // A Null field: kind, text and value are those of an empty value of the column's type
    // (empty text, 0), which the .xls file writes and the workbook leaves out.
    bool null = false;
    QString text;
    qint64 integer = 0;
    double number = 0;
    QDateTime dateTime;
};

// Reads cells by their fields' stored types; a column without a field as shown.
class CellReader
{
public:
    explicit CellReader(DataGrid &grid) : grid_(grid) {}

    Cell cell(int row, int modelColumn)
    {
        Cell c;
        Dataset *ds = grid_.dataset();
        const int f = grid_.gridModel().fieldColumn(modelColumn);
        if (!ds || f < 0) {
            c.kind = Cell::Text;
            c.text = grid_.cellText(row, modelColumn);
            return c;
        }
        const Field v = ds->value(row, f);
        if (v.isNull()) {
            c.null = true;
            c.kind = nullKind(*ds, f);
            return c;
        }
        const QVariant raw = v.value();
        switch (raw.typeId()) {
        case QMetaType::Double:
            c.number = raw.toDouble();
            if (std::isfinite(c.number))
                c.kind = Cell::Number;
            return c;
        case QMetaType::LongLong:
            c.kind = Cell::Integer;
            c.integer = raw.toLongLong();
            return c;
        default:
            break;
        }
        if (ds->isDateTimeColumn(f))
            return dateCell(v);
        c.kind = Cell::Text;
        c.text = v.asString();
        return c;
    }

private:
    // The kind of the column's values, for a Null: by the column's declared type, else (an
    // expression) by its first value that is not Null; dates and texts as text.
    Cell::Kind nullKind(const Dataset &ds, int f)
    {
        auto it = nullKinds_.constFind(f);
        if (it != nullKinds_.constEnd())
            return *it;
        const QString type = ds.declaredType(f);
        Cell::Kind kind = Cell::Text;
        if (type.startsWith(QLatin1String("REAL")) || type.startsWith(QLatin1String("FLOA")) ||
            type.startsWith(QLatin1String("DOUB"))) {
            kind = Cell::Number;
        } else if (type.startsWith(QLatin1String("INT"))) {
            kind = Cell::Integer;
        } else if (type.isEmpty()) {
            for (int r = 0; r < ds.recordCount(); ++r) {
                const QVariant v = ds.value(r, f).value();
                if (!v.isValid() || v.isNull())
                    continue;
                if (v.typeId() == QMetaType::Double)
                    kind = Cell::Number;
                else if (v.typeId() == QMetaType::LongLong)
                    kind = Cell::Integer;
                break;
            }
        }
        nullKinds_.insert(f, kind);
        return kind;
    }

    // Reading a date costs a time-zone lookup; a list holds few distinct dates.
    Cell dateCell(const Field &v)
    {
        const QString stored = v.value().toString();
        auto it = dates_.constFind(stored);
        if (it != dates_.constEnd())
            return *it;
        Cell c;
        c.kind = Cell::Text;
        c.text = v.asString();
        c.dateTime = dateTimeFromStored(stored);
        if (c.dateTime.isValid())
            c.kind = Cell::DateTime;
        if (dates_.size() > 10000)
            dates_.clear();
        dates_.insert(stored, c);
        return c;
    }

    DataGrid &grid_;
    QHash<QString, Cell> dates_;
    QHash<int, Cell::Kind> nullKinds_;
};

// Calls title(k, index, text) for the visible columns in order, then cell(row, k, index, cell)
// for the first maxRows rows: k counts the visible columns, index is the column's place among
// the grid's columns, hidden ones included. The serial number in front of the columns is the
// grid's own row marker, not a column of the list, and is left out. False when the list changed
// meanwhile.
template <typename TitleFn, typename CellFn>
bool visitGrid(DataGrid &grid, int maxRows, ExportProgress *progress, TitleFn title, CellFn cell)
{
    ListWatch watch(grid);
    CellReader reader(grid);
    const int serial = grid.gridModel().serialColumn() ? 1 : 0;
    QVector<int> columns = grid.visibleModelColumns();
    columns.removeIf([serial](int c) { return c < serial; });
    for (int k = 0; k < columns.size(); ++k)
        title(k, columns[k] - serial, grid.titleOf(columns[k]));
    const int rows = std::min(grid.dataset() ? grid.dataset()->recordCount() : 0, maxRows);
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < columns.size(); ++k)
            cell(r, k, columns[k] - serial, reader.cell(r, columns[k]));
        if (progress) {
            progress->setValue(r + 1);
            if (!watch.intact())
                return false;
        }
    }
    return true;
}

// True when the list stayed as it was and the output took everything; else the reason.
bool writeResult(bool intact, const QString &outputError, QString *error)
{
    if (intact && outputError.isEmpty())
        return true;
    if (error)
        *error = intact ? outputError : ListChanged;
    return false;
}

bool hasRows(DataGrid &grid)
{
    const Dataset *ds = grid.dataset();
    return ds && ds->active() && !ds->isEmpty();
}

// Writes the list into the target's file in the target's format; *cut counts the texts the
// format could not hold whole.
bool writeSheet(DataGrid &grid, const ExportTarget &target, ExportProgress &progress, int *cut,
                QString *error)
{
    std::unique_ptr<XlsxWorkbook> book;
    if (target.format == SheetFormat::Xlsx) {
        // The workbook is built in the temporary folder before the target is touched.
        book = std::make_unique<XlsxWorkbook>();
        if (!writeGridXlsx(grid, *book, MaxDataRows, &progress, error, cut))
            return false;
    }
    SafeFile out(target.fileName);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    if (book && !book->saveTo(out)) {
        *error = book->errorString();
        return false;
    }
    if (!book && !writeGridBiff2(grid, out, MaxDataRows, &progress, error, cut))
        return false;
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

QString finishedText(SheetFormat format, int cut)
{
    if (cut == 0)
        return Finished;
    if (format == SheetFormat::Xls)
        return Finished + QStringLiteral("有 %1 个单元格的文字超过 .xls 的长度限制，已截断；"
                                         "要保留全文请导出为 .xlsx 文件。")
                              .arg(cut);
    return Finished +
           QStringLiteral("有 %1 个单元格的文字超过 .xlsx 的长度限制，已截断。").arg(cut);
}

// The steps both ways share: nothing for an empty list, one export at a time, the row limit
// question, the chooser (own: the way's format, for a name without one of the extensions;
// confirm: false stops before anything is written), the write under the wait cursor and the
// progress dialog, then the outcome. Returns the file written, empty when the export stopped or
// failed (the failure is reported).
QString runExport(DataGrid &grid, Prompter &prompter, const QString &filter, SheetFormat own,
                  const std::function<bool(const QString &)> &confirm,
                  const std::function<void()> &afterWrite = {})
{
    if (running || !hasRows(grid))
        return {};
    RunningFlag flag;
    if (grid.dataset()->recordCount() > MaxDataRows && !prompter.question(TooManyRows))
        return {};
    const QString chosen = prompter.saveFileName(SaveCaption, lastFolder, filter);
    if (chosen.isEmpty())
        return {};
    const ExportTarget target = exportTarget(chosen, own);
    if (!confirm(target.fileName))
        return {};
    lastFolder = QFileInfo(target.fileName).absolutePath();
    const bool existed = QFileInfo::exists(target.fileName);
    QString error;
    int cut = 0;
    bool ok;
    {
        WaitCursor wait;
        ExportProgress progress(prompter.parentWidget(), Busy,
                                std::min(grid.dataset()->recordCount(), MaxDataRows));
        ok = writeSheet(grid, target, progress, &cut, &error);
        if (afterWrite)
            afterWrite();
    }
    if (!ok) {
        prompter.error(
            QStringLiteral("数据导出失败，文件没有保存：\n%1\n%2%3")
                .arg(QDir::toNativeSeparators(target.fileName), error,
                     existed ? QStringLiteral("\n原来的同名文件没有改变。") : QString()));
        return {};
    }
    prompter.message(finishedText(target.format, cut));
    return target.fileName;
}

} // namespace

bool gridExportRunning()
{
    return running;
}

ExportTarget exportTarget(const QString &typed, SheetFormat own)
{
    if (typed.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return {typed, SheetFormat::Xls};
    if (typed.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return {typed, SheetFormat::Xlsx};
    return {typed + (own == SheetFormat::Xls ? QLatin1String(".xls") : QLatin1String(".xlsx")),
            own};
}

void exportDBGridEhToXls(DataGrid &grid, Prompter &prompter)
{
    // Once written, the list stands on its first row, as after walking it to the end and back.
    QPointer<Dataset> list = grid.dataset();
    const QString fileName = runExport(
        grid, prompter, XlsFilter, SheetFormat::Xls, [](const QString &) { return true; },
        [&] {
            if (list)
                list->first();
        });
    if (!fileName.isEmpty())
        prompter.openFolder(QFileInfo(fileName).absolutePath());
}

void exportDBGridToXls(DataGrid &grid, Prompter &prompter)
{
    exportDBGridEhToXls(grid, prompter);
}

void exportDBGridToExcel(DataGrid &grid, Prompter &prompter)
{
    const QString fileName =
        runExport(grid, prompter, WorkbookFilter, SheetFormat::Xlsx, [&](const QString &name) {
            return !QFileInfo::exists(name) || prompter.question(Overwrite);
        });
    // The file is left open for the operator, in the desktop's spreadsheet program.
    if (!fileName.isEmpty())
        prompter.openFolder(fileName);
}

bool writeGridBiff2(DataGrid &grid, QIODevice &out, int maxRows, ExportProgress *progress,
                    QString *error, int *cutTexts)
{
    Biff2Writer w(out);
    w.writeFormat(QByteArrayLiteral("yyyy-mm-dd hh:mm:ss"));
    const bool intact = visitGrid(
        grid, std::min(maxRows, MaxDataRows), progress,
        [&](int, int column, const QString &text) { w.writeLabel(0, column, text); },
        [&](int row, int, int column, const Cell &c) {
            switch (c.kind) {
            case Cell::Empty:
                break;
            case Cell::Integer:
                // An INTEGER cell holds 0 to 65535; any other whole number goes as a NUMBER.
                if (c.integer >= 0 && c.integer <= 0xFFFF)
                    w.writeInteger(row + 1, column, int(c.integer));
                else
                    w.writeNumber(row + 1, column, double(c.integer));
                break;
            case Cell::Number:
                w.writeNumber(row + 1, column, c.number);
                break;
            case Cell::Text:
            case Cell::DateTime: // dates as the list shows them
                w.writeLabel(row + 1, column, c.text);
                break;
            }
        });
    w.close();
    if (cutTexts)
        *cutTexts = w.cutLabels();
    return writeResult(
        intact, w.ok() ? QString() : QStringLiteral("写入出错：") + out.errorString(), error);
}

bool writeGridXlsx(DataGrid &grid, XlsxWorkbook &book, int maxRows, ExportProgress *progress,
                   QString *error, int *cutTexts)
{
    // Rows and columns from 1 in the workbook's terms: row 1 holds the titles, the visible
    // columns follow each other without gaps.
    const bool intact = visitGrid(
        grid, std::min(maxRows, MaxDataRows), progress,
        [&](int k, int, const QString &text) { book.writeText(0, k, text); },
        [&](int row, int k, int, const Cell &c) {
            if (c.null) // a Null leaves its cell empty
                return;
            switch (c.kind) {
            case Cell::Empty:
                break;
            case Cell::Integer:
                book.writeNumber(row + 1, k, double(c.integer));
                break;
            case Cell::Number:
                book.writeNumber(row + 1, k, c.number);
                break;
            case Cell::DateTime:
                book.writeDateTime(row + 1, k, c.dateTime);
                break;
            case Cell::Text:
                book.writeText(row + 1, k, c.text);
                break;
            }
        });
    if (cutTexts)
        *cutTexts = book.cutTexts();
    return writeResult(intact, book.errorString(), error);
}
