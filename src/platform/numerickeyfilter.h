#pragma once
#include <QObject>

class QLineEdit;

// Lets only the characters of a decimal number through: digits, "-", "." and backspace
// (code 8). Any other character, Enter included, becomes the null character.
void filterNumericKey(QChar &key);

// filterNumericKey as an event filter on an edit box: typed and input-method characters outside
// the set are refused. Keys that type nothing pass: navigation, Delete, Backspace, Enter (the
// box's own Enter handling runs) and the editing shortcuts (copy, cut, paste, select all,
// undo, redo). A pasted text is checked only when it is converted, as typed text is.
class NumericKeyFilter : public QObject
{
    Q_OBJECT
public:
    explicit NumericKeyFilter(QObject *parent = nullptr) : QObject(parent) {}
    // Installs a filter owned by the box.
    static NumericKeyFilter *install(QLineEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
