#include "app/logindialog.h"
#include "ui_logindialog.h"

#include "data/database.h"
#include "data/datamodule.h"
#include "data/errors.h"
#include "data/filecheck.h"
#include "data/schemaupgrade.h"
#include "data/session.h"
#include "data/settings.h"
#include "domain/admin/login.h"
#include "platform/exportprogress.h"
#include "platform/guard.h"
#include "platform/programfont.h"
#include "platform/prompter.h"

#include <QDir>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>
#include <utility>

LoginDialog::LoginDialog(Session &session, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::LoginDialog>()), session_(session),
      fileCheck_(std::make_unique<BackgroundFileCheck>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("Formdl"));
    setFont(programFont(14));
    // No system menu and no close box: the dialog is left through its two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui->ComboBox1->setCompleter(nullptr);
    ui->ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ui->ComboBox1->installEventFilter(this);
    ui->ComboBox1->lineEdit()->installEventFilter(this);
    onClick(ui->BitBtn1, *session_.prompter, [this] { onLogIn(); });
    onClick(ui->BitBtn2, *session_.prompter, [this] { onCancelLogin(); });
    connect(ui->Edit1, &QLineEdit::returnPressed, this,
            [this] { guarded(*session_.prompter, [this] { onLogIn(); }); });
}

LoginDialog::~LoginDialog() = default;

bool LoginDialog::onShow()
{
    Database &db = *session_.db;
    fileCheck_->cancel(); // a check of the file opened before, if any, says nothing now
    session_.dm->closeAll();
    // What an upgrade of an earlier build's file removes is shown before it is committed.
    db.setUpgradeNotice([this](const QString &text) { session_.prompter->message(text); });
    // A file of an earlier build is checked whole once before its upgrade: that may take a while.
    ExportProgress progress(nullptr, QStringLiteral("正在检查并升级数据文件，请稍候……"), 0);
    db.setProgressTick([&progress] { progress.setValue(0); });
    auto noTicks = qScopeGuard([&db] { db.setProgressTick({}); });
    try {
        db.open(session_.databasePath());
    } catch (const UnusableDatabase &e) {
        showUnusable(e.text());
        return false;
    } catch (const AppError &) {
        session_.prompter->message(QStringLiteral("data error"));
        return false;
    }
    const QStringList codes = operatorCodes(db);
    ui->ComboBox1->clear();
    ui->ComboBox1->addItems(codes);
    ui->ComboBox1->setEditText(session_.settings->lastOperator);
    return true;
}

void LoginDialog::showUnusable(const QString &why)
{
    QString folder = session_.settings->autoBackupFolder.trimmed();
    if (folder.isEmpty())
        folder = session_.programDir + QStringLiteral("data");
    session_.prompter->message(
        QStringLiteral("数据文件 %1 不能使用：%2\n\n程序没有改动这个文件，现在退出。请从自动备份"
                       "目录 %3 中选一份最近的备份（文件名以日期和小时开头），复制到程序目录"
                       "并改名为 %4，然后再启动程序。")
            .arg(QDir::toNativeSeparators(session_.databasePath()), why,
                 QDir::toNativeSeparators(folder), QLatin1String(Session::DatabaseFileName)));
}

void LoginDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // After this paint has reached the screen: the dialog shows before the disk gets busy.
    if (!fileCheck_->started() && session_.db->isOpen())
        QTimer::singleShot(0, this, [this] {
            if (!fileCheck_->started() && session_.db->isOpen())
                startFileCheck();
        });
    if (afterFirstPaint_)
        QTimer::singleShot(0, this, [this] {
            if (const std::function<void()> work = std::exchange(afterFirstPaint_, {}))
                work();
        });
}

void LoginDialog::runAfterFirstPaint(std::function<void()> work)
{
    afterFirstPaint_ = std::move(work);
}

void LoginDialog::startFileCheck()
{
    fileCheck_->start(session_.databasePath(), BackgroundFileCheck::Depth::Quick);
}

bool LoginDialog::fileCheckPassed()
{
    if (!fileCheck_->started())
        startFileCheck();
    if (!fileCheck_->waitFor(0)) {
        ExportProgress progress(this, QStringLiteral("正在检查数据文件，请稍候……"), 0);
        do
            progress.setValue(0);
        while (!fileCheck_->waitFor(50));
    }
    const BackgroundFileCheck::Outcome outcome = fileCheck_->outcome();
    if (outcome == BackgroundFileCheck::Outcome::Sound)
        return true;
    const QString problems = fileCheck_->problems();
    const int code = fileCheck_->sqliteCode();
    fileCheck_->cancel(); // the next "确定" checks again
    if (outcome == BackgroundFileCheck::Outcome::Damaged) {
        showUnusable(QStringLiteral("文件已损坏（完整性检查未通过：%1）").arg(problems));
        session_.LoginSucceeded = false;
        QDialog::reject();
        return false;
    }
    // Not read through (locked by another program for long, no memory): the dialog stays.
    throw DbError(code, problems);
}

void LoginDialog::onLogIn()
{
    // Blanks around the typed number are not part of it; the stored numbers are compared as
    // stored, so "005 " finds only the row stored as "005".
    const QString code = ui->ComboBox1->currentText().trimmed();
    if (code.isEmpty()) {
        session_.prompter->message(QStringLiteral("用户编号不能为空"));
        ui->ComboBox1->setFocus();
        return;
    }
    session_.CurrentOperatorName.clear();
    const std::optional<LoginOperator> found = findLogin(*session_.db, code, ui->Edit1->text());
    if (!found) {
        session_.prompter->message(QStringLiteral("用户编号或密码不对！"));
        return;
    }
    if (!fileCheckPassed())
        return;
    // The rights follow the row that logged in, by its number as stored.
    session_.CurrentOperatorCode = found->code;
    session_.CurrentOperatorName = found->name;
    session_.settings->salesOnlyOperator.setText(found->salesOnly);
    session_.settings->lastOperator = code;
    session_.settings->saveSettings();
    session_.LoginSucceeded = true;
    accept();
}

void LoginDialog::onCancelLogin()
{
    session_.LoginSucceeded = false;
    QDialog::reject();
}

void LoginDialog::reject()
{
    // Escape or the window manager's close: no login.
    session_.LoginSucceeded = false;
    QDialog::reject();
}

bool LoginDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The combo box has the focus and hands its keys to its edit line: Enter is caught on both.
    if ((watched == ui->ComboBox1 || watched == ui->ComboBox1->lineEdit()) &&
        event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui->Edit1->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
