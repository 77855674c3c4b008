#pragma once
#include <QCoreApplication>
#include <QFileDialog>

// Qt's own file chooser (the same dialog on every desktop), its size, type and date columns
// written in Chinese whatever the system's locale. Only the dialog's lists change: the program's
// own numbers and dates keep their formats.
QString chooseFile(QWidget *parent, const QString &caption, const QString &dir,
                   const QString &filter, QFileDialog::FileMode mode,
                   QFileDialog::AcceptMode accept, QFileDialog::Options options = {});

// The dialog's file list shown with Chinese sizes ("12 字节", "3.5 KB"), types ("文件夹",
// "PDF 文件") and dates (the Chinese short date and time).
void showFileDetailsInChinese(QFileDialog &dialog);

// From now on every Qt file chooser the program opens, wherever it is made, shows its details
// as above (once per application; later calls do nothing).
void showFileDetailsInChineseEverywhere(QCoreApplication &app);
