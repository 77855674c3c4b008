#pragma once
#include <QAbstractTableModel>
#include <QSet>
#include <QTableView>
#include <QVector>
#include <functional>

class Dataset;
class Prompter;

// One column of a grid: the field it shows and how.
struct GridColumn {
    // Brace lists name the leading members in order ({"spmc", "商品名称", 150}).
    GridColumn() = default;
    GridColumn(QString field, QString title = {}, int width = 80, bool readOnly = true,
               bool hidden = false, QString displayFormat = {}, bool redTitle = false,
               bool boldTitle = false)
        : field(std::move(field)), title(std::move(title)), width(width), readOnly(readOnly),
          hidden(hidden), displayFormat(std::move(displayFormat)), redTitle(redTitle),
          boldTitle(boldTitle)
    {
    }

    QString field;
    QString title;
    int width = 80;
    bool readOnly = true;
    bool hidden = false;
    QString displayFormat; // "0", "0.00", "0.000": fixed decimals; empty: general format
    bool redTitle = false;
    bool boldTitle = false;
};

// A dataset's rows as a table model: one row per dataset row, the grid's columns in order, an
// optional serial-number column in front. Rows the dataset reads later are inserted as they come.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DatasetModel(QObject *parent = nullptr);
    void setDataset(Dataset *ds);
    Dataset *dataset() const { return ds_; }
    void setColumns(const QVector<GridColumn> &columns);
    // One column's title, width or visibility, its field the same: the rows stay as they are.
    void changeColumn(int index, const GridColumn &column);
    const QVector<GridColumn> &columns() const { return columns_; }
    void setSerialColumn(bool on);
    bool serialColumn() const { return serial_; }

    // The dataset column of a model column; -1 for the serial column or an unknown field.
    int fieldColumn(int modelColumn) const;
    const GridColumn *gridColumn(int modelColumn) const;
    QString cellText(int row, int modelColumn) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

Q_SIGNALS:
    void edited(int row, int modelColumn);

private:
    void resolve();
    Dataset *ds_ = nullptr;
    int rows_ = 0; // the dataset's rows read so far, as the view knows them
    QVector<GridColumn> columns_;
    QVector<int> fieldIndex_;
    bool serial_ = false;
};

// The program's data grid over one Dataset: the view's current row and the dataset's current
// row follow each other, titles sort locally, Enter moves to the next cell (or accepts, for
// pick lists), and in-place edits are written to their table by iid when the row is left.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    void setDataset(Dataset *ds);
    Dataset *dataset() const { return model_.dataset(); }
    // No columns: every field of the dataset, titled by its name.
    void setColumns(const QVector<GridColumn> &columns);
    const QVector<GridColumn> &columns() const { return model_.columns(); }
    void setSerialColumn(bool on)
    {
        laidOut_ = false;
        model_.setSerialColumn(on);
    }
    DatasetModel &gridModel() { return model_; }
    // Adjust the column of a field in a designed grid; kept when the dataset is reopened.
    void setFieldHidden(const QString &field, bool hidden);
    void setFieldWidth(const QString &field, int width);
    // The model column of a field; -1 when the grid has no column for it.
    int columnOfField(const QString &field) const;

    // The columns a user sees, in order (for export), and a cell's text as shown.
    QVector<int> visibleModelColumns() const;
    QString titleOf(int modelColumn) const;
    QString cellText(int row, int modelColumn) const { return model_.cellText(row, modelColumn); }

    // Enter and double-click emit accepted() instead of moving or editing, and only while the
    // dataset is open and holds a row; on an empty or closed list they do nothing.
    void setEnterAccepts(bool on) { enterAccepts_ = on; }
    // While the grid has the focus, each wheel message moves the current row by exactly one (up
    // when the wheel turns away from the user) and the list does not scroll by itself.
    void setWheelMovesRow(bool on) { wheelMovesRow_ = on; }
    // Edits are written with "update <table> set <field>= :v where iid= :iid" when the row is
    // left; errors go to the prompter's error box and the row keeps its old values.
    void setWriteBack(const QString &table, Prompter *prompter);
    // Writes a pending edit now (also called when the row changes).
    void postEdits();

Q_SIGNALS:
    void accepted();
    void rowChanged(int row);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void updateGeometries() override;
    bool event(QEvent *e) override;

private:
    void datasetMoved(int row);
    // Runs a relayout of the scroll bars without repainting those it leaves where they were.
    void keepingScrollBarsStill(const std::function<void()> &layout);
    void sortByHeader(int section);
    bool hasRows() const;
    void changeColumn(const QString &field, const std::function<void(GridColumn &)> &change);
    // Widens the whole-value columns (or only modelColumn) to the rows from..to-1 (as far as
    // they are read); fromDesign: every column starts again from its designed width.
    void widenToWholeValues(int from, int to, int modelColumn = -1, bool fromDesign = false);
    int designedWidth(int modelColumn) const;
    DatasetModel model_;
    bool enterAccepts_ = false;
    bool wheelMovesRow_ = false;
    bool syncing_ = false;
    bool laidOut_ = false; // the columns have had their designed widths since they were set
    QString writeTable_;
    Prompter *prompter_ = nullptr;
    int dirtyRow_ = -1;
    QSet<int> dirtyColumns_;
    QList<QPair<int, bool>> sortKeys_;
};
