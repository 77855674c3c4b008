#include "app/logindialog.h"
#include "app/mainwindow.h"
#include "data/safefile.h"
#include "diskfaults.h"
#include "fixture.h"

#include <QFile>

namespace
{

// The settings file lies on a disk that is full by the time the operator logs in: the login
// does not go on, the operator is told why in Chinese, the file keeps every setting, and the
// save at the end reports the same instead of emptying it.
TEST(SettingsFile, LoginAndEndOnAFullDiskKeepEverySetting)
{
    TestProgram p;
    FullDisk disk(p.dir() + "full");
    const QString ini = disk.folder() + "/orvane.ini";
    auto settings = std::make_unique<Settings>(ini);
    settings->companyName = QStringLiteral("康达医药");
    settings->saveSettings();
    const QByteArray before = fileBytes(ini);
    ASSERT_TRUE(before.contains("str_gsmc=康达医药"));
    p.session.settings = settings.get();
    settings->companyName = QStringLiteral("改过的名称");
    disk.fill();

    {
        LoginDialog login(p.session);
        MainWindow main(p.session, login);
        p.answerLoginAs005();
        EXPECT_FALSE(main.onShow());
    }
    const QString said =
        QStringLiteral("设置文件 %1 没有保存，文件里原来的设置没有改变。").arg(ini) +
        fileFaultText(disk.expectedErrno());
    EXPECT_EQ(p.prompter.errors(), QStringList{said});
    EXPECT_TRUE(p.prompter.messages().isEmpty());
    EXPECT_EQ(fileBytes(ini), before);

    QStringList atEnd;
    settings->whenFinalSaveFails = [&](const QString &text) { atEnd << text; };
    settings.reset();
    p.session.settings = p.settings.get();
    EXPECT_EQ(atEnd, QStringList{said});
    EXPECT_EQ(fileBytes(ini), before);

    // Room again: the next save writes the change.
    disk.free();
    Settings again(ini);
    again.companyName = QStringLiteral("改过的名称");
    again.saveSettings();
    EXPECT_TRUE(fileBytes(ini).contains("str_gsmc=改过的名称"));
}

} // namespace
