/*
 * chooseFolder runs the prompter's folder dialog, normalises the answer and proves it writable by
 * creating a temporary file inside it. execute applies it to the backup dialog's box.
 */
#include "admin/backupfolderchooser.h"

#include "data/session.h"
#include "platform/prompter.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryFile>

QString BackupFolderChooser::chooseFolder(Session &session, const QString &caption,
                                          const QString &start, const QString &messageCaption)
{
    const QString chosen = session.prompter->folder(caption, start);
    if (chosen.isEmpty())
        return {};
    // cleanPath drops a trailing separator and doubled ones, so C:/bak/ becomes C:/bak.
    const QString folder = QDir::cleanPath(chosen);
    // A folder on read-only or write-protected media is refused here, not at the first backup.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("XXXXXX.tmp")));
    // open fails for a missing folder too, so this also covers a folder that vanished after the
    // dialog.
    if (!probe.open()) {
        session.prompter->message(QStringLiteral("所选目录不可写，请检查是否写保护!"),
                                  messageCaption);
        return {};
    }
    // The probe file is removed when probe leaves scope, as QTemporaryFile deletes its file by
    // default.
    return folder;
}

bool BackupFolderChooser::execute(Session &session, QLineEdit *Edit1)
{
    const QString folder =
        chooseFolder(session, QStringLiteral("确定路径"), Edit1->text(), QStringLiteral("提示"));
    if (folder.isEmpty())
        return false;
    Edit1->setText(folder);
    return true;
}
