/*
 * Builds expected BIFF2 byte sequences from first principles: word splits a value into two
 * little-endian bytes, record wraps a body in an opcode word and a length word, and the cell
 * helpers prefix row, column and three attribute bytes before a label, integer or number value.
 * header() and eof() give the framing records, and the cell helpers give the records between them.
 */
#pragma once
// Expected BIFF2 bytes, spelled out record by record from the file layout (little-endian
// words, opcode + length + body), independently of the writer under test.
#include <QByteArray>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

namespace biff2bytes
{

inline QByteArray word(int v)
{
    // Only the low 16 bits are kept, low byte first; 936 (0x03A8), for example, gives the bytes A8
    // 03.
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF));
}

inline QByteArray record(int opcode, const QByteArray &body)
{
    // The length word counts only the body, not the four bytes of opcode and length.
    return word(opcode) + word(int(body.size())) + body;
}

inline QByteArray format(const QByteArray &text)
{
    // A single length byte precedes the text, so "0.00" becomes the body 04 followed by its four
    // characters.
    return record(0x1E, QByteArray(1, char(text.size())) + text);
}

// BOF, the code page 936 (GBK), the format count 21 and the built-in formats 0 to 20 with their
// byte counts.
inline QByteArray header()
{
    const struct {
        const char *text;
        int bytes;
    } formats[] = {
        {"General", 7},
        {"0", 1},
        {"0.00", 4},
        {"#,##0", 5},
        {"#,##0.00", 8},
        {R"(/"$/"#,##0_);//(/"$/"#,##0//))", 29},
        {R"(/"$/"#,##0_);[Red]//(/"$/"#,##0//))", 34},
        {R"(/"$/"#,##0.00_);//(/"$/"#,##0.00//))", 35},
        {R"(/"$/"#,##0.00_);[Red]//(/"$/"#,##0.00//))", 40},
        {"0%", 2},
        {"0.00%", 5},
        {"0.00E+00", 8},
        {"m/d/yy", 6},
        {"d//-mmm//-yy", 12},
        {"d//-mmm", 7},
        {"mmm//-yy", 8},
        {"h:mm// AM/PM", 12},
        {"h:mm:ss// AM/PM", 15},
        {"h:mm", 4},
        {"h:mm:ss", 7},
        {"m/d/yy// h:mm", 13},
    };
    QByteArray out =
        record(0x09, word(5) + word(0x10)) + record(0x42, word(936)) + record(0x1F, word(21));
    for (const auto &f : formats) {
        // Checks each hand-counted length against strlen, so a mistyped entry fails here instead
        // of silently shifting every later record.
        EXPECT_EQ(int(std::strlen(f.text)), f.bytes) << f.text;
        out += format(f.text);
    }
    return out;
}

inline QByteArray eof()
{
    // With an empty body the record is just the opcode and a zero length word.
    return record(0x0A, {});
}

inline QByteArray cell(int row, int column, const QByteArray &attributes)
{
    return word(row) + word(column) + attributes;
}

const QByteArray NoAttributes(3, '\0');

inline QByteArray label(int row, int column, const QByteArray &gbk,
                        const QByteArray &attributes = NoAttributes)
{
    // The label's length is one byte, and the text goes in as the given GBK bytes without
    // conversion.
    return record(0x04, cell(row, column, attributes) + char(gbk.size()) + gbk);
}

inline QByteArray integer(int row, int column, int value,
                          const QByteArray &attributes = NoAttributes)
{
    // The integer is stored as one 16-bit little-endian word.
    return record(0x02, cell(row, column, attributes) + word(value));
}

inline QByteArray number(int row, int column, double value,
                         const QByteArray &attributes = NoAttributes)
{
    char bytes[8];
    quint64 bits;
    // Copies the double's IEEE bit pattern, and qToLittleEndian then writes it low byte first
    // whatever the host's byte order.
    std::memcpy(&bits, &value, 8);
    qToLittleEndian(bits, bytes);
    return record(0x03, cell(row, column, attributes) + QByteArray(bytes, 8));
}

} // namespace biff2bytes
