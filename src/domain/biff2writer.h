#pragma once
#include <QByteArray>
#include <QString>

class QIODevice;

// Writes a one-sheet workbook in the Excel 2.x (BIFF2) format, record by record, so lists can
// be saved as spreadsheets without any office program. Three cell kinds: text (LABEL), 16-bit
// integer (INTEGER) and double (NUMBER). The three attribute bytes apply to every following
// cell until changed; a new writer starts with 00 00 00 (format 0, "General").
class Biff2Writer
{
public:
    static constexpr int MaxRow = 65535;
    static constexpr int MaxColumn = 65535;
    static constexpr int MaxLabelBytes = 255;

    // Writes BOF, the code page (936, GBK), the format count and the 21 built-in FORMAT records
    // at once.
    explicit Biff2Writer(QIODevice &out);

    // One more FORMAT record (the format count record keeps saying 21).
    void writeFormat(const QByteArray &text);
    // A LABEL: the text in GBK, cut at a character boundary to at most 255 bytes.
    void writeLabel(int row, int column, const QString &text);
    void writeLabel(int row, int column, const QByteArray &gbk);
    // An INTEGER cell keeps the low 16 bits of the value.
    void writeInteger(int row, int column, int value);
    void writeNumber(int row, int column, double value);

    void setCellProtection(bool formulaHidden, bool locked);
    void setCellFontFormat(int font, int format); // font 0-3, format 0-63
    void setCellStyle(int alignment, bool leftBorder, bool rightBorder, bool topBorder,
                      bool bottomBorder, bool shaded);

    // Writes EOF. The device is the caller's to close.
    void close();

    // False once a write did not reach the device or a cell lay outside the sheet.
    bool ok() const { return ok_; }
    // LABEL texts cut to MaxLabelBytes.
    int cutLabels() const { return cutLabels_; }

    // The longest prefix of GBK bytes that fits maxBytes without splitting a character.
    static QByteArray cutGbk(const QByteArray &gbk, int maxBytes);

private:
    void writeRecord(quint16 opcode, const char *body, int length);
    bool cellHeader(char *body, int row, int column);

    QIODevice &out_;
    unsigned char attributes_[3] = {0, 0, 0};
    bool ok_ = true;
    int cutLabels_ = 0;
};
