/*
 * Helpers for plain dialogs: a button bound to done(result), with its connection ending with the
 * dialog, and a title bar without buttons.
 */
#include "platform/modalresult.h"

#include <QAbstractButton>
#include <QDialog>

void closesWith(QAbstractButton *button, QDialog *dialog, int result)
{
    QObject::connect(button, &QAbstractButton::clicked, dialog,
                     [dialog, result] { dialog->done(result); });
}

void removeTitleButtons(QDialog *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}
