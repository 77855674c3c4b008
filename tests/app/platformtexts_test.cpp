// The platform's own dialogs speak Chinese, as the program's texts do.
#include "app/application.h"
#include "platform/calendardialog.h"
#include "platform/filechooser.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Strips the "(&Y)" and "(&N)" accelerator suffixes so a button's label compares against its bare
// Chinese word; other text passes through unchanged.
QString shownText(QString text)
{
    return text.remove(QStringLiteral("(&Y)")).remove(QStringLiteral("(&N)"));
}

} // namespace

TEST(PlatformTexts, StandardButtonsAndFileDialogReadChinese)
{
    // Installed before any widget is made, so the message box, file dialog and print dialog below
    // are all built with the translations in place.
    ASSERT_TRUE(installQtTranslations(*qApp));
    EXPECT_TRUE(installQtTranslations(*qApp)); // a second call changes nothing

    QMessageBox box;
    const std::pair<QMessageBox::StandardButton, const char *> buttons[] = {
        {QMessageBox::Ok, "确定"},
        {QMessageBox::Yes, "是"},
        {QMessageBox::No, "否"},
        {QMessageBox::Cancel, "取消"},
        {QMessageBox::Save, "保存"}};
    for (auto [button, text] : buttons) {
        // Each pass replaces the box's button set with just that one button, so button(button)
        // returns it and not a null pointer.
        box.setStandardButtons(button);
        EXPECT_EQ(shownText(box.button(button)->text()), QString::fromUtf8(text)) << text;
    }

    QFileDialog chooser;
    // Only Qt's own widget dialog has child widgets such as the look-in label and the button box
    // to find; a native dialog would have none.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(chooser.findChild<QLabel *>("lookInLabel")->text(), "查找范围：");
    const QDialogButtonBox *box2 = chooser.findChild<QDialogButtonBox *>();
    ASSERT_TRUE(box2);
    EXPECT_EQ(box2->button(QDialogButtonBox::Cancel)->text(), "取消");
    // Only a prefix is checked, since the save button's label may carry more than the bare word.
    EXPECT_TRUE(box2->button(QDialogButtonBox::Save)->text().startsWith("保存"));

    QPrinter printer;
    QPrintDialog print(&printer);
    EXPECT_EQ(print.windowTitle(), "打印");
}

TEST(PlatformTexts, CalendarHasChineseDayNamesFromSunday)
{
    CalendarDialog f(QDate(2026, 12, 12));
    auto *calendar = f.findChild<QCalendarWidget *>("Calendar");
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Sunday);
    // Row 0 of the calendar's table model holds the weekday header and the day rows follow it,
    // which is why the 12th is looked for at row 2.
    const QAbstractItemModel *days = calendar->findChild<QTableView *>()->model();
    QStringList header;
    for (int c = 0; c < 7; ++c)
        header << days->data(days->index(0, c)).toString();
    EXPECT_EQ(header, QStringList({"日", "一", "二", "三", "四", "五", "六"}));
    // 12 December 2026 is a Saturday: last column of its week's row.
    EXPECT_EQ(days->data(days->index(2, 6)).toString(), "12");
    // The figures beside the calendar stay plain numbers.
    EXPECT_EQ(f.findChild<QLabel *>("nf")->text(), "2026");
    EXPECT_EQ(f.findChild<QLabel *>("yf")->text(), "12");
}

// Sizes, types and dates of the file list are written in Chinese in every chooser, while the
// program's own locale stays as it was.
TEST(PlatformTexts, FileChooserDetailsReadChinese)
{
    ASSERT_TRUE(installQtTranslations(*qApp));
    // Captured here so the end of the test can show that dressing the chooser leaves the program's
    // default locale as it was.
    const QLocale before;
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("备份");
    QFile pdf(dir.filePath("a.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    // 2560 bytes is 2560 / 1024 = 2.5 KB, the size column's expected text; the 5-byte file below
    // stays under a kilobyte and is shown in bytes.
    pdf.write(QByteArray(2560, 'x'));
    pdf.close();
    QFile small(dir.filePath("readme"));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    small.write("12345");
    small.close();

    QFileDialog chooser(nullptr, {}, dir.path());
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.show(); // dressed as it shows, wherever it was made
    ASSERT_TRUE(chooser.proxyModel());
    auto *files = qobject_cast<QFileSystemModel *>(chooser.proxyModel()->sourceModel());
    ASSERT_TRUE(files);
    // Looks the file up in the file system model and maps that index through the chooser's proxy,
    // so the text read is what the list view displays.
    auto shown = [&](const QString &name, int column) {
        const QModelIndex source = files->index(dir.filePath(name), column);
        return chooser.proxyModel()->mapFromSource(source).data().toString();
    };
    // QFileSystemModel fills in file details asynchronously; QTRY_VERIFY keeps the event loop
    // running until the size appears or its default timeout passes.
    QTRY_VERIFY(!shown("a.pdf", 1).isEmpty());
    EXPECT_EQ(shown("a.pdf", 1), "2.5 KB");
    EXPECT_EQ(shown("readme", 1), "5 字节");
    EXPECT_EQ(shown("a.pdf", 2), "PDF 文件");
    EXPECT_EQ(shown("readme", 2), "文件");
    EXPECT_EQ(shown("备份", 2), "文件夹");
    const QDateTime modified = QFileInfo(dir.filePath("a.pdf")).lastModified();
    // The expected date is built with a Chinese locale rather than the default one, so it matches
    // whatever locale the test runs under.
    EXPECT_EQ(shown("a.pdf", 3),
              QLocale(QLocale::Chinese, QLocale::China).toString(modified, QLocale::ShortFormat));
    EXPECT_EQ(QLocale(), before);
}
