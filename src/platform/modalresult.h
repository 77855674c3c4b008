#pragma once
#include "platform/pickdialog.h" // mrYes, mrNo

class QAbstractButton;
class QDialog;

// A button that only closes its dialog with a modal result, as the dialogs without code of
// their own do.
void closesWith(QAbstractButton *button, QDialog *dialog, int result);
// Takes the title-bar buttons away: the dialog is closed by its own buttons only.
void removeTitleButtons(QDialog *dialog);
