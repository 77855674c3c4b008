/*
 * Carries out the Prompter calls with Qt's standard message boxes, file dialogs and desktop
 * services, each opened over parentWidget(). File choices go through chooseFile with a file mode
 * and accept mode picked per call, and an empty caption falls back to the program's title.
 */
#include "platform/prompter.h"

#include "platform/filechooser.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

// An empty caption is replaced by Prompter::appTitle(), so a box never shows a blank title bar.
static QString captionOr(const QString &caption)
{
    return caption.isEmpty() ? Prompter::appTitle() : caption;
}

void WidgetPrompter::message(const QString &text, const QString &caption)
{
    QMessageBox::information(parentWidget(), captionOr(caption), text);
}

void WidgetPrompter::error(const QString &text)
{
    // Errors take no caption and always carry the program's title.
    QMessageBox::critical(parentWidget(), appTitle(), text);
}

bool WidgetPrompter::question(const QString &text, const QString &caption)
{
    // No is the default button and only Yes answers true, so Enter without a choice answers false.
    return QMessageBox::question(parentWidget(), captionOr(caption), text,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

QString WidgetPrompter::openFileName(const QString &caption, const QString &dir,
                                     const QString &filter)
{
    return chooseFile(parentWidget(), caption, dir, filter, QFileDialog::ExistingFile,
                      QFileDialog::AcceptOpen);
}

QString WidgetPrompter::saveFileName(const QString &caption, const QString &dir,
                                     const QString &filter)
{
    // Callers ask their own overwrite question where they have one.
    return chooseFile(parentWidget(), caption, dir, filter, QFileDialog::AnyFile,
                      QFileDialog::AcceptSave, QFileDialog::DontConfirmOverwrite);
}

QString WidgetPrompter::folder(const QString &caption, const QString &dir)
{
    // Directory mode with ShowDirsOnly and no filter, so the answer is a folder path or empty.
    return chooseFile(parentWidget(), caption, dir, {}, QFileDialog::Directory,
                      QFileDialog::AcceptOpen, QFileDialog::ShowDirsOnly);
}

void WidgetPrompter::openFolder(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

int WidgetPrompter::execDialog(QDialog &dialog)
{
    return dialog.exec();
}
