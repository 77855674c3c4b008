#pragma once
#include <QObject>
#include <QString>

class DataGrid;
class Session;

// The find of a list: Ctrl+F asks for a text and moves to the next row, after the current
// one and round from the top, that shows it in a visible cell (case ignored); F3 looks for the
// same text again. Owned by the grid.
class GridFinder : public QObject
{
    Q_OBJECT
public:
    GridFinder(DataGrid *grid, Session &session);

    // Moves to the next row showing text; false (and a notice) when no row does.
    bool findNext(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ask();

    DataGrid *grid_;
    Session &session_;
    QString text_;
};
