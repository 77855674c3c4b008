/*
 * Lets the operator choose the automatic backup folder, starting from the one in Edit213. The
 * choice is written to the box and saved in the settings at once.
 */
#include "admin/tformqdlj2.h"

#include "admin/tqdljfm.h"
#include "app/session.h"
#include "settings/tglobal.h"

#include <QLineEdit>

bool TFormqdlj2::execute(Session &session, QLineEdit *Edit213)
{
    const QString folder = Tqdljfm::chooseFolder(session, QStringLiteral("自动备份路径选择"),
                                                 Edit213->text(), QStringLiteral("软件提示"));
    // With no folder returned, the box and the settings stay unchanged and false is returned.
    if (folder.isEmpty())
        return false;
    Edit213->setText(folder);
    session.settings->autoBackupFolder = Edit213->text();
    session.settings->saveSettings();
    return true;
}
