#include "data/safefile.h"

#include "diskfaults.h"
#include "fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace
{

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

QFileDevice::Permissions ownerOnly()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
           QFileDevice::WriteUser;
}

} // namespace

// A new file and a replaced one hold exactly the bytes written, more than one buffer's worth,
// readable by their owner only, with nothing left beside them.
TEST(SafeFile, ReplacesTheFileWholeAndOwnerOnly)
{
    QTemporaryDir tmp;
    const QString fresh = tmp.filePath("fresh.xls");
    const QString old = tmp.filePath("old.ini");
    writeFileBytes(old, "old");
    QFile::setPermissions(old, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ReadOther);
    QByteArray big(200 * 1024, 'x');
    big[0] = 'a';
    big[big.size() - 1] = 'z';

    QString error;
    EXPECT_TRUE(writeFileSafely(fresh, "new", &error)) << error.toStdString();
    EXPECT_TRUE(writeFileSafely(old, big, &error)) << error.toStdString();
    EXPECT_EQ(fileBytes(fresh), QByteArray("new"));
    EXPECT_EQ(fileBytes(old), big);
    EXPECT_EQ(QFileInfo(fresh).permissions(), ownerOnly());
    EXPECT_EQ(QFileInfo(old).permissions(), ownerOnly());
    EXPECT_EQ(filesIn(tmp.path()), (QStringList{"fresh.xls", "old.ini"}));

    // Not committed: nothing changes.
    {
        SafeFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dropped");
    }
    EXPECT_EQ(fileBytes(old), big);
    EXPECT_EQ(filesIn(tmp.path()), (QStringList{"fresh.xls", "old.ini"}));
}

// Whatever fails, the old file keeps its bytes, no temporary file is left and the reason is
// the operator's, in Chinese.
TEST(SafeFile, AFailedWriteLeavesTheOldFileAndSaysWhyInChinese)
{
    QTemporaryDir tmp;
    const QByteArray old = "[Judge]\r\nstr_gsmc=康达医药\r\n";
    const QByteArray larger(100 * 1024, 'n');

    {
        FullDisk disk(tmp.filePath("full"));
        const QString target = disk.folder() + "/orvane.ini";
        writeFileBytes(target, old);
        disk.fill();
        // A few bytes, as the settings are: the write that fails is the one at the close.
        for (const QByteArray &bytes : {QByteArray("[Judge]\r\n"), larger}) {
            QString error;
            EXPECT_FALSE(writeFileSafely(target, bytes, &error));
            EXPECT_EQ(error, fileFaultText(disk.expectedErrno()));
            EXPECT_EQ(fileBytes(target), old);
            EXPECT_EQ(filesIn(disk.folder()).filter(".orvane"), QStringList());
        }
    }

    const QString missing = tmp.filePath("no/such/folder/x.xls");
    QString error;
    EXPECT_FALSE(writeFileSafely(missing, "x", &error));
    EXPECT_EQ(error, QStringLiteral("文件夹不存在。请选择一个存在的文件夹后再试。"));

    ReadOnlyFolder locked(tmp.filePath("locked"));
    const QString target = locked.folder() + "/list.xls";
    writeFileBytes(target, old);
    locked.lock();
    if (!locked.available())
        GTEST_SKIP() << "permissions do not hold for this user and no read-only mount is "
                        "possible";
    EXPECT_FALSE(writeFileSafely(target, larger, &error));
    EXPECT_EQ(error, fileFaultText(locked.expectedErrno()));
    EXPECT_TRUE(error.startsWith(
        locked.expectedErrno() == EROFS ? "磁盘是只读的" : "没有写入这个文件或文件夹的权限"));
    EXPECT_EQ(fileBytes(target), old);
    EXPECT_EQ(filesIn(locked.folder()), QStringList{"list.xls"});
}
