#pragma once
// AutoBackupFolderChooser (originally TFormqdlj2): the folder chooser of the automatic backup at
// exit.

class QLineEdit;
class Session;

// The folder chooser "自动备份路径选择" of the automatic backup at exit.
class AutoBackupFolderChooser
{
public:
    // "确定&Y": the chosen folder goes into Edit213 and the setting strautobf, and the settings
    // file is saved. True when a folder was chosen.
    static bool execute(Session &session, QLineEdit *Edit213);
};
