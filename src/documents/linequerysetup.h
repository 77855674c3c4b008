#pragma once
#include <QList>
#include <QString>

class DataGrid;
class QAbstractButton;
class QLineEdit;
class Session;

// What the two line-query tabs set up alike.

// The line list over qdjcx: a serial-number column, the columns of a saved line with the tab's
// titles for the party, the number and the amount, and the find on Ctrl+F.
void setUpLineQueryGrid(DataGrid *grid, Session &session, const QString &partyTitle,
                        const QString &numberTitle, const QString &amountTitle);

// The party box's ">>>" shows while the box has the focus; the hidden page-numbering button
// stays hidden.
void setUpLineQueryControls(QLineEdit *partyBox, QAbstractButton *partyButton,
                            QAbstractButton *hiddenButton);

// The index of the checked radio among radios; the last when none is checked.
int sortRadio(const QList<QAbstractButton *> &radios);
