/*
 * Exercises backup and restore of the program's SQLite database file through BackupRestoreDialog,
 * opened from CatalogueTab's SpeedButton36, and the functions beneath it: copyFileSafely,
 * restoreCopyProblems and resolveInterruptedCopies. Each dialog test queues a prompter handler
 * that drives the controls and returns the dialog's result. The prompter's queued paths and
 * answers reply to file choosers and questions in order, and its records keep every message with
 * its caption. Checks read files with raw sqlite3 calls and byte comparisons, seeing the disk
 * apart from the program's connection, which must keep working after every refusal.
 */
#include "fixture.h"

#include "admin/backuprestoredialog.h"
#include "app/instancelock.h"
#include "app/programcopy.h"
#include "data/schemaupgrade.h"
#include "domain/admin/backup.h"
#include "masterdata/cataloguetab.h"
#include "platform/datagrid.h"
#include "smalldisk.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// The rows of a table in another database file; -1 when it cannot be read.
int rowsIn(const QString &file, const char *table)
{
    // sqlite3_open_v2 can return a handle even when it fails, so close runs in both cases. Closing
    // or finalizing a null handle does nothing.
    sqlite3 *db = nullptr;
    int n = -1;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        // The table name is pasted into the SQL, so callers pass fixed names only.
        const QByteArray sql = QByteArray("select count(*) from ") + table;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // On failure the ASSERT returns from this void helper. The bytes reach the disk when f closes
    // at the end of the scope.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The backup dialog's controls, found by their names.
struct BackupControls {
    explicit BackupControls(const QWidget *dialog)
        : RadioButton1(named<QRadioButton>(dialog, "RadioButton1")),
          RadioButton2(named<QRadioButton>(dialog, "RadioButton2")),
          rb3(named<QRadioButton>(dialog, "rb3")), Edit1(named<QLineEdit>(dialog, "Edit1")),
          Edit2(named<QLineEdit>(dialog, "Edit2")), BitBtn4(named<QPushButton>(dialog, "BitBtn4")),
          BitBtn5(named<QPushButton>(dialog, "BitBtn5")), spb1(named<QPushButton>(dialog, "spb1")),
          spb2(named<QPushButton>(dialog, "spb2")),
          spSkinButton3(named<QPushButton>(dialog, "spSkinButton3"))
    {
    }
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *rb3;
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QPushButton *BitBtn4;
    QPushButton *BitBtn5;
    QPushButton *spb1;
    QPushButton *spb2;
    QPushButton *spSkinButton3;
};

// The backup dialog opened from its tab button; each test scripts what the operator does in it.
class BackupRestoreTest : public ProgramTest
{
protected:
    BackupRestoreTest()
    {
        // The operator code is set before the tab exists; tests change it before calling runDialog
        // when they need another code.
        p.session.CurrentOperatorCode = "005";
        tab = new CatalogueTab(p.session, &window);
    }

    // Opens the dialog from "数据备份" and runs steps in it; returns the dialog's result.
    int runDialog(const std::function<void(BackupRestoreDialog &, BackupControls &)> &steps)
    {
        // Stays -1 if the click never opens the dialog.
        int result = -1;
        p.prompter.dialogs.push_back([&](QDialog &d) {
            auto &dialog = dynamic_cast<BackupRestoreDialog &>(d);
            BackupControls controls(&dialog);
            steps(dialog, controls);
            // The result is read after the steps, because steps that accept or reject set it. The
            // handler returns it as the dialog's own return value.
            result = d.result();
            return result;
        });
        // The click opens the dialog, and the queued handler runs inside that call, so result is
        // set when the click returns.
        QTest::mouseClick(named<QToolButton>(tab, "SpeedButton36"), Qt::LeftButton);
        return result;
    }

    // "恢复" from file, answering Yes.
    int restoreFrom(const QString &file)
    {
        // Replaces any queued answers with the single Yes to the restore question.
        p.prompter.answers = {true};
        return runDialog([&](BackupRestoreDialog &, BackupControls &ui) {
            ui.rb3->setChecked(true);
            ui.Edit2->setText(file);
            click(ui.spb2);
        });
    }

    void addParty(const QString &name)
    {
        p.sql("insert into x_khmcb(khmc,bz) values('" + name + "','客户')");
    }
    // The backup copy is named in lower case, unlike the live file that databaseFiles matches.
    QString backupFile(const QString &folder) const { return QDir(folder).filePath("qmrdemo.mdb"); }
    // Files left in a folder besides the expected ones (temporary copies, kept originals).
    static QStringList filesIn(const QString &folder)
    {
        // Directories are listed too, so a left-behind work folder also fails the comparison.
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The live file and whatever sits beside it under its name.
    QStringList databaseFiles() const
    {
        // The pattern matches the live file and every file named after it, such as journals and
        // restore leftovers.
        return QDir(p.dir()).entryList({"qmrDemo.mdb*"}, QDir::Files, QDir::Name);
    }
    void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

    QWidget window;
    CatalogueTab *tab;
};

} // namespace

TEST_F(BackupRestoreTest, ControlsAtStartAndTheCloseButtons)
{
    struct Control {
        const char *name, *text; // no text: a box, checked below
        bool enabled, shownFor005, shownForOthers;
    };
    const Control controls[] = {
        {"RadioButton1", "备份到系统默认路径", true, true, true},
        {"RadioButton2", "备份到指定路径", true, true, true},
        {"Label1", "路径:", true, true, true},
        {"Edit1", nullptr, false, true, true},
        {"BitBtn4", "...", false, true, true},
        {"rb3", "数据恢复时需选择的源数据路径", true, true, false},
        {"Edit2", nullptr, false, true, false},
        {"BitBtn5", "...", true, true, false},
        {"spb1", "备份", true, true, true},
        {"spb2", "恢复", true, true, false},
        {"spSkinButton3", "返回", true, true, true},
        {"BitBtn1", "备份", true, false, false},
        {"BitBtn2", "恢复", true, false, false},
        {"BitBtn3", "关闭", true, false, false},
        {"Label2", "提示：只有005操作员登录才有数据恢复功能！", true, true, true},
    };
    for (const char *code : {"005", " 005 ", "007"}) {
        SCOPED_TRACE(code);
        p.session.CurrentOperatorCode = code;
        // A padded code such as " 005 " counts as another operator.
        const bool super = QString(code) == "005"; // exactly the built-in operator's number
        for (const char *closer : {"spSkinButton3", "BitBtn3"}) {
            EXPECT_EQ(runDialog([&](BackupRestoreDialog &dialog, BackupControls &ui) {
                          EXPECT_EQ(dialog.windowTitle(), "数据备份与恢复");
                          EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
                          EXPECT_TRUE(ui.RadioButton1->isChecked());
                          for (const Control &c : controls) {
                              SCOPED_TRACE(c.name);
                              auto *w = dialog.findChild<QWidget *>(c.name);
                              ASSERT_TRUE(w);
                              if (c.text) {
                                  // The "text" property reads buttons, radio buttons and labels
                                  // alike.
                                  EXPECT_EQ(w->property("text").toString(), c.text);
                              }
                              EXPECT_EQ(w->isEnabled(), c.enabled);
                              // isHidden reports an explicit hide even before the dialog is shown,
                              // whereas isVisible would be false for every control.
                              EXPECT_EQ(!w->isHidden(), super ? c.shownFor005 : c.shownForOthers);
                          }
                          EXPECT_EQ(ui.Edit1->text(), p.dir() + "backup");
                          EXPECT_TRUE(ui.Edit2->text().isEmpty());
                          QSignalSpy closed(&dialog, &QDialog::rejected);
                          if (QString(closer) == "BitBtn3")
                              dialog.onCloseDialog(); // hidden: reached only through its handler
                          else
                              click(ui.spSkinButton3);
                          EXPECT_EQ(closed.count(), 1);
                      }),
                      QDialog::Rejected);
        }
    }
    EXPECT_TRUE(p.prompter.messages().isEmpty());
}

TEST_F(BackupRestoreTest, BackupCreatesTheDefaultFolderAndReplacesTheCopyNextTime)
{
    addParty("甲医院");
    const QString folder = p.dir() + "backup";
    // A finished backup accepts and closes the dialog.
    EXPECT_EQ(runDialog([&](BackupRestoreDialog &, BackupControls &ui) {
                  EXPECT_EQ(ui.Edit1->text(), folder);
                  EXPECT_FALSE(ui.Edit1->isEnabled());
                  click(ui.spb1);
              }),
              QDialog::Accepted);
    ASSERT_EQ(p.prompter.records.back().text, "数据备份完毕");
    EXPECT_EQ(p.prompter.records.back().caption, "提示");
    // The copy is read straight from disk, independent of the program's connection.
    EXPECT_EQ(rowsIn(backupFile(folder), "x_khmcb"), 1);
    EXPECT_EQ(filesIn(folder), QStringList{"qmrdemo.mdb"});
    // The connection is open again and works.
    EXPECT_EQ(p.count("x_khmcb"), 1);

    addParty("乙医院");
    runDialog([&](BackupRestoreDialog &, BackupControls &ui) { click(ui.spb1); });
    EXPECT_EQ(p.prompter.messages(), QStringList({"数据备份完毕", "数据备份完毕"}));
    // The second backup holds both rows and leaves one file: the earlier copy is replaced, with
    // nothing beside it.
    EXPECT_EQ(rowsIn(backupFile(folder), "x_khmcb"), 2);
    EXPECT_EQ(filesIn(folder), QStringList{"qmrdemo.mdb"});
}

TEST_F(BackupRestoreTest, ChosenFolderComesFromTheChooserAndMustTakeAFile)
{
    const QString chosen = p.dir() + "usb";
    QDir().mkdir(chosen);
    // Three chooser results in order: the folder with a trailing separator, a cancel, and a folder
    // that cannot take a file.
    p.prompter.paths = {chosen + "/", "", "/proc"};
    runDialog([&](BackupRestoreDialog &, BackupControls &ui) {
        ui.RadioButton2->setChecked(true);
        EXPECT_TRUE(ui.Edit1->isEnabled());
        EXPECT_TRUE(ui.BitBtn4->isEnabled());
        click(ui.BitBtn4);
        EXPECT_EQ(ui.Edit1->text(), chosen); // no trailing separator
        click(ui.BitBtn4);                   // left without a choice
        EXPECT_EQ(ui.Edit1->text(), chosen);
        click(ui.BitBtn4); // a folder that takes no file
        EXPECT_EQ(ui.Edit1->text(), chosen);
        EXPECT_EQ(p.prompter.messages(), QStringList{"所选目录不可写，请检查是否写保护!"});
        click(ui.spb1);
    });
    EXPECT_EQ(p.prompter.records[0].kind, "dialog");
    // records[0] is the dialog itself; records[1] is the first chooser, which opens on the box's
    // folder.
    EXPECT_EQ(p.prompter.records[1].caption, "确定路径");
    EXPECT_EQ(p.prompter.records[1].text, p.dir() + "backup"); // starts from the box
    EXPECT_EQ(p.prompter.lastMessage(), "数据备份完毕");
    // zgxxb holds one row in every fresh database, so one row shows that a whole copy landed in
    // the chosen folder.
    EXPECT_EQ(rowsIn(backupFile(chosen), "zgxxb"), 1);

    // Back to the default folder: the box shows it again and is locked.
    runDialog([&](BackupRestoreDialog &, BackupControls &ui) {
        ui.RadioButton2->setChecked(true);
        ui.Edit1->setText("elsewhere");
        // Going back to the default option replaces whatever was typed in the box.
        ui.RadioButton1->setChecked(true);
        EXPECT_EQ(ui.Edit1->text(), p.dir() + "backup");
        EXPECT_FALSE(ui.Edit1->isEnabled());
        EXPECT_FALSE(ui.BitBtn4->isEnabled());
    });
}

TEST_F(BackupRestoreTest, FolderBoxTakesLettersAndDigitsOnly)
{
    runDialog([&](BackupRestoreDialog &dialog, BackupControls &ui) {
        dialog.show();
        ui.RadioButton2->setChecked(true);
        ui.Edit1->clear();
        // Every character other than a letter or digit is dropped as typed, so "a\b:1/ c." becomes
        // "ab1c".
        QTest::keyClicks(ui.Edit1, "a\\b:1/ c.");
        EXPECT_EQ(ui.Edit1->text(), "ab1c");
        QTest::keyClick(ui.Edit1, Qt::Key_Backspace);
        EXPECT_EQ(ui.Edit1->text(), "ab1");
        // A typed name is a folder inside the program folder.
        click(ui.spb1);
    });
    EXPECT_EQ(p.prompter.lastMessage(), "数据备份完毕");
    EXPECT_EQ(rowsIn(backupFile(p.dir() + "ab1"), "zgxxb"), 1);
}

TEST_F(BackupRestoreTest, BackupRefusesWithoutTouchingAnything)
{
    const QString app = Prompter::appTitle();
    // A folder occupying the backup file's name makes the copy fail in the "copy fails" case.
    QDir().mkpath(p.dir() + "full/qmrdemo.mdb/inside"); // the copy cannot take this name
    struct Case {
        const char *name;
        std::function<void(BackupControls &)> set;
        QString message, caption;
    };
    const Case cases[] = {
        {"restore source chosen", [](BackupControls &ui) { ui.rb3->setChecked(true); },
         "请您先选择备份路径！", app},
        {"parent missing", [&](BackupControls &ui) { ui.Edit1->setText(p.dir() + "no/such"); },
         "路径不存在，不能备份！", "提示"},
        {"empty box", [](BackupControls &ui) { ui.Edit1->clear(); }, "路径不存在，不能备份！",
         "提示"},
        {"program folder", [&](BackupControls &ui) { ui.Edit1->setText(p.dir() + "report/.."); },
         "备份路径不对，不能备份！", "提示"},
        {"copy fails", [&](BackupControls &ui) { ui.Edit1->setText(p.dir() + "full"); },
         "数据备份出错，请确定退出了所有应用程序！\n原因：" + p.dir() +
             "full/qmrdemo.mdb 是一个文件夹，不能用作文件名",
         "提示"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        p.prompter.clear();
        EXPECT_EQ(runDialog([&](BackupRestoreDialog &, BackupControls &ui) {
                      c.set(ui);
                      click(ui.spb1);
                  }),
                  QDialog::Rejected); // the dialog stays open
        ASSERT_EQ(p.prompter.messages(), QStringList{c.message});
        EXPECT_EQ(p.prompter.records.back().caption, c.caption);
        EXPECT_EQ(p.count("zgxxb"), 1); // connection open
    }
    // A refused backup creates no missing parent folder and never copies into the program folder.
    EXPECT_FALSE(QFile::exists(p.dir() + "no"));
    EXPECT_FALSE(QFile::exists(p.dir() + "qmrdemo.mdb"));
    EXPECT_EQ(filesIn(p.dir() + "full"), QStringList{"qmrdemo.mdb"}); // no half copy left
    EXPECT_EQ(filesIn(p.dir() + "full/qmrdemo.mdb"), QStringList{"inside"});
}

TEST_F(BackupRestoreTest, SuperOperatorRestoresABackupOverTheLiveFile)
{
    // The backup is taken before 甲医院 is added, so the restored file has no x_khmcb rows.
    runDialog([&](BackupRestoreDialog &, BackupControls &ui) { click(ui.spb1); });
    const QString backup = backupFile(p.dir() + "backup");
    addParty("甲医院");
    p.prompter.clear();
    p.prompter.paths = {backup};
    p.prompter.answers = {true};
    EXPECT_EQ(runDialog([&](BackupRestoreDialog &dialog, BackupControls &ui) {
                  dialog.show();
                  EXPECT_TRUE(ui.spb2->isVisibleTo(&dialog));
                  ui.rb3->setChecked(true);
                  EXPECT_TRUE(ui.Edit2->isEnabled());
                  EXPECT_FALSE(ui.Edit1->isEnabled());
                  // BitBtn5 takes the queued path as the chosen backup file.
                  click(ui.BitBtn5);
                  EXPECT_EQ(ui.Edit2->text(), backup);
                  click(ui.spb2);
              }),
              QDialog::Accepted);
    // records[0] is the dialog; records[1] is the open-file chooser with its filter text.
    EXPECT_EQ(p.prompter.records[1].kind, "open");
    EXPECT_EQ(p.prompter.records[1].text, "数据库文件 (*.mdb);;mdb文件 (*.mdb)");
    EXPECT_EQ(
        p.prompter.questions(),
        QStringList{"您确定要恢复数据吗?数据如果被恢复,则原有的数据将被覆盖,且不可重新恢复!"});
    EXPECT_EQ(p.prompter.records.back().text, "数据已经恢复!");
    EXPECT_EQ(p.prompter.records.back().caption, "提示");
    EXPECT_EQ(p.count("x_khmcb"), 0); // the connection reads the restored file
    EXPECT_EQ(databaseFiles(), QStringList{"qmrDemo.mdb"}); // nothing kept aside or left over
}

TEST_F(BackupRestoreTest, TheCatalogueListsShowTheRestoredRowsAtOnce)
{
    p.sql("insert into x_sccjb(sccj,pyzjh) values('甲厂','jc')");
    // Each catalogue list has one row in the backup.
    p.sql("insert into x_pzwjb(pzwj) values('国械注准1')");
    runDialog([&](BackupRestoreDialog &, BackupControls &ui) { click(ui.spb1); });
    p.sql("insert into x_sccjb(sccj,pyzjh) values('乙厂','yc')");
    // enter fills the lists. 乙厂 was added after the backup, so the maker list shows 2 rows before
    // the restore and 1 after it.
    tab->enter();
    auto *makers = named<DataGrid>(tab, "DBGrid11");
    ASSERT_EQ(makers->model()->rowCount(), 2);
    EXPECT_EQ(restoreFrom(backupFile(p.dir() + "backup")), QDialog::Accepted);
    ASSERT_EQ(makers->model()->rowCount(), 1);
    EXPECT_EQ(makers->model()->index(0, 0).data().toString(), "甲厂");
    // The second list is reloaded as well.
    EXPECT_EQ(named<DataGrid>(tab, "DBGrid20")->model()->rowCount(), 1);
}

TEST_F(BackupRestoreTest, RestoreRefusesAndKeepsTheLiveFile)
{
    runDialog([&](BackupRestoreDialog &, BackupControls &ui) { click(ui.spb1); });
    const QString backup = backupFile(p.dir() + "backup");
    addParty("甲医院");
    const QString app = Prompter::appTitle();
    const QString text = p.dir() + "notes.mdb";
    writeBytes(text, "just some text, not a database");
    const QString truncated = p.dir() + "half.mdb";
    QFile whole(backup);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // Half of a real backup, which is a database cut off partway.
    writeBytes(truncated, whole.read(whole.size() / 2));
    const QString foreign = p.dir() + "other.mdb";
    {
        // A database that is not the program's, with only a zgxxb table of one column.
        sqlite3 *db = nullptr;
        sqlite3_open(foreign.toUtf8().constData(), &db);
        sqlite3_exec(db, "create table zgxxb(py text)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    struct Case {
        const char *name;
        QString operatorCode, file;
        bool chooseSource, answer;
        QString message, caption;
        int questions;
    };
    const QString notOurs = "所选文件不是本系统的数据文件，不能恢复！\n原因：";
    // questions counts how many times the restore question is asked: checks that come before it
    // ask nothing, and file checks run only after the Yes.
    const Case cases[] = {
        {"other operator", "007", backup, true, true, "只有005操作员登录才有数据恢复功能！", "提示",
         0},
        {"source not chosen", "005", backup, false, true, "请您先选择需恢复的源数据路径！", app, 0},
        {"empty source", "005", "", true, true, "请您先选择需恢复的源数据路径！", app, 0},
        {"answered No", "005", backup, true, false, "", "", 1},
        {"missing file", "005", p.dir() + "gone.mdb", true, true,
         "以前备份的路径或文件找不到,不能恢复！", "提示", 1},
        {"the live file", "005", p.dir() + "report/../qmrDemo.mdb", true, true,
         "以前备份的路径或文件不对，不能备份！", "提示", 1},
        {"text file", "005", text, true, true, notOurs + "不是数据库文件", "提示", 1},
        {"broken copy", "005", truncated, true, true, notOurs + "文件已损坏（文件不完整）", "提示",
         1},
        {"other database", "005", foreign, true, true,
         notOurs + "不是本程序较早版本的数据文件，不能升级", "提示", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        p.prompter.clear();
        p.prompter.answers = {c.answer};
        p.session.CurrentOperatorCode = c.operatorCode;
        EXPECT_EQ(runDialog([&](BackupRestoreDialog &dialog, BackupControls &ui) {
                      // For any other operator the restore controls are hidden, so onRestore is
                      // called directly to show that the operator check is made inside it.
                      if (c.operatorCode != "005") {
                          // Nothing to restore with: the buttons and boxes are hidden.
                          for (QWidget *w : {(QWidget *)ui.spb2, (QWidget *)ui.rb3,
                                             (QWidget *)ui.Edit2, (QWidget *)ui.BitBtn5})
                              EXPECT_TRUE(w->isHidden());
                          dialog.onRestore(); // however it is reached
                          return;
                      }
                      ui.rb3->setChecked(c.chooseSource);
                      ui.Edit2->setText(c.file);
                      click(ui.spb2);
                  }),
                  QDialog::Rejected);
        EXPECT_EQ(p.prompter.questions().size(), c.questions);
        // The message only has to start with the expected text, because a reason may follow it.
        if (c.message.isEmpty())
            EXPECT_TRUE(p.prompter.messages().isEmpty());
        else if (p.prompter.messages().size() != 1 ||
                 !p.prompter.messages()[0].startsWith(c.message))
            ADD_FAILURE() << p.prompter.messages().join("|").toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(p.prompter.records.back().caption, c.caption);
        }
        // The live file still has its one row and is open.
        EXPECT_EQ(p.count("x_khmcb"), 1); // the live file, still open
    }
    EXPECT_EQ(databaseFiles(), QStringList{"qmrDemo.mdb"});
}

TEST_F(BackupRestoreTest, RestoreWhileAnotherWriterHoldsTheFileFailsAndKeepsIt)
{
    runDialog([&](BackupRestoreDialog &, BackupControls &ui) { click(ui.spb1); });
    addParty("甲医院");
    // A rollback journal beside the live file: someone else is writing it.
    writeBytes(p.session.databasePath() + "-journal", QByteArray(512, '\0'));
    p.prompter.clear();
    p.prompter.answers = {true};
    runDialog([&](BackupRestoreDialog &, BackupControls &ui) {
        ui.rb3->setChecked(true);
        ui.Edit2->setText(backupFile(p.dir() + "backup"));
        click(ui.spb2);
    });
    EXPECT_EQ(p.prompter.lastMessage(),
              "出错!系统恢复数据时,应关闭所有数据表,建议您先退出本系统,再登录进行恢复!\n"
              "原因：数据文件旁有正在写入的日志文件 " +
                  p.session.databasePath() + "-journal，可能有别的程序正在使用数据文件");
    EXPECT_EQ(p.count("x_khmcb"), 1);
    // The journal is left in place beside the live file.
    EXPECT_EQ(databaseFiles(), QStringList({"qmrDemo.mdb", "qmrDemo.mdb-journal"}));
}

TEST_F(BackupRestoreTest, RestoreFileButtonShowsWhileTheSourceBoxHasTheFocus)
{
    runDialog([&](BackupRestoreDialog &dialog, BackupControls &ui) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        ui.rb3->setChecked(true); // focuses the source box
        EXPECT_TRUE(ui.BitBtn5->isVisible());
        ui.BitBtn5->setFocus(Qt::TabFocusReason); // onto the button: it stays
        EXPECT_TRUE(ui.BitBtn5->isVisible());
        ui.Edit2->setFocus(Qt::TabFocusReason);
        ui.spb1->setFocus(Qt::TabFocusReason); // elsewhere: it goes
        EXPECT_FALSE(ui.BitBtn5->isVisible());
        ui.Edit2->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(ui.BitBtn5->isVisible());
    });
}

TEST(CopyFileSafely, ReplacesTheTargetWholeOrNotAtAll)
{
    QTemporaryDir tmp;
    const QString source = tmp.filePath("source"), target = tmp.filePath("target");
    // 3 << 20 is 3,145,728 bytes.
    writeBytes(source, QByteArray(3 << 20, 'x')); // more than one chunk
    writeBytes(target, "old");
    EXPECT_TRUE(copyFileSafely(source, target));
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), QByteArray(3 << 20, 'x'));
    // The copied target is readable by neither group nor others.
    EXPECT_EQ(t.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

    QString why;
    EXPECT_FALSE(copyFileSafely(tmp.filePath("missing"), target, &why));
    EXPECT_FALSE(why.isEmpty());
    // A target in a folder that does not exist fails as well, and neither failure leaves a work
    // file beside source and target.
    EXPECT_FALSE(copyFileSafely(source, tmp.filePath("no/such/target")));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList({"source", "target"}));
}

TEST(RestoreCopyProblems, OnlyAWholeDatabaseOfThisProgramPasses)
{
    QTemporaryDir tmp;
    const QString good = tmp.filePath("good.mdb");
    makeTestDatabase(good);
    const QByteArray bytes = fileBytes(good);
    // An empty string means the file passes; any problem comes back as a non-empty reason.
    EXPECT_EQ(restoreCopyProblems(good, {}), "");
    writeBytes(tmp.filePath("half.mdb"), bytes.left(bytes.size() / 2));
    writeBytes(tmp.filePath("empty.mdb"), "");
    // A file that begins like a SQLite header but holds nothing else.
    writeBytes(tmp.filePath("text.mdb"), "SQLite format 3 but not really");
    for (const char *bad : {"half.mdb", "empty.mdb", "text.mdb", "missing.mdb"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(restoreCopyProblems(tmp.filePath(bad), {}), "");
    }
    // A folder is refused too.
    EXPECT_NE(restoreCopyProblems(tmp.path(), {}), "");
}

TEST_F(BackupRestoreTest, RestoreInstallsOnlyASoundFileOfThisBuildsStructure)
{
    addParty("甲医院");
    const QString live = p.session.databasePath();
    const QString source = p.dir() + "chosen.mdb";
    struct Case {
        const char *name;
        std::function<void()> spoil;
        QString reason;
    };
    const Case cases[] = {
        {"catalogue tables missing",
         [&] { sqlOnFile(source, "drop table x_sccjb; drop table x_cytjb; drop table x_zyb"); },
         "数据库结构与本程序不符：缺少索引 x_cytjb_cytj；"},
        {"a party table short of columns",
         [&] {
             sqlOnFile(source, "drop index x_khmcb_khmc; alter table x_khmcb drop column khdz");
         },
         "数据库结构与本程序不符：缺少索引 x_khmcb_khmc；数据表 x_khmcb的结构不同"},
        {"a trigger of its own",
         [&] {
             sqlOnFile(source, "create trigger t after update on x_jxcb begin update zgxxb set "
                               "mm=''; end");
         },
         "数据库结构与本程序不符：多出触发器 t"},
        {"a view", [&] { sqlOnFile(source, "create view v as select 1"); },
         "数据库结构与本程序不符：多出视图 v"},
        {"a later version", [&] { sqlOnFile(source, "pragma user_version=77"); },
         "数据文件由较新版本的程序建立（数据版本 77"},
        {"a damaged page", [&] { damageMiddlePage(source); }, "文件已损坏（完整性检查未通过："},
    };
    // Taken once before the cases; the live file must be unchanged after every refusal.
    const QString before = databaseSnapshot(live);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(source);
        makeTestDatabase(source);
        sqlOnFile(source, "insert into x_khmcb(khmc) values('乙'),('丙')");
        c.spoil();
        p.prompter.clear();
        EXPECT_EQ(restoreFrom(source), QDialog::Rejected);
        ASSERT_EQ(p.prompter.messages().size(), 1);
        const QString text = p.prompter.messages()[0];
        EXPECT_TRUE(text.startsWith("所选文件不是本系统的数据文件，不能恢复！\n原因：" + c.reason))
            << text.toStdString();
        EXPECT_EQ(databaseSnapshot(live), before);
        EXPECT_EQ(p.count("x_khmcb"), 1); // still working on the live file
        EXPECT_EQ(databaseFiles(), QStringList{"qmrDemo.mdb"});
    }
}

TEST_F(BackupRestoreTest, AnEarlierBuildsFileIsUpgradedOnTheCopyBeforeItIsInstalled)
{
    const QString source = p.dir() + "old.mdb";
    // A database built with the earliest schema, which the restore has to upgrade on its copy.
    makeDatabaseFromFixture(source, "schema-version0.sql");
    sqlOnFile(source, "insert into x_jxcb(spmc,xhgg,sl) values('阿莫西林','0.25g',4),"
                      "('阿莫西林','0.25g',1);"
                      "insert into x_spmcb(spmc,xhgg) values('阿莫西林','0.25g');"
                      "insert into x_khmcb(khmc) values('乙'),('丙')");
    const QByteArray sourceBytes = fileBytes(source);
    EXPECT_EQ(restoreFrom(source), QDialog::Accepted);
    ASSERT_EQ(p.prompter.messages().size(), 2);
    // The first message names the row with quantity 1 and amount 0, and afterwards x_jxcb keeps
    // only the quantity 4, read back as "4.0".
    EXPECT_TRUE(p.prompter.messages()[0].contains("阿莫西林，规格 0.25g：数量 1，金额 0"));
    EXPECT_EQ(p.prompter.messages()[1], "数据已经恢复!");
    EXPECT_EQ(p.count("x_khmcb"), 2);
    EXPECT_EQ(p.scalar("select group_concat(sl) from x_jxcb"), "4.0");
    EXPECT_EQ(p.scalar("pragma user_version"), QString::number(shippedSchemaVersion()));
    EXPECT_EQ(fileBytes(source), sourceBytes); // only the copy was changed
    EXPECT_EQ(databaseFiles(), QStringList{"qmrDemo.mdb"});
}

TEST_F(BackupRestoreTest, ABackupCopyThatFailsItsCheckReplacesNothing)
{
    runDialog([&](BackupRestoreDialog &, BackupControls &ui) { click(ui.spb1); });
    const QString backup = backupFile(p.dir() + "backup");
    const QByteArray good = fileBytes(backup);
    // The datasets and the connection are closed before the live file is damaged on disk.
    p.dm->closeAll();
    p.db.close();
    damageMiddlePage(p.session.databasePath());
    p.db.open(p.session.databasePath()); // the start sees the header and the structure only
    p.prompter.clear();
    EXPECT_EQ(runDialog([&](BackupRestoreDialog &, BackupControls &ui) { click(ui.spb1); }),
              QDialog::Rejected);
    ASSERT_EQ(p.prompter.messages().size(), 1);
    EXPECT_TRUE(p.prompter.messages()[0].startsWith(
        "备份的数据没有通过完整性检查，数据文件可能已经损坏！这次的备份没有保存，原有的备份没有被"
        "替换。\n原因：完整性检查未通过："))
        << p.prompter.messages()[0].toStdString();
    // The failed check leaves the earlier backup byte for byte and no work file in the folder.
    EXPECT_EQ(fileBytes(backup), good);
    EXPECT_EQ(filesIn(p.dir() + "backup"), QStringList{"qmrdemo.mdb"});
}

namespace
{

// A database in write-ahead mode whose newest rows are only in its -wal file, as copying the
// files of a database another program has open leaves it: the main file and the -wal side by
// side. The rows are 乙医院 and 丙医院.
QString writeAheadCopy(const QString &dir)
{
    QDir().mkpath(dir);
    QTemporaryDir work;
    const QString file = work.filePath("work.mdb");
    makeTestDatabase(file);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // With automatic checkpoints off, the inserted rows stay in the -wal file and never reach the
    // main file.
    sqlite3_exec(db,
                 "pragma journal_mode=wal; pragma wal_autocheckpoint=0;"
                 "insert into x_khmcb(khmc) values('乙医院'),('丙医院')",
                 nullptr, nullptr, nullptr);
    const QString copy = dir + "/chosen.mdb";
    // Both files are copied while the connection is still open, so the copy's rows exist only in
    // its -wal.
    QFile::copy(file, copy);
    QFile::copy(file + "-wal", copy + "-wal");
    sqlite3_close(db); // checkpoints the working file, not the copy
    return copy;
}

QByteArray journalModeBytes(const QString &file)
{
    // Bytes 18 and 19 of a SQLite header are the file format's write and read versions: 1 for
    // rollback-journal mode and 2 for write-ahead mode.
    return fileBytes(file).mid(18, 2);
}

} // namespace

TEST_F(BackupRestoreTest, RestoreReadsTheRowsStillInTheSourcesWriteAheadLog)
{
    addParty("甲医院");
    const QString source = writeAheadCopy(p.dir() + "usb");
    // Copying the main file alone would lose them.
    ASSERT_FALSE(fileBytes(source).contains("丙医院"));
    ASSERT_TRUE(fileBytes(source + "-wal").contains("丙医院"));
    const QByteArray sourceBytes = fileBytes(source), logBytes = fileBytes(source + "-wal");

    EXPECT_EQ(restoreFrom(source), QDialog::Accepted);
    EXPECT_EQ(p.prompter.messages(), QStringList{"数据已经恢复!"});
    EXPECT_EQ(p.rowsOf("select khmc from x_khmcb order by iid"), QStringList({"乙医院", "丙医院"}));
    // Back in the program's rollback-journal mode, readable by its owner only, nothing beside it.
    const QString live = p.session.databasePath();
    EXPECT_EQ(journalModeBytes(live), QByteArray("\x01\x01", 2));
    EXPECT_EQ(p.scalar("pragma journal_mode"), "delete");
    EXPECT_EQ(QFile::permissions(live) & (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());
    EXPECT_EQ(databaseFiles(), QStringList{"qmrDemo.mdb"});
    // The source is read, never written.
    EXPECT_EQ(fileBytes(source), sourceBytes);
    EXPECT_EQ(fileBytes(source + "-wal"), logBytes);
}

// A source whose writer was killed in the middle of a change: part of the change is already in
// the main file, the rest only in the hot journal beside it that would roll it back. Its bytes
// as they lie are a torn file, and a read-only reader cannot roll the journal back.
TEST_F(BackupRestoreTest, ASourceAKilledWriterLeftHalfChangedIsRefusedAndTheLiveFileKept)
{
    addParty("甲医院");
    const QString source = p.dir() + "usb/chosen.mdb";
    QDir().mkpath(p.dir() + "usb");
    makeTestDatabase(source);
    // 3000 rows, so the update below changes far more pages than a cache of two can hold.
    sqlOnFile(source, "with recursive n(i) as (select 1 union all select i+1 from n where i<3000) "
                      "insert into x_khmcb(khmc,bz) select '医院'||i,'客户' from n");
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(source.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // A cache of two pages spills the changed pages into the file before any commit.
        sqlite3_exec(db, "pragma cache_size=2; begin; update x_khmcb set khmc=khmc||'（已改）';",
                     nullptr, nullptr, nullptr);
        // _exit ends the child with the transaction open and the connection unclosed, leaving a
        // hot journal. It also skips the test framework's teardown in the child.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(QFile::exists(source + "-journal"));
    const QByteArray sourceBytes = fileBytes(source), journal = fileBytes(source + "-journal");
    const QByteArray live = fileBytes(p.session.databasePath());

    EXPECT_EQ(restoreFrom(source), QDialog::Rejected);
    EXPECT_EQ(p.prompter.messages(),
              QStringList{"出错!系统恢复数据时,应关闭所有数据表,建议您先退出本系统,再登录进行"
                          "恢复!\n原因：读取所选文件或写入恢复的副本时出错"});
    EXPECT_EQ(fileBytes(p.session.databasePath()), live);
    EXPECT_EQ(p.rowsOf("select khmc from x_khmcb"), QStringList{"甲医院"});
    EXPECT_EQ(databaseFiles(), QStringList{"qmrDemo.mdb"});
    // The source and its journal stay as they are, for SQLite to roll back when it is written.
    EXPECT_EQ(fileBytes(source), sourceBytes);
    EXPECT_EQ(fileBytes(source + "-journal"), journal);
}

TEST_F(BackupRestoreTest, ASourceWhoseLogCannotBeReadIsRefusedWithTheReason)
{
    addParty("甲医院");
    const QString source = writeAheadCopy(p.dir() + "cd");
    // Makes the folder read-only, so the restore cannot open the source's -wal as it needs.
    ReadOnlyFolder cd(p.dir() + "cd");
    if (!cd.mounted)
        GTEST_SKIP() << "a read-only mount needs root";
    const QByteArray live = fileBytes(p.session.databasePath());
    EXPECT_EQ(restoreFrom(source), QDialog::Rejected);
    ASSERT_EQ(p.prompter.messages().size(), 1);
    EXPECT_TRUE(p.prompter.messages()[0].startsWith(
        "出错!系统恢复数据时,应关闭所有数据表,建议您先退出本系统,再登录进行恢复!\n原因：所选文件"
        "的一部分数据在它旁边的 chosen.mdb-wal 文件中"))
        << p.prompter.messages()[0].toStdString();
    EXPECT_EQ(fileBytes(p.session.databasePath()), live);
    EXPECT_EQ(p.count("x_khmcb"), 1);
    EXPECT_EQ(databaseFiles(), QStringList{"qmrDemo.mdb"});
}

TEST_F(BackupRestoreTest, AFullDiskIsNamedAndTheLiveFileAndTheLastBackupStayWhole)
{
    // The program folder on a small disk of its own.
    const QString disk = p.dir() + "disk";
    const qint64 size = QFileInfo(p.session.databasePath()).size();
    // Room for four copies of the database plus 4 MiB; a 1 MiB file gives an 8 MiB disk.
    SmallDisk small(disk, 4 * size + (4 << 20));
    if (!small.mounted)
        GTEST_SKIP() << "a small disk of its own needs root to mount";
    p.dm->closeAll();
    p.db.close();
    ASSERT_TRUE(QFile::copy(p.session.databasePath(), disk + "/qmrDemo.mdb"));
    // Moving programDir puts the live file and the default backup folder on the small disk.
    p.session.programDir = disk + "/";
    p.db.open(p.session.databasePath());
    addParty("甲医院");
    runDialog([&](BackupRestoreDialog &, BackupControls &ui) { click(ui.spb1); });
    ASSERT_EQ(p.prompter.lastMessage(), "数据备份完毕");
    const QString backup = backupFile(disk + "/backup");
    const QByteArray lastBackup = fileBytes(backup);
    addParty("乙医院");
    const QString source = p.dir() + "chosen.mdb";
    makeTestDatabase(source);
    const QByteArray live = fileBytes(p.session.databasePath());
    // Leaves room for half a database file, so neither a backup copy nor a restore copy fits.
    small.fillLeaving(size / 2);

    p.prompter.clear();
    EXPECT_EQ(runDialog([&](BackupRestoreDialog &, BackupControls &ui) { click(ui.spb1); }),
              QDialog::Rejected);
    const QString full = "磁盘空间不足：文件夹 " + disk;
    ASSERT_EQ(p.prompter.messages().size(), 1);
    EXPECT_TRUE(p.prompter.messages()[0].startsWith(
        "数据备份出错，请确定退出了所有应用程序！\n原因：" + full + "/backup 所在的磁盘只剩"))
        << p.prompter.messages()[0].toStdString();
    EXPECT_EQ(fileBytes(backup), lastBackup);
    EXPECT_EQ(filesIn(disk + "/backup"), QStringList{"qmrdemo.mdb"});

    p.prompter.clear();
    EXPECT_EQ(restoreFrom(source), QDialog::Rejected);
    ASSERT_EQ(p.prompter.messages().size(), 1);
    EXPECT_TRUE(p.prompter.messages()[0].startsWith(
        "出错!系统恢复数据时,应关闭所有数据表,建议您先退出本系统,再登录进行恢复!\n原因：" + full +
        " 所在的磁盘只剩"))
        << p.prompter.messages()[0].toStdString();
    EXPECT_EQ(fileBytes(p.session.databasePath()), live);
    EXPECT_EQ(p.count("x_khmcb"), 2);
    EXPECT_EQ(databaseFiles(), QStringList{"qmrDemo.mdb"});
}

TEST_F(BackupRestoreTest, TheRunningCopysLockFollowsTheRestoredFile)
{
    runDialog([&](BackupRestoreDialog &, BackupControls &ui) { click(ui.spb1); });
    const QString live = p.session.databasePath();
    InstanceLock lock(live);
    ASSERT_TRUE(lock.held());
    // The restore hands the lock over through this hook; moveTo runs the swap and moves the lock
    // onto the path it is given.
    p.session.passInstanceLock = [&](const QString &path, const std::function<bool()> &swap) {
        return lock.moveTo(path, swap);
    };
    struct stat before, after;
    ASSERT_EQ(::stat(QFile::encodeName(live).constData(), &before), 0);
    p.prompter.clear();
    EXPECT_EQ(restoreFrom(backupFile(p.dir() + "backup")), QDialog::Accepted);
    ASSERT_EQ(::stat(QFile::encodeName(live).constData(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino); // the restored file is another file
    // After the swap the lock on the restored file is held by this process.
    EXPECT_EQ(flockHolder(live), ::getpid());
    EXPECT_TRUE(InstanceLock(live).heldElsewhere()); // a second start is still turned away
}

TEST_F(BackupRestoreTest, WhatAKilledRestoreOrBackupLeftIsResolvedAndNothingElse)
{
    // At start, before the database is opened.
    p.dm->closeAll();
    p.db.close();
    const QString live = p.session.databasePath();
    const QByteArray former = fileBytes(live);
    QTemporaryDir other;
    makeTestDatabase(other.filePath("restored.mdb"));
    sqlOnFile(other.filePath("restored.mdb"), "insert into x_khmcb(khmc) values('恢复的')");
    const QByteArray restored = fileBytes(other.filePath("restored.mdb"));
    // Bytes that are no database, for leftovers whose content must not matter.
    const QByteArray junk(512, 'j');
    struct Case {
        const char *name;
        QList<QPair<QString, QByteArray>> files; // by the suffix to the live file's name
        LeftoverResult result;
        QByteArray liveAfter;
        QStringList left;
    };
    const QStringList liveOnly{"qmrDemo.mdb"};
    const Case cases[] = {
        {"nothing left", {}, LeftoverResult::Nothing, former, liveOnly},
        {"a crashed write's own journal, SQLite's to roll back",
         {{"-journal", junk}},
         LeftoverResult::Nothing,
         former,
         {"qmrDemo.mdb", "qmrDemo.mdb-journal"}},
        {"killed reading the source",
         {{".restore.part", junk}, {".restore.part-journal", junk}},
         LeftoverResult::Removed,
         former,
         liveOnly},
        {"killed checking the copy",
         {{".restore", restored}, {".restore-journal", junk}},
         LeftoverResult::Removed,
         former,
         liveOnly},
        {"killed keeping the live file",
         {{".restore", restored}, {".before-restore.part", junk}},
         LeftoverResult::Removed,
         former,
         liveOnly},
        {"killed just before the swap",
         {{".restore", restored}, {".before-restore", former}},
         LeftoverResult::Removed,
         former,
         liveOnly},
        {"killed after the swap",
         {{"", restored}, {".before-restore", former}},
         LeftoverResult::LiveFilePutBack,
         former,
         liveOnly},
        {"killed after the swap while the restored file was written",
         {{"", restored}, {".before-restore", former}, {"-journal", junk}},
         LeftoverResult::LiveFilePutBack,
         former,
         liveOnly},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the former live file plus its own leftovers.
        writeFileBytes(live, former);
        for (const auto &[suffix, bytes] : c.files)
            writeFileBytes(live + suffix, bytes);
        EXPECT_EQ(resolveInterruptedCopies(p.session, {}), c.result);
        EXPECT_EQ(fileBytes(live), c.liveAfter);
        EXPECT_EQ(databaseFiles(), c.left);
        // The journal case expects the journal to stay, so it is removed here before the next
        // case.
        QFile::remove(live + "-journal");
    }
    // The live file kept under its second name, killed before the swap: the second name goes,
    // the file under the first stays as it is.
    writeFileBytes(live, former);
    writeFileBytes(live + ".restore", restored);
    // A hard link makes the same file the live file and the kept copy under two names.
    ASSERT_EQ(::link(QFile::encodeName(live).constData(),
                     QFile::encodeName(live + ".before-restore").constData()),
              0);
    EXPECT_EQ(resolveInterruptedCopies(p.session, {}), LeftoverResult::Removed);
    EXPECT_EQ(fileBytes(live), former);
    EXPECT_EQ(databaseFiles(), liveOnly);

    // Unfinished copies in the backup folders go; finished ones and other files stay.
    const QString data = p.dir() + "data";
    QDir().mkpath(data);
    // Only the unfinished copy under the backup name goes; notes.part stays even though it also
    // ends in .part.
    for (const char *name : {"2025010510qmrdemo.mdb.part", "2025010409qmrdemo.mdb", "notes.part"})
        writeFileBytes(data + "/" + name, name);
    EXPECT_EQ(resolveInterruptedCopies(p.session, {data, p.dir() + "backup"}),
              LeftoverResult::Removed);
    EXPECT_EQ(filesIn(data), QStringList({"2025010409qmrdemo.mdb", "notes.part"}));

    // The former file cannot take the lock (another holds it): it stays where it is, and the
    // start is told why.
    writeFileBytes(live, restored);
    writeFileBytes(live + ".before-restore", former);
    // Both locks are held, so moving own onto the former file's name cannot succeed.
    InstanceLock own(live);
    InstanceLock elsewhere(live + ".before-restore");
    ASSERT_TRUE(own.held() && elsewhere.held());
    p.session.passInstanceLock = [&](const QString &path, const std::function<bool()> &swap) {
        return own.moveTo(path, swap);
    };
    QString why;
    // The put-back fails with a reason, and neither file is touched.
    EXPECT_EQ(resolveInterruptedCopies(p.session, {}, &why), LeftoverResult::PutBackFailed);
    EXPECT_TRUE(why.startsWith("不能锁定文件 ")) << why.toStdString();
    EXPECT_EQ(fileBytes(live), restored);
    EXPECT_EQ(fileBytes(live + ".before-restore"), former);
}
