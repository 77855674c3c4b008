#pragma once
#include <QString>

class QWidget;
class Session;

// The entry tab's header boxes that the line edit checks and writes back into the edited line.
// Sales boxes first, purchase boxes after the slash.
struct LineEditHeader {
    bool sales = true;
    QString date;           // Edit1 / Edit81, "YYYY-MM-DD"
    QString number;         // Edit2 / Edit82
    QString party;          // Edit3 / Edit83
    QString phone;          // Edit4 / Edit84
    QString address;        // Edit5 / Edit85
    QString biller;         // ComboBox2 / ComboBox10
    QString goodsName;      // the sales line editor Edit7; the purchase tab checks no goods box
    qint64 clickedLine = 0; // iid of the sales grid's line last clicked; 0 when none was
};

// "修改" (BitBtn12Click / BitBtn103Click): opens the current line of session.dm->qsplsb in the
// dialog "数据修改" and, on "确定", writes it back with the header boxes. Only price, quantity
// and amount can change when the number already has saved lines.
// Returns false when it stopped before the dialog (no line, or an empty header box after its
// message). Returns true once the dialog has closed: qsplsb is then reloaded with the opened
// line current (on the sales tab the header's clickedLine), and the caller shows the totals.
// With the stock check on (str_kc "Y"), a sales line whose quantity is raised, or which takes
// something out and moves to another batch, must fit in what its batch still has for it
// (WorkingLines::availableFor, the edited line left out); "确定" otherwise refuses and the
// dialog stays open. A line moved to another
// batch takes that batch's purchase price. written tells whether the line was written back.
// A price, quantity, amount or date that does not convert throws AppError; the line is then
// unchanged and the grid not reloaded.
bool editWorkingLine(Session &session, QWidget *owner, const LineEditHeader &header,
                     bool *written = nullptr);
