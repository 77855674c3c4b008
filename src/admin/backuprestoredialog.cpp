/*
 * Backs up and restores the live database from one fixed-size dialog. Three radio buttons switch
 * between the default folder under programDir, a typed or chosen folder, and a restore source
 * file; only the built-in super operator sees the restore controls. Backup and restore first check
 * their paths, then hand the work to backupDatabase or restoreDatabase behind a progress window
 * that each tick updates, and turn each result into a message; only success accepts the dialog. An
 * event filter limits what the folder box takes and keeps the file button shown only while the
 * source box or the button has the focus.
 */
#include "admin/backuprestoredialog.h"
#include "ui_backuprestoredialog.h"

#include "admin/backupfolderchooser.h"
#include "data/session.h"
#include "domain/admin/backup.h"
#include "domain/admin/operators.h"
#include "platform/exportprogress.h"
#include "platform/guard.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLayout>

namespace
{

// The caption of most messages; the two prompts to choose a path use the prompter's default
// caption instead.
const QString Caption = QStringLiteral("提示");

// The folder box takes digits, ASCII letters and backspace only.
bool folderCharacter(QChar c)
{
    // Code 8 is backspace, which arrives as typed text. Anything else outside ASCII letters and
    // digits is refused, including ':', '/' and '.', so such a path can only arrive through the
    // chooser.
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
           u == 8;
}

// Focus moving to another window (a chooser opening) is no leaving of a box.
bool windowChange(QEvent *event)
{
    // Only called for focus events, whose reason tells a window switch or pop-up from a Tab or
    // click inside the dialog.
    const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
    return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
}

bool sameFile(const QString &a, const QString &b)
{
    // canonicalFilePath resolves links, '.' and '..', and is empty for a path that does not exist,
    // so a missing a never counts as the same file.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

BackupRestoreDialog::BackupRestoreDialog(Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::BackupRestoreDialog>()), session_(session)
{
    ui->setupUi(this);
    // A fixed dialog without title-bar buttons: it is left through "返回".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // SetFixedSize makes the dialog take its layout's size hint and keep it, also after onShow
    // hides the restore controls.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Prompter &p = *session_.prompter;
    // Each radio button enables only the boxes and buttons of its own mode.
    onSelected(ui->RadioButton1, p, [this] { onChooseDefaultFolder(); });
    onSelected(ui->RadioButton2, p, [this] { onChooseOtherFolder(); });
    onSelected(ui->rb3, p, [this] { onChooseOtherSource(); });
    onClick(ui->BitBtn4, p, [this] { onPickBackupFolder(); });
    onClick(ui->BitBtn5, p, [this] { onPickRestoreFile(); });
    onClick(ui->BitBtn1, p, [this] { onBackUp(); });
    onClick(ui->BitBtn2, p, [this] { onRestore(); });
    onClick(ui->BitBtn3, p, [this] { onCloseDialog(); });
    // The skinned buttons carry the work of the hidden ones.
    onClick(ui->spb1, p, [this] { onBackUp(); });
    onClick(ui->spb2, p, [this] { onRestore(); });
    onClick(ui->spSkinButton3, p, [this] { onCloseDialog(); });
    // Edit1 gets the character filter; Edit2 and BitBtn5 feed the focus rule for showing BitBtn5.
    ui->Edit1->installEventFilter(this);
    ui->Edit2->installEventFilter(this);
    ui->BitBtn5->installEventFilter(this);
    // onShow runs once here at construction, not on each showing.
    onShow();
}

BackupRestoreDialog::~BackupRestoreDialog() = default;

QString BackupRestoreDialog::defaultFolder() const
{
    // The default is a fixed name inside programDir, so it follows the installation's folder.
    return QDir(session_.programDir).filePath(QLatin1String(DefaultBackupFolderName));
}

bool BackupRestoreDialog::superOperator() const
{
    // Exactly the number of the built-in operator's row: no blank or case makes another one.
    return session_.CurrentOperatorCode == SuperOperatorCode;
}

QString BackupRestoreDialog::absolutePath(const QString &text) const
{
    // Relative text is taken against programDir, not the working directory, and '..' is folded:
    // bak/../x under /opt/app gives /opt/app/x.
    return QDir::cleanPath(QDir(session_.programDir).absoluteFilePath(text));
}

void BackupRestoreDialog::onShow()
{
    ui->Edit1->setText(defaultFolder());
    // Restore is offered to the super operator only; onRestore repeats the check for any other way
    // in.
    const bool restore = superOperator();
    for (QWidget *w : {static_cast<QWidget *>(ui->spb2), static_cast<QWidget *>(ui->rb3),
                       static_cast<QWidget *>(ui->Edit2), static_cast<QWidget *>(ui->BitBtn5)})
        w->setVisible(restore);
}

void BackupRestoreDialog::onChooseDefaultFolder()
{
    // Going back to the default drops any typed folder and locks both boxes and the folder button.
    ui->Edit1->setText(defaultFolder());
    ui->Edit1->setEnabled(false);
    ui->Edit2->setEnabled(false);
    ui->BitBtn4->setEnabled(false);
}

void BackupRestoreDialog::onChooseOtherFolder()
{
    ui->Edit1->setEnabled(true);
    ui->BitBtn4->setEnabled(true);
    ui->Edit2->setEnabled(false);
    ui->Edit1->setFocus();
}

void BackupRestoreDialog::onChooseOtherSource()
{
    ui->Edit2->setEnabled(true);
    ui->Edit2->setFocus();
    ui->Edit1->setEnabled(false);
}

bool BackupRestoreDialog::filterFolderKey(QEvent *event)
{
    // Returning true swallows the event; false lets the line edit handle it.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Navigation, Delete, Enter and the editing shortcuts type nothing and keep their work.
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        // A key whose text holds one refused character is swallowed whole, with a beep.
        for (QChar c : text) {
            if (!folderCharacter(c)) {
                QApplication::beep();
                return true;
            }
        }
        return false;
    }
    // Input-method commits are cut down rather than swallowed: refused characters are dropped and
    // the rest still goes in, so 'ab中c' commits 'abc'.
    if (event->type() == QEvent::InputMethod) {
        auto *im = static_cast<QInputMethodEvent *>(event);
        QString kept;
        for (QChar c : im->commitString())
            if (folderCharacter(c))
                kept += c;
        if (kept != im->commitString()) {
            QApplication::beep();
            // The replacement range is kept, so the pending composition is still replaced where
            // the input method meant.
            im->setCommitString(kept, im->replacementStart(), im->replacementLength());
        }
    }
    return false;
}

bool BackupRestoreDialog::eventFilter(QObject *watched, QEvent *event)
{
    // For Edit1 a swallowed event stops here; otherwise the base filter still runs.
    if (watched == ui->Edit1)
        return filterFolderKey(event) || QDialog::eventFilter(watched, event);
    // BitBtn5 appears when Edit2 gains focus from inside the dialog. Leaving Edit2 for BitBtn5
    // keeps it so it can be clicked. Leaving BitBtn5 hides it, and if the focus returns to Edit2,
    // that box's FocusIn shows it again.
    if (event->type() == QEvent::FocusIn && watched == ui->Edit2 && !windowChange(event)) {
        ui->BitBtn5->show();
    } else if (event->type() == QEvent::FocusOut && !windowChange(event)) {
        // The focus has already moved on when the old box hears of it.
        if ((watched == ui->Edit2 && QApplication::focusWidget() != ui->BitBtn5) ||
            watched == ui->BitBtn5)
            ui->BitBtn5->hide();
    }
    // Apart from Edit1's filter nothing is swallowed here.
    return QDialog::eventFilter(watched, event);
}

void BackupRestoreDialog::onPickBackupFolder()
{
    // The result is ignored: a cancelled or refused choice leaves Edit1 as it was.
    BackupFolderChooser::execute(session_, ui->Edit1);
}

void BackupRestoreDialog::onPickRestoreFile()
{
    // The file dialog starts at the typed file, or at programDir while Edit2 is empty.
    const QString start = ui->Edit2->text().isEmpty() ? session_.programDir : ui->Edit2->text();
    const QString file = session_.prompter->openFileName(
        QStringLiteral("打开"), start, QStringLiteral("数据库文件 (*.mdb);;mdb文件 (*.mdb)"));
    // Cancelling gives an empty name and keeps the old text.
    if (!file.isEmpty())
        ui->Edit2->setText(file);
}

void BackupRestoreDialog::onBackUp()
{
    Prompter &p = *session_.prompter;
    // In the restore source mode there is no backup target, so backup stops at once.
    if (ui->rb3->isChecked()) {
        p.message(QStringLiteral("请您先选择备份路径！"));
        return;
    }
    // Blank text counts as no folder; other text is resolved against programDir, so 'bak' becomes
    // programDir/bak.
    const QString text = ui->Edit1->text().trimmed();
    const QString folder = text.isEmpty() ? QString() : absolutePath(text);
    // If mkdir fails, as with a missing parent, the check below reports the path.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        QDir().mkdir(folder); // one level only
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        p.message(QStringLiteral("路径不存在，不能备份！"), Caption);
        return;
    }
    // The program folder in any spelling: the copy would sit beside the live file.
    if (sameFile(folder, session_.programDir)) {
        p.message(QStringLiteral("备份路径不对，不能备份！"), Caption);
        return;
    }
    // why stays empty unless backupDatabase reports a reason.
    QString why;
    BackupResult result;
    {
        // The progress window lives only in this block, so it is gone before any message below
        // appears.
        ExportProgress progress(this, QStringLiteral("正在检查备份的数据，请稍候……"), 0);
        // backupDatabase calls the tick during its long work, and each call passes to setValue on
        // the progress window.
        result = backupDatabase(session_, folder, &why, [&] { progress.setValue(0); });
    }
    // Failed means no copy was made; why carries backupDatabase's reason.
    if (result == BackupResult::Failed) {
        p.message(QStringLiteral("数据备份出错，请确定退出了所有应用程序！\n原因：%1").arg(why),
                  Caption);
        return;
    }
    if (result == BackupResult::Damaged) {
        p.message(
            QStringLiteral("备份的数据没有通过完整性检查，数据文件可能已经损坏！这次的备份没有"
                           "保存，原有的备份没有被替换。\n原因：%1")
                .arg(why),
            Caption);
        return;
    }
    p.message(QStringLiteral("数据备份完毕"), Caption);
    // Only a finished backup closes the dialog; every refusal or failure leaves it open for
    // another try.
    accept();
}

void BackupRestoreDialog::onRestore()
{
    Prompter &p = *session_.prompter;
    // The restore controls are hidden for everyone else; the check holds however it is reached.
    if (!superOperator()) {
        p.message(QStringLiteral("只有005操作员登录才有数据恢复功能！"), Caption);
        return;
    }
    // The source mode must be chosen and a source given; a file typed while another mode is active
    // is not used.
    if (!ui->rb3->isChecked() || ui->Edit2->text().isEmpty()) {
        p.message(QStringLiteral("请您先选择需恢复的源数据路径！"));
        return;
    }
    // The overwrite is confirmed before the path checks, so a no ends it with nothing touched.
    if (!p.question(QStringLiteral("您确定要恢复数据吗?数据如果被恢复,则原有的数据将被覆盖,"
                                   "且不可重新恢复!"),
                    Caption))
        return;
    // Resolved like the backup folder: relative text is taken against programDir.
    const QString source = absolutePath(ui->Edit2->text().trimmed());
    // isFile refuses folders as well as missing paths.
    if (!QFileInfo(source).isFile()) {
        p.message(QStringLiteral("以前备份的路径或文件找不到,不能恢复！"), Caption);
        return;
    }
    // Installing the live file over itself is refused, in any spelling of its path.
    if (sameFile(source, session_.databasePath())) {
        p.message(QStringLiteral("以前备份的路径或文件不对，不能备份！"), Caption);
        return;
    }
    QString why;
    RestoreResult result;
    {
        ExportProgress progress(this, QStringLiteral("正在检查所选的数据文件，请稍候……"), 0);
        result = restoreDatabase(session_, source, &why, [&] { progress.setValue(0); });
    }
    // Each result ends in its own message, and only Restored accepts the dialog.
    switch (result) {
    case RestoreResult::NotProgramDatabase:
        p.message(QStringLiteral("所选文件不是本系统的数据文件，不能恢复！\n原因：%1").arg(why),
                  Caption);
        return;
    // Failed means restoreDatabase brought the kept live file back; why holds the cause.
    case RestoreResult::Failed:
        p.message(QStringLiteral("出错!系统恢复数据时,应关闭所有数据表,建议您先退出本系统,"
                                 "再登录进行恢复!\n原因：%1")
                      .arg(why),
                  Caption);
        return;
    case RestoreResult::Restored:
        p.message(QStringLiteral("数据已经恢复!"), Caption);
        accept();
        return;
    }
}

void BackupRestoreDialog::onCloseDialog()
{
    // Leaving through reject lets the caller tell this apart from a finished backup or restore,
    // which accept.
    reject();
}
