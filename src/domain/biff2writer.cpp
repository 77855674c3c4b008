/*
 * Streams a BIFF2 worksheet straight to a device. The constructor writes the opening records, each
 * cell call writes one record whose body starts with row, column and the three current attribute
 * bytes, and close writes the end record. Every record goes through writeRecord, which frames it
 * as opcode and length words in little-endian order and clears ok_ on any short write, so a caller
 * checks ok() once at the end rather than after each cell.
 */
#include "domain/biff2writer.h"

#include "data/gbk.h"

#include <QIODevice>
#include <QtEndian>
#include <cstring>

namespace
{

enum Opcode : quint16 {
    Integer = 0x0002,
    Number = 0x0003,
    Label = 0x0004,
    Bof = 0x0009,
    Eof = 0x000A,
    CodePage = 0x0042,
    Format = 0x001E,
    FormatCount = 0x001F,
};

// The built-in number formats 0 to 20, stored exactly so (slashes and quotes included).
const char *const BuiltInFormats[] = {
    "General",
    "0",
    "0.00",
    "#,##0",
    "#,##0.00",
    "/\"$/\"#,##0_);//(/\"$/\"#,##0//)",
    "/\"$/\"#,##0_);[Red]//(/\"$/\"#,##0//)",
    "/\"$/\"#,##0.00_);//(/\"$/\"#,##0.00//)",
    "/\"$/\"#,##0.00_);[Red]//(/\"$/\"#,##0.00//)",
    "0%",
    "0.00%",
    "0.00E+00",
    "m/d/yy",
    "d//-mmm//-yy",
    "d//-mmm",
    "mmm//-yy",
    "h:mm// AM/PM",
    "h:mm:ss// AM/PM",
    "h:mm",
    "h:mm:ss",
    "m/d/yy// h:mm",
};

void putWord(char *p, quint16 v)
{
    qToLittleEndian(v, p);
}

} // namespace

Biff2Writer::Biff2Writer(QIODevice &out) : out_(out)
{
    char bof[4];
    putWord(bof, 5);        // BIFF version
    putWord(bof + 2, 0x10); // worksheet
    writeRecord(Bof, bof, 4);
    // Texts are GBK: a reader that is not told so takes them as a Western code page.
    char codePage[2];
    putWord(codePage, 936);
    writeRecord(CodePage, codePage, 2);
    char count[2];
    // The count is the table's own size, 21, written before the formats it counts.
    putWord(count, quint16(std::size(BuiltInFormats)));
    writeRecord(FormatCount, count, 2);
    for (const char *f : BuiltInFormats)
        writeFormat(QByteArray(f));
}

void Biff2Writer::writeRecord(quint16 opcode, const char *body, int length)
{
    char header[4];
    putWord(header, opcode);
    putWord(header + 2, quint16(length));
    // The body write is skipped for an empty record such as EOF, and also once the header write
    // has failed.
    if (out_.write(header, 4) != 4 || (length > 0 && out_.write(body, length) != length))
        ok_ = false;
}

void Biff2Writer::writeFormat(const QByteArray &text)
{
    // The length travels in the body's first byte, so the text is cut to 255 bytes.
    const QByteArray t = text.left(255);
    char body[256];
    body[0] = char(t.size());
    std::memcpy(body + 1, t.constData(), size_t(t.size()));
    writeRecord(Format, body, int(t.size()) + 1);
}

bool Biff2Writer::cellHeader(char *body, int row, int column)
{
    // A row or column beyond 16 bits would wrap onto another cell: refuse it instead.
    if (row < 0 || row > MaxRow || column < 0 || column > MaxColumn) {
        ok_ = false;
        return false;
    }
    putWord(body, quint16(row));
    putWord(body + 2, quint16(column));
    // Every cell body shares this 7-byte head of row, column and attribute bytes; the cell's own
    // data starts at offset 7.
    std::memcpy(body + 4, attributes_, 3);
    return true;
}

void Biff2Writer::writeLabel(int row, int column, const QString &text)
{
    writeLabel(row, column, toGbk(text));
}

void Biff2Writer::writeLabel(int row, int column, const QByteArray &gbk)
{
    char body[8 + MaxLabelBytes];
    if (!cellHeader(body, row, column))
        return;
    const QByteArray t = cutGbk(gbk, MaxLabelBytes);
    if (t.size() < gbk.size())
        ++cutLabels_;
    // Label body: the head, a one-byte length at offset 7, then the bytes, so a 255-byte text
    // makes a 263-byte body.
    body[7] = char(t.size());
    std::memcpy(body + 8, t.constData(), size_t(t.size()));
    writeRecord(Label, body, 8 + int(t.size()));
}

void Biff2Writer::writeInteger(int row, int column, int value)
{
    char body[9];
    if (!cellHeader(body, row, column))
        return;
    // Only the low 16 bits are kept, so 70000 is stored as 4464.
    putWord(body + 7, quint16(value));
    writeRecord(Integer, body, 9);
}

void Biff2Writer::writeNumber(int row, int column, double value)
{
    char body[15];
    if (!cellHeader(body, row, column))
        return;
    quint64 bits;
    // memcpy takes the double's bits without breaking aliasing rules; they are then written
    // little-endian after the head.
    std::memcpy(&bits, &value, 8);
    qToLittleEndian(bits, body + 7);
    writeRecord(Number, body, 15);
}

void Biff2Writer::setCellProtection(bool formulaHidden, bool locked)
{
    attributes_[0] = (formulaHidden ? 0x80 : 0) | (locked ? 0x40 : 0);
}

void Biff2Writer::setCellFontFormat(int font, int format)
{
    // Font in the top two bits, format in the low six: font 1 with format 2 gives 1*64+2 = 66.
    attributes_[1] = static_cast<unsigned char>((font & 3) * 64 + (format & 63));
}

void Biff2Writer::setCellStyle(int alignment, bool leftBorder, bool rightBorder, bool topBorder,
                               bool bottomBorder, bool shaded)
{
    attributes_[2] = static_cast<unsigned char>((alignment & 7) | (leftBorder ? 0x08 : 0) |
                                                (rightBorder ? 0x10 : 0) | (topBorder ? 0x20 : 0) |
                                                (bottomBorder ? 0x40 : 0) | (shaded ? 0x80 : 0));
}

void Biff2Writer::close()
{
    writeRecord(Eof, nullptr, 0);
}

QByteArray Biff2Writer::cutGbk(const QByteArray &gbk, int maxBytes)
{
    if (gbk.size() <= maxBytes)
        return gbk;
    // A byte of 0x81 or above leads a two-byte character; anything else stands alone.
    int end = 0;
    while (end < gbk.size()) {
        // Whole characters are kept from the start until the next would pass maxBytes: bytes B0 A1
        // 41 B0 A1 with maxBytes 3 keep B0 A1 41, since the last pair would end at 5.
        const int len = static_cast<unsigned char>(gbk[end]) >= 0x81 ? 2 : 1;
        if (end + len > maxBytes)
            break;
        end += len;
    }
    return gbk.left(end);
}
