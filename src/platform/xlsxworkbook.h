#pragma once
#include <QString>

class QDateTime;
class QIODevice;
struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// A one-sheet .xlsx workbook ("Sheet1") built cell by cell: our stand-in for filling a new
// Excel workbook through automation. Rows must be written in ascending order (the sheet is
// streamed to keep memory flat for long lists). Rows and columns count from 0.
class XlsxWorkbook
{
public:
    static constexpr int MaxTextLength = 32767; // a cell holds no more characters

    XlsxWorkbook();
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook &) = delete;
    XlsxWorkbook &operator=(const XlsxWorkbook &) = delete;

    // Always a text cell, never a formula, whatever the text looks like.
    void writeText(int row, int column, const QString &text);
    void writeNumber(int row, int column, double value);
    // A date cell shown as "yyyy-mm-dd", with the time when it is not midnight.
    void writeDateTime(int row, int column, const QDateTime &value);

    // Finishes the workbook and writes its bytes to out. False (see errorString) when the
    // workbook could not be built or written; the workbook is finished either way.
    bool saveTo(QIODevice &out);
    // The operator's text (what went wrong, what to do); the technical one goes to standard
    // error.
    QString errorString() const { return error_; }
    // Texts cut to MaxTextLength.
    int cutTexts() const { return cutTexts_; }

private:
    void note(int lxwError);

    lxw_workbook *book_ = nullptr;
    lxw_worksheet *sheet_ = nullptr;
    lxw_format *dateFormat_ = nullptr;
    lxw_format *dateTimeFormat_ = nullptr;
    QString path_;
    QString error_;
    int cutTexts_ = 0;
};
