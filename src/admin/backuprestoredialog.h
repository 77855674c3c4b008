#pragma once
// BackupRestoreDialog (originally TFormxtbf): backup and restore "数据备份与恢复".
#include <QDialog>
#include <memory>

class Session;
namespace Ui
{
class BackupRestoreDialog;
}

// Backup of the database file into a folder and, for operator "005" only, restore of a chosen
// database file over the live one.
class BackupRestoreDialog : public QDialog
{
    Q_OBJECT
public:
    BackupRestoreDialog(Session &session, QWidget *parent = nullptr);
    ~BackupRestoreDialog() override;

    // The folder a backup goes to unless the operator picks another.
    QString defaultFolder() const;

    void onShow();
    void onChooseDefaultFolder();
    void onChooseOtherFolder();
    void onChooseOtherSource();
    void onPickBackupFolder(); // pick the backup folder
    void onPickRestoreFile();  // pick the file to restore from
    void onBackUp();           // backup
    void onRestore();          // restore
    void onCloseDialog();      // close

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::BackupRestoreDialog> ui;

    bool superOperator() const;
    // A typed path; a relative one is taken inside the program folder.
    QString absolutePath(const QString &text) const;
    bool filterFolderKey(QEvent *event);

    Session &session_;
};
