/*
 * Picks the automatic-backup folder with the shared chooser, which refuses folders that take no
 * file. An accepted folder is written to the box and saved to the settings at once.
 */
#include "admin/autobackupfolderchooser.h"

#include "admin/backupfolderchooser.h"
#include "data/session.h"
#include "data/settings.h"

#include <QLineEdit>

bool AutoBackupFolderChooser::execute(Session &session, QLineEdit *Edit213)
{
    const QString folder = BackupFolderChooser::chooseFolder(
        session, QStringLiteral("自动备份路径选择"), Edit213->text(), QStringLiteral("软件提示"));
    if (folder.isEmpty())
        return false;
    Edit213->setText(folder);
    session.settings->autoBackupFolder = Edit213->text();
    session.settings->saveSettings();
    return true;
}
