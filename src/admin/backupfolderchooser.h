#pragma once
// BackupFolderChooser (originally Tqdljfm): the folder chooser of the backup dialog.
#include <QString>

class QLineEdit;
class Session;

// The folder chooser "确定路径" of the backup dialog, on the platform's folder dialog (which
// also makes new folders).
class BackupFolderChooser
{
public:
    // Runs the chooser from start. Returns the chosen folder without a trailing separator, or
    // an empty text when the operator left the chooser or the folder takes no file; that
    // refusal is shown under messageCaption.
    static QString chooseFolder(Session &session, const QString &caption, const QString &start,
                                const QString &messageCaption);
    // "确定&Y": the chosen folder goes into the backup dialog's Edit1. True when one was chosen.
    static bool execute(Session &session, QLineEdit *Edit1);
};
