/*
 * Checks that Biff2Writer writes its fixed header as soon as it is built on an open QIODevice,
 * then one record per write call, comparing the bytes with the biff2bytes record builders. The
 * attribute setters affect only cells written after them. Text goes out in GBK, cut to whole
 * characters. ok() turns false on a cell outside the sheet or a failed device write.
 */
#include "domain/biff2writer.h"

#include <QBuffer>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/biff2bytes.h"

using namespace biff2bytes;

namespace
{
// BOF 8, code page 6, format count 6, the 21 FORMAT records 367.
constexpr int HeaderBytes = 387;
} // namespace

TEST(Biff2Writer, EmptyWorkbookIsTheFixedHeaderAndEof)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    Biff2Writer w(buf);
    w.close();
    EXPECT_TRUE(w.ok());
    const QByteArray got = buf.data();
    // The header's 387 bytes plus 4 for the end record, which is all close() adds to an empty
    // workbook.
    EXPECT_EQ(got.size(), 391);
    // BOF, then the code page record: 936 (GBK) for every text of the file.
    EXPECT_EQ(got.left(14), QByteArray::fromHex("0900040005001000 42000200a803"));
    EXPECT_EQ(got, header() + eof());
}

TEST(Biff2Writer, CellRecordsCarryRowColumnAttributesAndValue)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    Biff2Writer w(buf);
    w.writeFormat("yyyy-mm-dd hh:mm:ss");
    w.writeLabel(0, 0, QString());
    w.writeLabel(1, 2, QStringLiteral("中文 \"a\"\t\n"));
    w.writeInteger(2, 0, 65535);
    w.writeInteger(2, 1, 65537); // the low 16 bits
    w.writeNumber(3, 1, -1.5);
    // These setters come after the cell at row 3, so only the cell at row 300 carries the
    // non-default attribute bytes.
    w.setCellProtection(true, true);
    w.setCellFontFormat(1, 2);
    w.setCellStyle(3, true, false, true, false, true);
    w.writeNumber(300, 7, 0.1);
    w.close();
    EXPECT_TRUE(w.ok());

    const QByteArray attrs = QByteArray::fromHex("c042ab");
    const QByteArray expected =
        header() + format("yyyy-mm-dd hh:mm:ss") + label(0, 0, QByteArray()) +
        label(1, 2, QByteArray::fromHex("d6d0cec4") + " \"a\"\t\n") + integer(2, 0, 65535) +
        integer(2, 1, 1) + number(3, 1, -1.5) + number(300, 7, 0.1, attrs) + eof();
    EXPECT_EQ(buf.data().toHex(' '), expected.toHex(' '));
}

TEST(Biff2Writer, LongTextIsCutAtACharacterBoundary)
{
    const QString han(128, QChar(0x4E2D)); // 中, two GBK bytes each
    const QByteArray hanGbk = QByteArray::fromHex("d6d0").repeated(128);
    struct Case {
        QString text;
        QByteArray kept;
    } cases[] = {
        {QString(300, QLatin1Char('x')), QByteArray(255, 'x')},
        {QString(255, QLatin1Char('x')), QByteArray(255, 'x')},
        {han, hanGbk.left(254)},                               // 256 bytes: one character out
        {QStringLiteral("a") + han, "a" + hanGbk.left(254)},   // exactly 255 bytes
        {QStringLiteral("ab") + han, "ab" + hanGbk.left(252)}, // 258 bytes
    };
    // 128 two-byte characters make 256 bytes, and the cut keeps 127 of them (254 bytes) rather
    // than split the last one; a leading "a" fills exactly 255, while "ab" falls back to 254.
    for (const Case &c : cases) {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        Biff2Writer w(buf);
        w.writeLabel(1, 0, c.text);
        // No close() is called, so after the header the buffer holds only the label, with no end
        // record.
        EXPECT_EQ(buf.data().mid(HeaderBytes), label(1, 0, c.kept)) << c.text.size();
    }
}

TEST(Biff2Writer, RefusesCellsOutsideTheSheetAndNoticesFailedWrites)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    Biff2Writer w(buf);
    w.writeNumber(65536, 0, 1); // would wrap onto row 0
    EXPECT_FALSE(w.ok());
    // The refused cell adds nothing: the buffer still holds only the header.
    EXPECT_EQ(buf.data().size(), HeaderBytes);

    // A device that takes 1000 bytes and then fails, like a full disk.
    class FullDevice : public QIODevice
    {
    protected:
        qint64 readData(char *, qint64) override { return -1; }
        qint64 writeData(const char *, qint64 n) override
        {
            taken_ += n;
            // The running count grows before the check, so the write that carries it past 1000 is
            // the first to fail.
            return taken_ > 1000 ? -1 : n;
        }

    private:
        qint64 taken_ = 0;
    } full;
    full.open(QIODevice::WriteOnly);
    Biff2Writer broken(full);
    EXPECT_TRUE(broken.ok()); // the header fits
    // The loop stops once a failed write has turned ok() false.
    for (int r = 0; r < 100 && broken.ok(); ++r)
        broken.writeNumber(r, 0, r);
    EXPECT_FALSE(broken.ok());
}
