#include "platform/datagrid.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/errors.h"
#include "data/values.h"
#include "platform/gridheader.h"
#include "platform/guard.h"
#include "platform/keyboard.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <array>
#include <bit>
#include <bitset>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

DatasetModel::DatasetModel(QObject *parent) : QAbstractTableModel(parent) {}

void DatasetModel::setDataset(Dataset *ds)
{
    beginResetModel();
    if (ds_)
        disconnect(ds_, nullptr, this, nullptr);
    ds_ = ds;
    if (ds_) {
        connect(ds_, &Dataset::reset, this, [this] {
            beginResetModel();
            resolve();
            endResetModel();
        });
        connect(ds_, &Dataset::rowsAppended, this, [this](int count) {
            if (count <= rows_)
                return;
            beginInsertRows({}, rows_, count - 1);
            rows_ = count;
            endInsertRows();
        });
        connect(ds_, &Dataset::valueChanged, this, [this](int row, int column) {
            // A field the grid does not show changes nothing on screen.
            if (columns_.isEmpty() || fieldIndex_.contains(column))
                Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
    }
    resolve();
    endResetModel();
}

void DatasetModel::setColumns(const QVector<GridColumn> &columns)
{
    beginResetModel();
    columns_ = columns;
    resolve();
    endResetModel();
}

void DatasetModel::changeColumn(int index, const GridColumn &column)
{
    columns_[index] = column;
    const int mc = index + (serial_ ? 1 : 0);
    Q_EMIT headerDataChanged(Qt::Horizontal, mc, mc);
    if (rows_ > 0)
        Q_EMIT dataChanged(this->index(0, mc), this->index(rows_ - 1, mc));
}

void DatasetModel::setSerialColumn(bool on)
{
    beginResetModel();
    serial_ = on;
    endResetModel();
}

void DatasetModel::resolve()
{
    rows_ = ds_ ? ds_->loadedCount() : 0;
    fieldIndex_.clear();
    for (const GridColumn &c : columns_)
        fieldIndex_ << (ds_ ? ds_->fieldIndex(c.field) : -1);
}

const GridColumn *DatasetModel::gridColumn(int modelColumn) const
{
    const int c = modelColumn - (serial_ ? 1 : 0);
    if (columns_.isEmpty() || c < 0 || c >= columns_.size())
        return nullptr;
    return &columns_[c];
}

int DatasetModel::fieldColumn(int modelColumn) const
{
    const int c = modelColumn - (serial_ ? 1 : 0);
    if (c < 0)
        return -1;
    if (columns_.isEmpty())
        return ds_ && c < ds_->fieldNames().size() ? c : -1;
    return c < fieldIndex_.size() ? fieldIndex_[c] : -1;
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !ds_ ? 0 : rows_;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    const int n =
        columns_.isEmpty() ? (ds_ ? int(ds_->fieldNames().size()) : 0) : int(columns_.size());
    return n + (serial_ ? 1 : 0);
}

QString DatasetModel::cellText(int row, int modelColumn) const
{
    if (serial_ && modelColumn == 0)
        return QString::number(row + 1);
    const int f = fieldColumn(modelColumn);
    if (!ds_ || f < 0)
        return {};
    const Field v = ds_->value(row, f);
    const GridColumn *gc = gridColumn(modelColumn);
    if (gc && !gc->displayFormat.isEmpty() && !v.isNull()) {
        const QString &fmt = gc->displayFormat;
        const int dot = fmt.indexOf(QLatin1Char('.'));
        const int decimals = dot < 0 ? 0 : int(fmt.size()) - dot - 1;
        bool ok = false;
        const double d = v.value().toDouble(&ok);
        if (ok)
            return QString::number(d, 'f', decimals);
    }
    return v.asString();
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !ds_)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        // Asked for every cell painted: the cell's kind, without making its value.
        const int f = fieldColumn(index.column());
        const RowStore::CellValue v = f >= 0 ? ds_->cell(index.row(), f) : RowStore::CellValue{};
        if (v.kind == RowStore::CellValue::Int || v.kind == RowStore::CellValue::Float)
            return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant()
                                       : QAbstractTableModel::headerData(section, o, role);
    if (serial_ && section == 0)
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("序号")) : QVariant();
    const GridColumn *gc = gridColumn(section);
    switch (role) {
    case Qt::DisplayRole:
        if (gc)
            return gc->title.isEmpty() ? gc->field : gc->title;
        return ds_ ? ds_->fieldNames().value(section - (serial_ ? 1 : 0)) : QVariant();
    case Qt::ForegroundRole:
        return gc && gc->redTitle ? QVariant(QColor(Qt::red)) : QVariant();
    case Qt::FontRole:
        if (gc && gc->boldTitle) {
            QFont f = QApplication::font();
            f.setBold(true);
            return f;
        }
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const GridColumn *gc = gridColumn(index.column());
    if (gc && !gc->readOnly && fieldColumn(index.column()) >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !ds_)
        return false;
    const int f = fieldColumn(index.column());
    if (f < 0 || cellText(index.row(), index.column()) == value.toString())
        return false;
    ds_->setCachedValue(index.row(), f, value.toString());
    Q_EMIT edited(index.row(), index.column());
    return true;
}

DataGrid::DataGrid(QWidget *parent) : QTableView(parent), model_(this)
{
    setHorizontalHeader(new GridHeader(this));
    setModel(&model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setAlternatingRowColors(true);
    // Tab and Shift+Tab leave the grid for the next and the previous control; Enter and the
    // arrows move between its cells.
    setTabKeyNavigation(false);
    installKeyboardRules();
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::sortByHeader);
    // The edited cell, not the current one: an editor commits after the focus has moved on.
    connect(&model_, &DatasetModel::edited, this, [this](int row, int column) {
        if (dirtyRow_ >= 0 && dirtyRow_ != row)
            postEdits();
        dirtyRow_ = row;
        dirtyColumns_ << column;
    });
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        dirtyRow_ = -1;
        dirtyColumns_.clear();
        for (int c = 0; c < model_.columnCount(); ++c) {
            const GridColumn *gc = model_.gridColumn(c);
            setColumnHidden(c, gc && gc->hidden);
        }
        // A list closed to be searched again keeps its widths for the rows to come.
        if ((dataset() && dataset()->active()) || !laidOut_) {
            widenToWholeValues(0, model_.rowCount(), -1, true);
            laidOut_ = true;
        }
        if (Dataset *ds = dataset(); ds && ds->recNo() >= 0)
            datasetMoved(ds->recNo());
    });
    // A long list is read on while it shows: its later rows widen the columns as they come.
    connect(
        &model_, &QAbstractItemModel::rowsInserted, this,
        [this](const QModelIndex &, int first, int last) { widenToWholeValues(first, last + 1); });
}

namespace
{
// Numbers are read and compared digit by digit: document, contract, batch, licence and
// registration numbers, and every amount and quantity. Their columns are never narrower than
// their longest value.
bool isNumberField(const QString &field)
{
    static const QSet<QString> numbers = {QStringLiteral("djh"),  QStringLiteral("sgdh"),
                                          QStringLiteral("sddh"), QStringLiteral("zddh"),
                                          QStringLiteral("zdjh"), QStringLiteral("qkdh"),
                                          QStringLiteral("ph"),   QStringLiteral("jx"),
                                          QStringLiteral("zl"),   QStringLiteral("pzwj")};
    return numbers.contains(field.toLower());
}

// The values of a column already measured, by their kept keys: a value met again costs a look
// in this small table, not the reading of its text. Key 0 (NULL) marks a free slot and is kept
// aside. Made once for all the columns of a measuring, with room for every row's key: a search
// re-measured at each keystroke neither grows nor allocates it column by column.
class SeenKeys
{
public:
    // Empties the table, with room for that many distinct keys.
    void reset(size_t keys)
    {
        table_.assign(std::bit_ceil(std::max<size_t>(32, keys) * 2), 0);
        zero_ = false;
    }
    // False when key was seen before.
    bool insert(std::uint32_t key)
    {
        if (key == 0)
            return !std::exchange(zero_, true);
        std::uint32_t &slot = find(key);
        if (slot == key)
            return false;
        slot = key;
        return true;
    }

private:
    std::uint32_t &find(std::uint32_t key)
    {
        const size_t mask = table_.size() - 1;
        for (size_t i = (key * 0x9e3779b1u) >> 7 & mask;; i = (i + 1) & mask)
            if (table_[i] == key || table_[i] == 0)
                return table_[i];
    }
    std::vector<std::uint32_t> table_;
    bool zero_ = false;
};

// An amount of at most two decimals below 1e13 has at most fifteen digits, so generalFormat shows
// each of them and no exponent: its shape follows from its sign, its whole digits and its
// decimals, here one small number (or -1 for any other value).
constexpr int AmountShapes = 2 * 16 * 4;
int amountShape(double d)
{
    if (d == 0)
        return 1 * 4; // "0", also for -0
    if (!(std::fabs(d) < 1e13))
        return -1;
    // A guess at the cents, kept only if it gives the value back exactly.
    const qint64 cents = qint64(d * 100 + (d < 0 ? -0.5 : 0.5));
    if (cents == 0 || double(cents) / 100 != d)
        return -1;
    const quint64 magnitude = quint64(cents < 0 ? -cents : cents);
    const int fraction = int(magnitude % 100);
    const int decimals = fraction == 0 ? 0 : fraction % 10 == 0 ? 1 : 2;
    int whole = 1;
    for (quint64 w = magnitude / 100; w >= 10; w /= 10)
        ++whole;
    return (cents < 0 ? 16 * 4 : 0) + whole * 4 + decimals;
}

std::string amountShapeText(int key)
{
    std::string shape = key >= 16 * 4 ? "-" : "";
    shape.append(size_t(key / 4 % 16), '0');
    if (key % 4 != 0)
        shape.append(".").append(size_t(key % 4), '0');
    return shape;
}

// The text a cell shows, from its kept value where that text is plainly the value (a text as
// stored, a whole number) without a QString. False: the shown text must be asked for.
bool plainText(const RowStore::CellValue &v, std::string &text)
{
    char digits[24];
    switch (v.kind) {
    case RowStore::CellValue::Text:
        text.assign(v.text, v.bytes);
        return true;
    case RowStore::CellValue::Int:
        text.assign(digits, std::to_chars(digits, digits + sizeof digits, v.i).ptr);
        return true;
    case RowStore::CellValue::Null:
        text.clear();
        return true;
    default:
        return false;
    }
}

// A table column SQLite gives text affinity never holds a number, so its cells need no look.
bool holdsTextOnly(const QString &declaredType)
{
    const QString t = declaredType.toUpper();
    return !t.contains(QLatin1String("INT")) &&
           (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
            t.contains(QLatin1String("TEXT")));
}
} // namespace

void DataGrid::widenToWholeValues(int from, int to, int modelColumn, bool fromDesign)
{
    const Dataset *ds = dataset();
    const bool open = ds && ds->active();
    if (!open && !fromDesign)
        return;
    const QFontMetrics fm(font());
    // Room for the cell's margins and frame on both sides.
    const int margins =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 6;
    if (open)
        to = std::min(to, ds->loadedCount());
    SeenKeys seenKeys;
    for (int c = 0; c < model_.columnCount(); ++c) {
        const GridColumn *gc = model_.gridColumn(c);
        const int f = model_.fieldColumn(c);
        const bool measured =
            open && (modelColumn < 0 || c == modelColumn) && gc && !gc->hidden && f >= 0;
        // Each width is set once, and only when it changes: a list searched again with the same
        // widths does not lay out or repaint its header and scroll bars.
        int width = fromDesign ? designedWidth(c) : columnWidth(c);
        // A number column by its name; an amount or quantity by what its cells hold. A column of
        // text affinity is not read at all: a long list has many such cells.
        const bool numberField = measured && isNumberField(gc->field);
        if (measured && (numberField || !holdsTextOnly(ds->declaredType(f)))) {
            // Digits are all as wide as "0" in the program's fonts, so a long list of numbers has
            // only a few shapes to measure ("XS000000000000").
            const bool plain = gc->displayFormat.isEmpty() && !ds->isDateTimeColumn(f);
            std::unordered_set<std::string> seen;
            std::bitset<AmountShapes> amounts;
            std::string shape;
            // Each value once: most often a value is that of the row before (the lines of one
            // document), and a long list repeats its batches, prices and amounts many times.
            std::uint32_t last = 0;
            seenKeys.reset(size_t(std::max(0, to - from)));
            int widest = 0;
            for (int r = from; r < to; ++r) {
                const std::uint32_t key = ds->valueKey(r, f);
                if ((r > from && key == last) || !seenKeys.insert(key))
                    continue;
                last = key;
                const RowStore::CellValue v = ds->cell(r, f);
                const bool number =
                    v.kind == RowStore::CellValue::Int || v.kind == RowStore::CellValue::Float;
                if (!numberField && !number)
                    continue;
                if (const int amount =
                        plain && v.kind == RowStore::CellValue::Float ? amountShape(v.d) : -1;
                    amount >= 0) {
                    if (amounts.test(size_t(amount)))
                        continue;
                    amounts.set(size_t(amount));
                    shape = amountShapeText(amount);
                } else {
                    if (!plain || !plainText(v, shape))
                        shape = model_.cellText(r, c).toStdString();
                    for (char &ch : shape)
                        if (ch >= '1' && ch <= '9')
                            ch = '0';
                }
                if (shape.empty() || !seen.insert(shape).second)
                    continue;
                widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(shape)));
            }
            width = std::max(width, widest + margins);
        } else if (!fromDesign) {
            continue;
        }
        if (width != columnWidth(c))
            setColumnWidth(c, width);
    }
}

int DataGrid::designedWidth(int modelColumn) const
{
    const GridColumn *gc = model_.gridColumn(modelColumn);
    if (gc && gc->width > 0)
        return gc->width;
    if (modelColumn == 0 && model_.serialColumn())
        return 40;
    return columnWidth(modelColumn);
}

void DataGrid::setDataset(Dataset *ds)
{
    laidOut_ = false;
    if (Dataset *old = dataset())
        disconnect(old, nullptr, this, nullptr);
    model_.setDataset(ds);
    if (ds)
        connect(ds, &Dataset::currentChanged, this, &DataGrid::datasetMoved);
}

void DataGrid::setColumns(const QVector<GridColumn> &columns)
{
    laidOut_ = false;
    model_.setColumns(columns);
}

int DataGrid::columnOfField(const QString &field) const
{
    const QVector<GridColumn> &cols = model_.columns();
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i + (model_.serialColumn() ? 1 : 0);
    return -1;
}

void DataGrid::changeColumn(const QString &field, const std::function<void(GridColumn &)> &change)
{
    const int mc = columnOfField(field);
    if (mc < 0)
        return;
    const int index = mc - (model_.serialColumn() ? 1 : 0);
    GridColumn column = model_.columns()[index];
    change(column);
    if (column.field.compare(model_.columns()[index].field, Qt::CaseInsensitive) != 0) {
        QVector<GridColumn> cols = model_.columns();
        cols[index] = column;
        setColumns(cols);
        return;
    }
    // Only this column changes: the list is not laid out anew (a long list would be measured
    // again for every change).
    model_.changeColumn(index, column);
    setColumnHidden(mc, column.hidden);
    if (column.width > 0)
        setColumnWidth(mc, column.width);
    widenToWholeValues(0, model_.rowCount(), mc);
}

void DataGrid::setFieldHidden(const QString &field, bool hidden)
{
    changeColumn(field, [hidden](GridColumn &c) { c.hidden = hidden; });
}

void DataGrid::setFieldWidth(const QString &field, int width)
{
    changeColumn(field, [width](GridColumn &c) { c.width = width; });
}

QVector<int> DataGrid::visibleModelColumns() const
{
    QVector<int> out;
    for (int c = 0; c < model_.columnCount(); ++c)
        if (!isColumnHidden(c))
            out << c;
    return out;
}

QString DataGrid::titleOf(int modelColumn) const
{
    return model_.headerData(modelColumn, Qt::Horizontal, Qt::DisplayRole).toString();
}

void DataGrid::setWriteBack(const QString &table, Prompter *prompter)
{
    writeTable_ = table;
    prompter_ = prompter;
}

void DataGrid::postEdits()
{
    Dataset *ds = dataset();
    if (dirtyRow_ < 0 || !ds || writeTable_.isEmpty()) {
        dirtyRow_ = -1;
        dirtyColumns_.clear();
        return;
    }
    const int row = dirtyRow_;
    const QSet<int> cols = dirtyColumns_;
    dirtyRow_ = -1;
    dirtyColumns_.clear();
    auto write = [&] {
        const int iidCol = ds->fieldIndex(QStringLiteral("iid"));
        if (iidCol < 0)
            return;
        for (int mc : cols) {
            const int f = model_.fieldColumn(mc);
            if (f < 0)
                continue;
            const QString name = ds->fieldNames()[f];
            Dataset q(ds->database(), QStringLiteral("gridwrite"));
            q.sql({QStringLiteral("update %1 set %2= :v where iid= :iid").arg(writeTable_, name)});
            const QVariant v = ds->value(row, f).value();
            // The column keeps its stored type: a number column takes a number.
            const QString type = ds->declaredType(f);
            if (type.startsWith(QLatin1String("REAL")) || type.startsWith(QLatin1String("INT"))) {
                const double d = floatFromText(v.toString());
                q.param(QStringLiteral("v")).setFloat(d);
                ds->setCachedValue(row, f, d);
            } else {
                q.param(QStringLiteral("v")).setString(v.toString());
            }
            q.param(QStringLiteral("iid")).setInt(ds->value(row, iidCol).asInt());
            q.exec();
        }
    };
    if (prompter_) {
        bool failed = true;
        guarded(*prompter_, [&] {
            write();
            failed = false;
        });
        if (failed) {
            // Show what the table really holds; when it cannot be read either, the error shown
            // has said why, and no exception may leave the grid's event handler.
            try {
                ds->refresh();
            } catch (const DbError &e) {
                std::fprintf(stderr, "%s\n", e.technical().toUtf8().constData());
            } catch (const std::exception &e) {
                std::fprintf(stderr, "%s\n", e.what());
            }
        }
    } else {
        write();
    }
}

void DataGrid::datasetMoved(int row)
{
    if (syncing_ || row < 0 || row >= model_.rowCount())
        return;
    syncing_ = true;
    const int col =
        currentIndex().isValid() ? currentIndex().column() : (visibleModelColumns().value(0, 0));
    setCurrentIndex(model_.index(row, col));
    syncing_ = false;
}

void DataGrid::keepingScrollBarsStill(const std::function<void()> &layout)
{
    // The scroll area lays its scroll bars out again on every relayout of the list (each search,
    // each slice of a long list) and raises both above each other in turn, which repaints both
    // and the frame under them though nothing changed. Here a bar is repainted only when its
    // place, size, visibility, range, step or position changed.
    struct Bar {
        QScrollBar *bar;
        QWidget *box;
        auto state() const
        {
            return std::tuple(box->geometry(), box->isVisible(), bar->minimum(), bar->maximum(),
                              bar->pageStep(), bar->value());
        }
    };
    const Bar bars[] = {{horizontalScrollBar(), horizontalScrollBar()->parentWidget()},
                        {verticalScrollBar(), verticalScrollBar()->parentWidget()}};
    // Bars whose updates someone else has stopped are left as they are.
    for (const Bar &b : bars) {
        if (!b.box->updatesEnabled() || !b.bar->updatesEnabled()) {
            layout();
            return;
        }
    }
    const auto before = std::array{bars[0].state(), bars[1].state()};
    for (const Bar &b : bars)
        b.box->setAttribute(Qt::WA_UpdatesDisabled, true);
    const auto restore = qScopeGuard([&] {
        for (size_t i = 0; i < 2; ++i) {
            // Disabled with its box, the bar is not enabled with it.
            bars[i].box->setAttribute(Qt::WA_UpdatesDisabled, false);
            bars[i].bar->setAttribute(Qt::WA_UpdatesDisabled, false);
            if (bars[i].state() != before[i])
                bars[i].box->update();
        }
    });
    layout();
}

void DataGrid::updateGeometries()
{
    keepingScrollBarsStill([this] { QTableView::updateGeometries(); });
}

bool DataGrid::event(QEvent *e)
{
    // A change of a bar's range shows or hides the bars a turn later, laid out again the same way.
    if (e->type() == QEvent::MetaCall || e->type() == QEvent::LayoutRequest) {
        bool done = false;
        keepingScrollBarsStill([&] { done = QTableView::event(e); });
        return done;
    }
    return QTableView::event(e);
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    if (previous.isValid() && previous.row() != current.row() && dirtyRow_ >= 0)
        postEdits();
    if (!syncing_ && dataset()) {
        syncing_ = true;
        dataset()->setRecNo(current.row());
        syncing_ = false;
    }
    if (!previous.isValid() || previous.row() != current.row())
        Q_EMIT rowChanged(current.row());
}

bool DataGrid::hasRows() const
{
    const Dataset *ds = dataset();
    return ds && ds->active() && !ds->isEmpty();
}

void DataGrid::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && state() != EditingState) {
        if (enterAccepts_) {
            if (hasRows())
                Q_EMIT accepted();
            return;
        }
        // Enter moves to the next visible cell, then to the next row.
        const QVector<int> cols = visibleModelColumns();
        QModelIndex cur = currentIndex();
        if (cur.isValid() && !cols.isEmpty()) {
            int i = int(cols.indexOf(cur.column()));
            int row = cur.row();
            if (i + 1 < cols.size())
                ++i;
            else if (row + 1 < model_.rowCount()) {
                ++row;
                i = 0;
            }
            setCurrentIndex(model_.index(row, cols[i]));
        }
        return;
    }
    QTableView::keyPressEvent(e);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (enterAccepts_) {
        if (hasRows())
            Q_EMIT accepted();
        return;
    }
    QTableView::mouseDoubleClickEvent(e);
}

void DataGrid::wheelEvent(QWheelEvent *e)
{
    if (!wheelMovesRow_ || !hasFocus()) {
        QTableView::wheelEvent(e);
        return;
    }
    e->accept();
    const int dy = e->angleDelta().y();
    if (dy == 0)
        return;
    QKeyEvent press(QEvent::KeyPress, dy > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
    keyPressEvent(&press);
}

void DataGrid::sortByHeader(int section)
{
    Dataset *ds = dataset();
    const int f = model_.fieldColumn(section);
    if (!ds || f < 0)
        return;
    postEdits();
    const bool extend = QApplication::keyboardModifiers() & Qt::ControlModifier;
    bool asc = true;
    for (const auto &k : sortKeys_)
        if (k.first == f)
            asc = !k.second;
    if (!extend)
        sortKeys_.clear();
    sortKeys_.removeIf([f](const QPair<int, bool> &k) { return k.first == f; });
    sortKeys_ << qMakePair(f, asc);
    ds->sortRows(sortKeys_);
}
