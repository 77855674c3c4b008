#pragma once
#include <QObject>

class QLineEdit;

// The key rule of a counted quantity: digits, "." and backspace only. It is the numeric key
// filter without the minus sign, since a count is never below zero.
class CountKeyFilter : public QObject
{
    Q_OBJECT
public:
    explicit CountKeyFilter(QObject *parent = nullptr) : QObject(parent) {}
    // Installs the rule on the box, owned by it.
    static void install(QLineEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
