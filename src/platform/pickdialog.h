#pragma once
#include "domain/listquery.h"
#include "platform/datagrid.h"

#include <QDialog>
#include <functional>

class Dataset;
class QAbstractButton;
class QLineEdit;
class Session;

// Modal results of the pick lists, as their callers test them.
enum ModalResult { mrYes = 6, mrNo = 7 };

// What the pick lists share: a grid over a data-module dataset that the caller has already
// filled, an accept button closing with mrYes and a leave button closing with mrNo. Enter or a
// double click in the grid accepts while the list holds a row; the grid takes the focus on
// show so the arrow keys move through the caller's result at once.
class PickDialog : public QDialog
{
    Q_OBJECT
public:
    Dataset &dataset() const { return ds_; }
    DataGrid *grid() const { return grid_; }
    void done(int result) override;

protected:
    enum Option {
        RowNumbers = 1,     // a "序号" column, and the wheel moves one row at a time
        FixedSize = 2,      // the designed size
        NoTitleButtons = 4, // closed by its buttons only
    };
    PickDialog(Session &session, Dataset &ds, QWidget *owner);
    // Call after setupUi.
    void bindPick(DataGrid *grid, const QVector<GridColumn> &columns, QAbstractButton *accept,
                  QAbstractButton *leave, int options);
    // The search button runs search; with a search box given, so does every change of its text.
    void bindSearch(QAbstractButton *button, QLineEdit *typing,
                    const std::function<void()> &search);
    // Keys typed in the list go on into the search box; there Down returns to the list and
    // Enter accepts. A box that searches by its button only first searches a text changed
    // since and returns to the list, so that the row accepted is one of what was typed.
    void typeIntoSearch(QLineEdit *box);
    // Runs a handler under the application's error box.
    void guard(const std::function<void()> &handler);
    // Closes the dataset and opens it on a new query. openRows, when given, opens the dataset
    // in place of the query's statement.
    void reopen(const BoundQuery &query, const std::function<void()> &openRows = {});
    // The dataset is open and holds a row (a delete or an accept has something to act on).
    bool hasRows() const;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    Session &session_;
    Dataset &ds_;

private:
    DataGrid *grid_ = nullptr;
    QAbstractButton *searchButton_ = nullptr;
    QLineEdit *searchBox_ = nullptr;
    bool searchesAsTyped_ = false;
    QString searched_; // the box's text at the last search
};
