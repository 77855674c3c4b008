/*
 * Checks the two grid exports. The .xls way's file is compared byte for byte with records built by
 * the biff2bytes helpers, and the workbook way's .xlsx is read back by unzipping its first sheet
 * and parsing the cells. The fixture inserts payments into x_hkb with parameters, opens a Dataset
 * on them and binds it to a DataGrid with chosen columns. Each export takes its file names and
 * yes/no answers from the prompter's queues and records every chooser, question, message, error
 * and folder opening, so tests check those kinds in order as well as the files written.
 */
#include "platform/gridexport.h"

#include "biff2bytes.h"
#include "data/gbk.h"
#include "data/safefile.h"
#include "data/values.h"
#include "diskfaults.h"
#include "fixture.h"
#include "platform/datagrid.h"
#include "platform/exportprogress.h"
#include "platform/xlsxworkbook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>

using namespace biff2bytes;

namespace
{

// A grid column that shows field under title; hidden columns are still passed on to the exports.
GridColumn column(const QString &field, const QString &title, bool hidden = false)
{
    GridColumn c;
    c.field = field;
    c.title = title;
    c.hidden = hidden;
    return c;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives empty bytes, which then compare unequal to any expected
    // content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ASSERT in a void helper returns only from the helper; the calling test carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One cell of the workbook's sheet XML: its type attribute and its text.
struct SheetCell {
    QString type;
    QString text;
    // Lets EXPECT_EQ compare whole cell maps.
    bool operator==(const SheetCell &o) const { return type == o.type && text == o.text; }
};

// Lets gtest print a mismatching cell as type:text.
void PrintTo(const SheetCell &c, std::ostream *os)
{
    *os << c.type.toStdString() << ":" << c.text.toStdString();
}

// Undoes the _xHHHH_ escapes the format uses for control characters.
QString unescapeOoxml(QString s)
{
    // Built once. Each match stands for one UTF-16 unit, given by four hex digits.
    static const QRegularExpression esc(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QRegularExpressionMatch m;
    int from = 0;
    while ((m = esc.match(s, from)).hasMatch()) {
        // For example, _x0009_ becomes a tab.
        const QChar ch(char16_t(m.captured(1).toUInt(nullptr, 16)));
        s.replace(m.capturedStart(), m.capturedLength(), ch);
        // Resumes just past the inserted character, so that character can never be taken as the
        // start of another escape.
        from = int(m.capturedStart()) + 1;
    }
    return s;
}

// The cells of the first sheet of an .xlsx, by reference ("A1"), read with unzip.
QMap<QString, SheetCell> sheetCells(const QString &xlsx, int *lastRow = nullptr)
{
    // Needs unzip on the PATH; -p writes the sheet member to standard output.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
    // If unzip fails or times out, the output is empty or cut short and the map comes back short,
    // which fails the comparisons.
    unzip.waitForFinished(60000);
    QXmlStreamReader xml(unzip.readAllStandardOutput());
    QMap<QString, SheetCell> cells;
    QString ref;
    SheetCell cur;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // Overwritten for each row, so it ends as the r of the last row.
            if (xml.name() == QLatin1String("row") && lastRow)
                *lastRow = xml.attributes().value(QLatin1String("r")).toInt();
            if (xml.name() == QLatin1String("c")) {
                ref = xml.attributes().value(QLatin1String("r")).toString();
                // A cell with no t attribute is a number, as in the format.
                cur = {xml.attributes().value(QLatin1String("t")).toString(), QString()};
                if (cur.type.isEmpty())
                    cur.type = QStringLiteral("n");
            } else if (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")) {
                // Numbers are read from v and inline texts from t; several t parts of one cell are
                // joined.
                cur.text += unescapeOoxml(xml.readElementText());
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            // Stored on the closing tag, so the value read inside the cell belongs to it.
            cells.insert(ref, cur);
        }
    }
    // A parse error fails the test, but the cells read up to that point are still returned.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return cells;
}

// The cell type the workbook writer gives its texts.
SheetCell text(const QString &t)
{
    return {QStringLiteral("inlineStr"), t};
}
SheetCell num(const QString &v)
{
    return {QStringLiteral("n"), v};
}

// GBK bytes written out in hex.
QByteArray gbk(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// A quote, an apostrophe, a tab and a newline, all of which a text export must carry through
// unchanged.
const QString Tricky = QStringLiteral("a\"b'c\td\ne");

class GridExportTest : public ProgramTest
{
protected:
    // list is the dataset every export reads; its SQL is set later, by openList or by the test
    // itself.
    GridExportTest() : list(p.db, QStringLiteral("list")) {}

    void addPayment(qint64 iid, const QString &khmc, double hkje, const QString &djrq,
                    const QString &zy)
    {
        // A separate Dataset, so list's query and position are left alone.
        Dataset q(p.db, QStringLiteral("ins"));
        q.sql({QStringLiteral("insert into x_hkb (iid, khmc, hkje, djrq, zy) "
                              "values (:iid, :khmc, :hkje, :djrq, :zy)")});
        q.param(QStringLiteral("iid")).setInt(iid);
        q.param(QStringLiteral("khmc")).setString(khmc);
        q.param(QStringLiteral("hkje")).setFloat(hkje);
        // An empty date is stored as Null, which each format then shows in its own way.
        if (djrq.isEmpty())
            q.param(QStringLiteral("djrq")).setNull();
        else
            q.param(QStringLiteral("djrq")).setDateTime(dateTimeFromStored(djrq));
        q.param(QStringLiteral("zy")).setString(zy);
        q.exec();
    }

    // Three payments: text, Chinese, quotes/tab/newline, a date with and without time, a Null
    // date, a Null expression, a negative amount and a number beyond 16 bits.
    void fillSample()
    {
        addPayment(1, QStringLiteral("甲"), 12.5, QStringLiteral("2025-01-05 00:00:00"), Tricky);
        // The empty name and summary are stored as texts, while the amount 0 makes je2 Null for
        // this row.
        addPayment(2, QString(), 0, QStringLiteral("2025-01-05 09:30:00"), QString());
        // iid 70000 is past a 16-bit integer, and zy looks like a formula.
        addPayment(70000, QStringLiteral("中文"), -3, QString(), QStringLiteral("=1+2"));
        openList();
    }

    void openList()
    {
        // je2 is an expression column: the amount, or Null where the amount is 0.
        list.sql({QStringLiteral("select iid, khmc, hkje, djrq, zy, nullif(hkje, 0) as je2 "
                                 "from x_hkb order by iid")});
        list.open();
        grid.setDataset(&list);
    }

    void showAllColumns()
    {
        grid.setColumns({column(QStringLiteral("iid"), QStringLiteral("编号")),
                         column(QStringLiteral("khmc"), QStringLiteral("单位")),
                         column(QStringLiteral("hkje"), QStringLiteral("金额")),
                         column(QStringLiteral("djrq"), QStringLiteral("日期")),
                         column(QStringLiteral("zy"), QStringLiteral("摘要")),
                         column(QStringLiteral("je2"), QStringLiteral("非零"))});
    }

    // p.dir() is used directly as a prefix, so it ends with a separator.
    QString path(const QString &name) const { return p.dir() + name; }

    // The kinds of the prompter's records in order, such as save, message and openFolder for a
    // finished export.
    QStringList kinds() const
    {
        QStringList out;
        for (const auto &r : p.prompter.records)
            out << r.kind;
        return out;
    }

    // Every file of the program folder but the fixture's own.
    QStringList exportedFiles() const
    {
        // Hidden files are listed too, so a leftover temporary file would show up.
        QStringList files = QDir(p.dir()).entryList(QDir::Files | QDir::Hidden);
        files.removeIf([](const QString &f) {
            // These are the fixture's database and ini files.
            return f == QLatin1String("qmrDemo.mdb") || f.startsWith(QLatin1String("orvane.ini"));
        });
        return files;
    }

    Dataset list;
    DataGrid grid;
};

TEST_F(GridExportTest, XlsFileHoldsTitlesAndEveryCellKindByteForByte)
{
    fillSample();
    showAllColumns();
    p.prompter.paths.push_back(path(QStringLiteral("list"))); // typed without ".xls"
    exportDBGridEhToXls(grid, p.prompter);

    // The chooser, the finished notice, then the opening of the folder that holds the file.
    ASSERT_EQ(kinds(), (QStringList{"save", "message", "openFolder"}));
    EXPECT_EQ(p.prompter.records[0].text, QStringLiteral("Excel files (*.xls)"));
    EXPECT_EQ(p.prompter.records[1].text, QStringLiteral("数据导出完毕！"));
    EXPECT_EQ(p.prompter.records[1].caption, Prompter::appTitle());
    EXPECT_EQ(p.prompter.records[2].text, QDir(p.dir()).absolutePath());

    // The header and one date-time format, then one title label per grid column at row 0 and each
    // data row from row 1. Whole numbers that fit take an integer record, while 70000 takes a
    // number record. Dates are written as text, with the time only when it is not midnight. A Null
    // je2 becomes the number 0 and a Null date becomes empty text.
    const QByteArray expected =
        header() + format("yyyy-mm-dd hh:mm:ss") +
        // titles, one per grid column index
        label(0, 0, gbk("b1e0bac5")) + label(0, 1, gbk("b5a5cebb")) + label(0, 2, gbk("bdf0b6ee")) +
        label(0, 3, gbk("c8d5c6da")) + label(0, 4, gbk("d5aad2aa")) + label(0, 5, gbk("b7c7c1e3")) +
        // 1, 甲, 12.5, a date at midnight, quotes/tab/newline, 12.5
        integer(1, 0, 1) + label(1, 1, gbk("bcd7")) + number(1, 2, 12.5) +
        label(1, 3, "2025-01-05") + label(1, 4, Tricky.toLatin1()) + number(1, 5, 12.5) +
        // 2, empty text, 0, a date with its time, empty text, a Null number as 0
        integer(2, 0, 2) + label(2, 1, "") + number(2, 2, 0) + label(2, 3, "2025-01-05 9:30:00") +
        label(2, 4, "") + number(2, 5, 0) +
        // 70000 (beyond an INTEGER), 中文, -3, a Null date as empty text, a formula-like text, -3
        number(3, 0, 70000) + label(3, 1, gbk("d6d0cec4")) + number(3, 2, -3) + label(3, 3, "") +
        label(3, 4, "=1+2") + number(3, 5, -3) + eof();
    // Compared as spaced hex, so a mismatch shows the bytes that differ.
    EXPECT_EQ(readFile(path(QStringLiteral("list.xls"))).toHex(' '), expected.toHex(' '));
    // Only the exported file remains; nothing temporary is left beside it.
    EXPECT_EQ(exportedFiles(), QStringList{QStringLiteral("list.xls")});
}

TEST_F(GridExportTest, HiddenColumnLeavesAGapInXlsButNotInTheWorkbook)
{
    fillSample();
    // The middle column is hidden.
    grid.setColumns({column(QStringLiteral("khmc"), QStringLiteral("单位")),
                     column(QStringLiteral("hkje"), QStringLiteral("金额"), true),
                     column(QStringLiteral("zy"), QStringLiteral("摘要"))});
    // One path for each export, taken in call order.
    p.prompter.paths = {path(QStringLiteral("gap.xls")), path(QStringLiteral("gap"))};
    exportDBGridToXls(grid, p.prompter);
    exportDBGridToExcel(grid, p.prompter);

    // In .xls the hidden column keeps its index, so the cells sit in columns 0 and 2 with a gap
    // between them.
    const QByteArray expected = header() + format("yyyy-mm-dd hh:mm:ss") +
                                label(0, 0, gbk("b5a5cebb")) + label(0, 2, gbk("d5aad2aa")) +
                                label(1, 0, gbk("bcd7")) + label(1, 2, Tricky.toLatin1()) +
                                label(2, 0, "") + label(2, 2, "") + label(3, 0, gbk("d6d0cec4")) +
                                label(3, 2, "=1+2") + eof();
    EXPECT_EQ(readFile(path(QStringLiteral("gap.xls"))).toHex(' '), expected.toHex(' '));

    const QMap<QString, SheetCell> cells = sheetCells(path(QStringLiteral("gap.xlsx")));
    // In the workbook the visible columns close up to A and B, and row 3's empty texts give no
    // cells.
    const QMap<QString, SheetCell> want = {{"A1", text("单位")}, {"B1", text("摘要")},
                                           {"A2", text("甲")},   {"B2", text(Tricky)},
                                           {"A4", text("中文")}, {"B4", text("=1+2")}};
    EXPECT_EQ(cells, want); // empty texts leave empty cells
}

TEST_F(GridExportTest, WorkbookPlacesCellsFromRowOneColumnOne)
{
    fillSample();
    showAllColumns();
    p.prompter.paths.push_back(path(QStringLiteral("book")));
    exportDBGridToExcel(grid, p.prompter);

    ASSERT_EQ(kinds(), (QStringList{"save", "message", "openFolder"}));
    // This way's chooser filter text differs from the .xls way's.
    EXPECT_EQ(p.prompter.records[0].text, QStringLiteral("Excel文件(*.xls)"));
    EXPECT_EQ(p.prompter.records[1].text, QStringLiteral("数据导出完毕！"));
    // Here openFolder gets the file's path, where the .xls way passed the folder.
    EXPECT_EQ(p.prompter.records[2].text, path(QStringLiteral("book.xlsx")));
    int lastRow = 0;
    const QMap<QString, SheetCell> cells = sheetCells(path(QStringLiteral("book.xlsx")), &lastRow);
    // The title row plus three data rows.
    EXPECT_EQ(lastRow, 4);
    // Dates become serial day numbers: 9:30 adds 9.5 / 24 = 0.3958… of a day to the date's 45662.
    // Empty or Null values, such as row 3's texts and je2 and row 4's date, leave no cell.
    const QMap<QString, SheetCell> want = {
        {"A1", text("编号")}, {"B1", text("单位")}, {"C1", text("金额")},
        {"D1", text("日期")}, {"E1", text("摘要")}, {"F1", text("非零")},
        {"A2", num("1")},     {"B2", text("甲")},   {"C2", num("12.5")},
        {"D2", num("45662")}, {"E2", text(Tricky)}, {"F2", num("12.5")},
        {"A3", num("2")},     {"C3", num("0")},     {"D3", num("45662.39583333334")},
        {"A4", num("70000")}, {"B4", text("中文")}, {"C4", num("-3")},
        {"E4", text("=1+2")}, {"F4", num("-3")}};
    EXPECT_EQ(cells, want);
}

TEST_F(GridExportTest, SerialNumbersAreLeftOutAndNullsTakeTheirColumnsEmptyValue)
{
    // Row 1: a date text with a quantity, a price and an amount.
    p.sql(QStringLiteral(
        "insert into x_cwmxb (strdrq, sl, dj, je) values ('2025-01-05', 2, 1.5, 3)"));
    // Row 2: a subtotal text in the date column, with the quantity and price left Null.
    p.sql(QStringLiteral("insert into x_cwmxb (strdrq, je) values ('小计', 3)"));
    // n is an expression that is Null where iid is 2; nix is Null in every row.
    list.sql({QStringLiteral("select strdrq, sl, dj, je, nullif(iid, 2) as n, null as nix "
                             "from x_cwmxb order by iid")});
    list.open();
    grid.setDataset(&list);
    // Neither way exports the serial number column.
    grid.setSerialColumn(true);
    // dj is hidden.
    grid.setColumns({column(QStringLiteral("strdrq"), QStringLiteral("日期")),
                     column(QStringLiteral("sl"), QStringLiteral("数量")),
                     column(QStringLiteral("dj"), QStringLiteral("单价"), true),
                     column(QStringLiteral("je"), QStringLiteral("金额")),
                     column(QStringLiteral("n"), QStringLiteral("n")),
                     column(QStringLiteral("nix"), QStringLiteral("无"))});
    // Taken by the two exports in order.
    p.prompter.paths = {path(QStringLiteral("s.xls")), path(QStringLiteral("s.xlsx"))};

    // The .xls way leaves the list on its first row; the workbook way where it was.
    list.setRecNo(1);
    exportDBGridEhToXls(grid, p.prompter);
    EXPECT_EQ(list.recNo(), 0);
    list.setRecNo(1);
    exportDBGridToExcel(grid, p.prompter);
    EXPECT_EQ(list.recNo(), 1);

    // Null: 0 in a number column (declared, or an expression by its other values), empty text
    // in a column of texts or of nothing but Nulls.
    const QByteArray expected =
        header() + format("yyyy-mm-dd hh:mm:ss") + label(0, 0, gbk("c8d5c6da")) +
        label(0, 1, gbk("cafdc1bf")) + label(0, 3, gbk("bdf0b6ee")) + label(0, 4, "n") +
        label(0, 5, gbk("cede")) + label(1, 0, "2025-01-05") + number(1, 1, 2) + number(1, 3, 3) +
        integer(1, 4, 1) + label(1, 5, "") + label(2, 0, gbk("d0a1bcc6")) + number(2, 1, 0) +
        number(2, 3, 3) + integer(2, 4, 0) + label(2, 5, "") + eof();
    EXPECT_EQ(readFile(path(QStringLiteral("s.xls"))).toHex(' '), expected.toHex(' '));

    // The workbook skips dj and the serials, and Nulls give no cell, so B3 and D3 are absent and
    // column E has only its title.
    const QMap<QString, SheetCell> want = {
        {"A1", text("日期")}, {"B1", text("数量")},       {"C1", text("金额")}, {"D1", text("n")},
        {"E1", text("无")},   {"A2", text("2025-01-05")}, {"B2", num("2")},     {"C2", num("3")},
        {"D2", num("1")},     {"A3", text("小计")},       {"C3", num("3")}};
    EXPECT_EQ(sheetCells(path(QStringLiteral("s.xlsx"))), want);
}

// The sheets a spreadsheet program reads from files, as CSV lines (UTF-8), through LibreOffice
// without a window, by file name. Empty when LibreOffice failed (the reason in *why).
QMap<QString, QStringList> readBackWithLibreOffice(const QStringList &files, const QString &work,
                                                   QString *why)
{
    // A profile of its own, so that runs side by side do not share LibreOffice's lock.
    QProcess lo;
    // Converts every file in one run into work's csv folder, using a profile folder inside work.
    lo.start(QStandardPaths::findExecutable(QStringLiteral("soffice")),
             QStringList{QStringLiteral("-env:UserInstallation=") +
                             QUrl::fromLocalFile(work + QStringLiteral("lo-profile")).toString(),
                         QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                         QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                         QStringLiteral("--outdir"), work + QStringLiteral("csv")} +
                 files);
    // Waits three minutes at most. A failed or timed-out run gives an empty map, with standard
    // error in *why.
    if (!lo.waitForFinished(180000) || lo.exitCode() != 0) {
        *why = QStringLiteral("libreoffice failed: ") +
               QString::fromLocal8Bit(lo.readAllStandardError());
        return {};
    }
    QMap<QString, QStringList> sheets;
    for (const QString &file : files) {
        // The CSV takes the file's name without its last extension, so the files passed must
        // differ in that part.
        QFile csv(work + QStringLiteral("csv/") + QFileInfo(file).completeBaseName() +
                  QStringLiteral(".csv"));
        if (csv.open(QIODevice::ReadOnly))
            sheets.insert(
                QFileInfo(file).fileName(),
                QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
        else
            *why += QStringLiteral("no CSV for ") + file + QLatin1Char(' ');
    }
    return sheets;
}

// Both files, read back by another spreadsheet program, show the Chinese texts as written.
TEST_F(GridExportTest, LibreOfficeReadsBothFilesWithTheirChineseTexts)
{
    // Skipped rather than failed where soffice cannot be found.
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "libreoffice is not installed: the read-back of exported files is not "
                        "checked (scripts/setup --tests installs it)";
    // A long Chinese name, which the .xls way writes as GBK bytes.
    addPayment(1, QStringLiteral("华北视康光学科技股份有限公司"), 12.5,
               QStringLiteral("2025-01-05 00:00:00"), QStringLiteral("货款"));
    addPayment(2, QStringLiteral("甲"), -3, QStringLiteral("2025-01-06 00:00:00"), QString());
    openList();
    grid.setColumns({column(QStringLiteral("khmc"), QStringLiteral("单位名称")),
                     column(QStringLiteral("hkje"), QStringLiteral("金额")),
                     column(QStringLiteral("djrq"), QStringLiteral("日期")),
                     column(QStringLiteral("zy"), QStringLiteral("摘要"))});
    p.prompter.paths = {path(QStringLiteral("list.xls")), path(QStringLiteral("book.xlsx"))};
    exportDBGridEhToXls(grid, p.prompter);
    exportDBGridToExcel(grid, p.prompter);

    // Dates come back as the .xls text, and an empty summary leaves an empty last field.
    const QStringList want = {QStringLiteral("单位名称,金额,日期,摘要"),
                              QStringLiteral("华北视康光学科技股份有限公司,12.5,2025-01-05,货款"),
                              QStringLiteral("甲,-3,2025-01-06,")};
    QString why;
    const QMap<QString, QStringList> sheets = readBackWithLibreOffice(
        {path(QStringLiteral("list.xls")), path(QStringLiteral("book.xlsx"))}, p.dir(), &why);
    // why holds LibreOffice's error when the map came back empty.
    EXPECT_EQ(sheets.value(QStringLiteral("list.xls")), want) << why.toStdString();
    // The workbook keeps dates as dates: LibreOffice shows them in its own date format.
    const QStringList book = sheets.value(QStringLiteral("book.xlsx"));
    ASSERT_EQ(book.size(), 3) << why.toStdString();
    // Only name and amount are compared for the workbook, because its dates come back in
    // LibreOffice's date format.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(book[r].section(QLatin1Char(','), 0, 1), want[r].section(QLatin1Char(','), 0, 1));
    // Everything from the fourth field on, which is the summary.
    EXPECT_EQ(book[1].section(QLatin1Char(','), 3), QStringLiteral("货款"));
}

using Export = void (*)(DataGrid &, Prompter &);

// The format of a written file, by its first bytes.
QString formatOf(const QByteArray &bytes)
{
    if (bytes.startsWith(QByteArray::fromHex("0900040005001000")))
        return QStringLiteral("xls");
    // An .xlsx is a zip package, which starts with the zip local-file signature.
    if (bytes.startsWith("PK\x03\x04"))
        return QStringLiteral("xlsx");
    // This also covers empty bytes, which is what a file that was never written reads as.
    return QStringLiteral("other");
}

// The typed name's own extension decides the format, in either way; any other name gets the
// way's extension. Both ways end with the same notice.
TEST_F(GridExportTest, TypedExtensionDecidesTheFormatAndOtherNamesGetTheWaysOwn)
{
    fillSample();
    showAllColumns();
    // The way that runs, the name typed, the file expected and its format.
    const struct {
        Export way;
        const char *typed;
        const char *saved;
        const char *format;
    } cases[] = {
        {exportDBGridEhToXls, "a", "a.xls", "xls"},
        {exportDBGridEhToXls, "stock.xlsx", "stock.xlsx", "xlsx"},
        {exportDBGridEhToXls, "b.XLSX", "b.XLSX", "xlsx"},
        {exportDBGridEhToXls, "c.Xls", "c.Xls", "xls"},
        {exportDBGridEhToXls, "d.csv", "d.csv.xls", "xls"},
        {exportDBGridToExcel, "e", "e.xlsx", "xlsx"},
        {exportDBGridToExcel, "f.xls", "f.xls", "xls"},
        {exportDBGridToExcel, "g.XLS", "g.XLS", "xls"},
        {exportDBGridToExcel, "h.xlsx.bak", "h.xlsx.bak.xlsx", "xlsx"},
    };
    // The extension check ignores case and looks only at the last suffix. So d.csv gets .xls added
    // and h.xlsx.bak gets .xlsx added, while stock.xlsx from the .xls way becomes a workbook.
    for (const auto &c : cases) {
        // Clears the records, so each case sees only its own notice.
        p.prompter.clear();
        p.prompter.paths = {path(QString::fromLatin1(c.typed))};
        c.way(grid, p.prompter);
        EXPECT_EQ(p.prompter.messages(), QStringList{QStringLiteral("数据导出完毕！")}) << c.typed;
        EXPECT_EQ(formatOf(readFile(path(QString::fromLatin1(c.saved)))), c.format) << c.typed;
    }
    QStringList saved;
    for (const auto &c : cases)
        saved << QString::fromLatin1(c.saved);
    saved.sort();
    // Nothing else was written; entryList returns names sorted, as saved is.
    EXPECT_EQ(exportedFiles(), saved);
    // Read back as a workbook, whichever way wrote it.
    EXPECT_EQ(sheetCells(path(QStringLiteral("stock.xlsx"))).value("B2"), text("甲"));
}

TEST_F(GridExportTest, AnExistingWorkbookIsReplacedOnlyOnYes)
{
    fillSample();
    showAllColumns();
    // An old.xlsx holding three bytes that are not a workbook.
    writeFile(path(QStringLiteral("old.xlsx")), "old");
    p.prompter.paths = {path(QStringLiteral("old")), path(QStringLiteral("old"))};
    // No to the first replace question, yes to the second.
    p.prompter.answers = {false, true};
    exportDBGridToExcel(grid, p.prompter); // No: untouched
    EXPECT_EQ(readFile(path(QStringLiteral("old.xlsx"))), QByteArray("old"));
    exportDBGridToExcel(grid, p.prompter); // Yes: replaced
    EXPECT_EQ(p.prompter.questions(), QStringList(2, QStringLiteral("该文件已经存在，要覆盖吗？")));
    EXPECT_EQ(sheetCells(path(QStringLiteral("old.xlsx"))).value("B2"), text("甲"));
    // The first run stops after its question; the second goes on to write and finish.
    EXPECT_EQ(kinds(),
              (QStringList{"save", "question", "save", "question", "message", "openFolder"}));
}

// Texts beyond a format's cell limit are cut, and the notice says how many cells were.
TEST_F(GridExportTest, NoticeCountsTheTextsTheFormatHadToCut)
{
    const QString long128 = QString(128, QChar(0x4E2D)); // 256 GBK bytes
    const QString long127 = QString(127, QChar(0x4E2D)); // 254: fits
    // One character over the workbook's cell limit.
    const QString huge = QString(XlsxWorkbook::MaxTextLength + 1, QLatin1Char('x'));
    // Row 1 gives two 256-byte texts, each over the .xls limit. Row 2's 254-byte name fits but
    // huge does not. That makes 3 cut cells in .xls, and in .xlsx only huge is over, for 1.
    addPayment(1, long128, 1, QString(), long128);
    addPayment(2, long127, 2, QString(), huge);
    openList();
    showAllColumns();
    p.prompter.paths = {path(QStringLiteral("cut.xls")), path(QStringLiteral("cut.xlsx"))};
    exportDBGridEhToXls(grid, p.prompter);
    exportDBGridToExcel(grid, p.prompter);
    EXPECT_EQ(p.prompter.messages(),
              (QStringList{"数据导出完毕！有 3 个单元格的文字超过 .xls 的长度限制，已截断；"
                           "要保留全文请导出为 .xlsx 文件。",
                           "数据导出完毕！有 1 个单元格的文字超过 .xlsx 的长度限制，已截断。"}));
    // The cut text ends on a whole character.
    EXPECT_TRUE(readFile(path(QStringLiteral("cut.xls")))
                    .contains(label(1, 1, toGbk(long127)) + number(1, 2, 1)));
}

TEST_F(GridExportTest, EmptyOrClosedListAndCancelledChooserDoNothing)
{
    showAllColumns();
    exportDBGridEhToXls(grid, p.prompter); // no dataset
    grid.setDataset(&list);
    exportDBGridEhToXls(grid, p.prompter); // closed
    openList();
    // An open list with no rows.
    ASSERT_EQ(list.recordCount(), 0);
    exportDBGridEhToXls(grid, p.prompter);
    exportDBGridToExcel(grid, p.prompter);
    // None of these three list states reaches a chooser or a notice.
    EXPECT_TRUE(p.prompter.records.empty());

    fillSample();
    exportDBGridEhToXls(grid, p.prompter); // the chooser is cancelled
    exportDBGridToExcel(grid, p.prompter);
    // Both ways asked for a file and then stopped, writing nothing.
    EXPECT_EQ(kinds(), (QStringList{"save", "save"}));
    EXPECT_TRUE(exportedFiles().isEmpty());
}

// A full disk, a read-only folder and a folder that does not exist: the export says so in
// Chinese, with what to do, never that it finished; the old file keeps its bytes and nothing is
// left beside it.
TEST_F(GridExportTest, FailedWriteIsReportedInChineseAndLeavesTheOldFile)
{
    // 3000 rows, built with a recursive CTE, so the export writes a sizeable file.
    p.sql(QStringLiteral("with recursive n(x) as (select 1 union all select x + 1 from n "
                         "where x < 3000) insert into x_hkb (khmc, hkje, zy) "
                         "select '客户' || x, x * 1.5, '摘要' from n"));
    openList();
    showAllColumns();
    // Helpers that give a folder on a filled disk and a folder that can be made read-only.
    FullDisk disk(path(QStringLiteral("full")));
    ReadOnlyFolder locked(path(QStringLiteral("locked")));
    const struct {
        Export way;
        const char *name;
    } ways[] = {{exportDBGridEhToXls, "old.xls"},
                {exportDBGridToExcel, "old.xlsx"},
                {exportDBGridEhToXls, "old.xlsx"},
                {exportDBGridToExcel, "old.xls"}};
    // An old file of each name goes into both folders before they are filled or locked, so the
    // test can see it was kept.
    for (const auto &way : ways) {
        writeFile(disk.folder() + "/" + way.name, "old");
        writeFile(locked.folder() + "/" + way.name, "old");
    }
    locked.lock();
    disk.fill();
    const QString oldKept = QStringLiteral("\n原来的同名文件没有改变。");
    for (const auto &way : ways) {
        p.prompter.clear();
        const QString name = QString::fromLatin1(way.name);
        // One path per run: a missing folder, the full disk, then the locked folder.
        p.prompter.paths = {path(QStringLiteral("nofolder/") + name), disk.folder() + "/" + name,
                            locked.folder() + "/" + name};
        // Yes to any replace question, so each failure comes from the write itself.
        p.prompter.answers = {true, true}; // replace the old workbook
        way.way(grid, p.prompter);
        way.way(grid, p.prompter);
        // The locked folder is used only when the helper reports it available.
        if (locked.available())
            way.way(grid, p.prompter);
        const QStringList errors = p.prompter.errors();
        // Three errors, or two without the locked folder: every run failed.
        ASSERT_EQ(errors.size(), locked.available() ? 3 : 2) << way.name;
        const QString failed = QStringLiteral("数据导出失败，文件没有保存：\n");
        EXPECT_EQ(errors[0], failed + path(QStringLiteral("nofolder/")) + name +
                                 QStringLiteral("\n文件夹不存在。请选择一个存在的文件夹后再试。"));
        // The full-disk message names the path, then the system fault text, then says the old file
        // is unchanged.
        EXPECT_TRUE(errors[1].startsWith(failed + disk.folder() + "/" + name + "\n"))
            << errors[1].toStdString();
        EXPECT_TRUE(errors[1].contains(fileFaultText(disk.expectedErrno())))
            << errors[1].toStdString();
        EXPECT_TRUE(errors[1].endsWith(oldKept)) << errors[1].toStdString();
        if (locked.available()) {
            EXPECT_EQ(errors[2], failed + locked.folder() + "/" + name + "\n" +
                                     fileFaultText(locked.expectedErrno()) + oldKept);
        }
        // There is never a finished notice or a folder opening.
        EXPECT_TRUE(p.prompter.messages().isEmpty());
        EXPECT_FALSE(kinds().contains(QStringLiteral("openFolder")));
    }
    // Only the two old files remain, still holding their bytes; the .filler file is set aside.
    for (const QString &folder : {disk.folder(), locked.folder()}) {
        QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(QStringLiteral(".filler"));
        EXPECT_EQ(files, (QStringList{"old.xls", "old.xlsx"})) << folder.toStdString();
        for (const QString &f : files)
            EXPECT_EQ(readFile(folder + "/" + f), QByteArray("old"));
    }
    // The export does not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("nofolder"))));
}

TEST_F(GridExportTest, ShowsProgressAndCannotBeStartedAgainWhileRunning)
{
    fillSample();
    showAllColumns();
    // A zero delay makes the progress dialog appear at once.
    ExportProgress::setShowDelay(0);
    bool running = false;
    bool progressShown = false;
    // A zero timer fires while the export is processing events, which is in the middle of the run.
    QTimer::singleShot(0, [&] {
        running = gridExportRunning();
        for (QWidget *w : QApplication::topLevelWidgets())
            progressShown |= qobject_cast<QProgressDialog *>(w) && w->isVisible();
        // Nested calls during a run return without prompting, so they use up no path.
        exportDBGridEhToXls(grid, p.prompter); // both ignored while one runs
        exportDBGridToExcel(grid, p.prompter);
    });
    p.prompter.paths = {path(QStringLiteral("one.xls")), path(QStringLiteral("two.xls"))};
    exportDBGridEhToXls(grid, p.prompter);
    // Puts the delay back for later tests.
    ExportProgress::setShowDelay(400);
    EXPECT_TRUE(running);
    EXPECT_TRUE(progressShown);
    EXPECT_FALSE(gridExportRunning());
    // Only one run's records were made.
    EXPECT_EQ(kinds(), (QStringList{"save", "message", "openFolder"}));
    // two.xls was never taken from the queue.
    EXPECT_EQ(exportedFiles(), QStringList{QStringLiteral("one.xls")});
}

TEST_F(GridExportTest, ListQueriedAgainDuringTheExportFailsIt)
{
    fillSample();
    showAllColumns();
    for (Export run : {Export(exportDBGridEhToXls), Export(exportDBGridToExcel)}) {
        p.prompter.clear();
        // Only an .xls path is queued; the workbook way also keeps the typed .xls.
        p.prompter.paths = {path(QStringLiteral("moving.xls"))};
        // Refreshes the list from inside the export's event processing.
        QTimer::singleShot(0, [&] { list.refresh(); });
        run(grid, p.prompter);
        ASSERT_EQ(p.prompter.errors().size(), 1);
        // The error ends with the list-changed reason, and no file, not even a partial one, is
        // left.
        EXPECT_TRUE(p.prompter.errors()[0].endsWith(QStringLiteral("列表在导出过程中已改变")));
        EXPECT_TRUE(exportedFiles().isEmpty());
    }
}

TEST_F(GridExportTest, HundredThousandRowsExportUpToTheSheetLimit)
{
    p.sql(QStringLiteral(
        "with recursive n(x) as (select 1 union all select x + 1 from n where x < 100000) "
        "insert into x_hkb (zddh, khmc, hkje, djrq, czy, zy, bz) select 'HK250105001' || x, "
        "'客户名称' || (x % 700), x * 1.25, '2025-01-05 00:00:00', '005', '货款收入', '应收款' "
        "from n"));
    list.sql({QStringLiteral("select * from x_hkb order by iid")});
    list.open();
    grid.setDataset(&list);
    // With no columns set, the exports take every field of the list, as lastCell assumes.
    grid.setColumns({});
    ASSERT_EQ(list.recordCount(), 100000);

    // No to the size question: nothing happens.
    exportDBGridEhToXls(grid, p.prompter);
    EXPECT_EQ(kinds(), QStringList{"question"});
    EXPECT_EQ(p.prompter.questions().value(0),
              QStringLiteral("需要导出的数据过大，Excel最大只能容纳65536行,是否还要继续？"));

    p.prompter.clear();
    // Yes to each way's size question.
    p.prompter.answers = {true, true};
    p.prompter.paths = {path(QStringLiteral("big.xls")), path(QStringLiteral("big.xlsx"))};
    // How long these take is measured in bench/ (the stock report's export).
    exportDBGridEhToXls(grid, p.prompter);
    exportDBGridToExcel(grid, p.prompter);
    // Both ways still succeed past the limit.
    EXPECT_TRUE(p.prompter.errors().isEmpty());

    // The .xls file ends with the last cell of sheet row 65535 (data row 65535), then EOF.
    const QByteArray xls = readFile(path(QStringLiteral("big.xls")));
    const int columns = int(list.fieldNames().size());
    const QByteArray lastCell = label(65535, columns - 1, "\xd3\xa6\xca\xd5\xbf\xee"); // 应收款
    // The last label comes just before the end record, which takes the last 4 bytes.
    EXPECT_EQ(xls.right(lastCell.size() + 4), lastCell + eof());

    int lastRow = 0;
    const QMap<QString, SheetCell> cells = sheetCells(path(QStringLiteral("big.xlsx")), &lastRow);
    // The workbook stops at the same 65536 rows.
    EXPECT_EQ(lastRow, 65536);
    // Sheet row 65536 is data row 65535, whose column B value ends in 65535.
    EXPECT_EQ(cells.value(QStringLiteral("B65536")),
              text(QStringLiteral("HK250105001%1").arg(65535)));
}

} // namespace
