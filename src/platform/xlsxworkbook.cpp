/*
 * Builds a one-sheet .xlsx with libxlsxwriter in a reserved temporary file, then checks it and
 * copies it to a device. The write methods stream cells in and pass each return code to note,
 * which keeps the first failure as operator text. saveTo closes the workbook, reads the zip back
 * and checks every XML part with checkParts before writing any bytes out.
 */
#include "platform/xlsxworkbook.h"

#include "data/safefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryFile>
#include <QtEndian>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <xlsxwriter.h>
#include <zlib.h>

namespace
{

// libxlsxwriter writes to a file name only: it gets a fresh name in the temporary folder,
// which is removed again once the bytes have been copied to their destination.
QString reserveTemporaryName()
{
    QTemporaryFile f(QDir::tempPath() + QStringLiteral("/orvane-XXXXXX.xlsx"));
    // Keeps the file on disk once f is destroyed, so the name stays reserved for libxlsxwriter to
    // overwrite; an empty name means no file could be made.
    f.setAutoRemove(false);
    if (!f.open())
        return {};
    return f.fileName();
}

quint16 word(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 dword(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// One stored or deflated entry of a zip file; false when it cannot be read.
bool unpack(const QByteArray &data, int method, quint32 size, QByteArray *out)
{
    if (method == 0) {
        *out = data;
        return true;
    }
    if (method != 8)
        return false;
    out->resize(qsizetype(size));
    z_stream z = {};
    // A negative window size makes zlib read raw deflate, with no header or checksum, which is the
    // form zip entries are stored in.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out->data());
    z.avail_out = uInt(size);
    // One call with Z_FINISH is enough because out already has the full uncompressed size from the
    // directory; it succeeds only at stream end with exactly that many bytes.
    const int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return rc == Z_STREAM_END && z.total_out == size;
}

// True when an XML part ends with the end tag of its root element.
bool xmlComplete(const QByteArray &xml)
{
    qsizetype at = 0;
    // Skips <? and <! tags to reach the first element; for <?xml ...?><worksheet
    // ...>...</worksheet> the name is worksheet, so the part must end with </worksheet>.
    while ((at = xml.indexOf('<', at)) >= 0 && at + 1 < xml.size() &&
           (xml[at + 1] == '?' || xml[at + 1] == '!'))
        ++at;
    if (at < 0 || at + 1 >= xml.size())
        return false;
    qsizetype end = at + 1;
    while (end < xml.size() && !std::strchr(" \t\r\n/>", xml[end]))
        ++end;
    const QByteArray name = xml.mid(at + 1, end - at - 1);
    return xml.trimmed().endsWith("</" + name + '>');
}

// libxlsxwriter does not check its writes to its own temporary files: when they fail (a full
// disk) it closes a zip with cut-off parts and reports success. Every XML part must be whole.
QString checkParts(const QByteArray &zip)
{
    const QString broken = QStringLiteral("工作簿不完整：它的临时文件没有写全，临时文件夹 %1 "
                                          "的磁盘空间可能不足。请清理出磁盘空间后再试。")
                               .arg(QDir::toNativeSeparators(QDir::tempPath()));
    // This is the end-of-central-directory record: the entry count is at offset 10 and the
    // directory offset at 16, in at least 22 bytes.
    const qsizetype eocd = zip.lastIndexOf(QByteArrayLiteral("PK\x05\x06"));
    if (eocd < 0 || eocd + 22 > zip.size())
        return broken;
    const int entries = word(zip, eocd + 10);
    qsizetype at = dword(zip, eocd + 16);
    for (int i = 0; i < entries; ++i) {
        // Each central header has 46 fixed bytes followed by the name, extra field and comment,
        // whose lengths at 28, 30 and 32 move at on to the next header.
        if (at + 46 > zip.size() || dword(zip, at) != 0x02014b50)
            return broken;
        const int method = word(zip, at + 10);
        const quint32 packed = dword(zip, at + 20);
        const quint32 size = dword(zip, at + 24);
        const int nameLength = word(zip, at + 28);
        const QByteArray name = zip.mid(at + 46, nameLength);
        const qsizetype local = dword(zip, at + 42);
        at += 46 + nameLength + word(zip, at + 30) + word(zip, at + 32);
        if (local + 30 > zip.size() || dword(zip, local) != 0x04034b50)
            return broken;
        // The data follows the local header's 30 bytes plus its own name and extra lengths, which
        // need not match the directory's.
        const qsizetype data = local + 30 + word(zip, local + 26) + word(zip, local + 28);
        if (data + qsizetype(packed) > zip.size())
            return broken;
        // Only XML and relationship parts are inflated and checked; other entries only have to lie
        // inside the file.
        if (!name.endsWith(".xml") && !name.endsWith(".rels"))
            continue;
        QByteArray xml;
        if (!unpack(zip.mid(data, packed), method, size, &xml) || !xmlComplete(xml))
            return broken;
    }
    return {};
}

// The operator's text for a failure of the workbook's own files in the temporary folder.
QString temporaryFault(int errnoCode)
{
    return QStringLiteral("工作簿的临时文件（在临时文件夹 %1 中）写不成：%2")
        .arg(QDir::toNativeSeparators(QDir::tempPath()),
             errnoCode ? fileFaultText(errnoCode)
                       : QStringLiteral("请检查临时文件夹的磁盘空间和权限后再试。"));
}

// libxlsxwriter's failures of its files, as opposed to refused cell values.
bool fileFailure(int lxwError)
{
    return lxwError == LXW_ERROR_MEMORY_MALLOC_FAILED ||
           (lxwError >= LXW_ERROR_CREATING_XLSX_FILE && lxwError <= LXW_ERROR_ZIP_CLOSE);
}

} // namespace

XlsxWorkbook::XlsxWorkbook()
{
    // errno is cleared before each call so that the code read after a failure comes from that
    // call.
    errno = 0;
    path_ = reserveTemporaryName();
    if (path_.isEmpty()) {
        const int code = errno;
        std::fprintf(stderr, "xlsx: cannot create a temporary file in %s: %s\n",
                     qPrintable(QDir::tempPath()), std::strerror(code));
        error_ = temporaryFault(code);
        return;
    }
    lxw_workbook_options options = {};
    // In constant-memory mode each row goes to disk when the next one starts, which is why rows
    // must come in ascending order.
    options.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(path_);
    errno = 0;
    book_ = workbook_new_opt(name.constData(), &options);
    if (!book_) {
        note(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return;
    }
    sheet_ = workbook_add_worksheet(book_, nullptr);
    dateFormat_ = workbook_add_format(book_);
    format_set_num_format(dateFormat_, "yyyy-mm-dd");
    dateTimeFormat_ = workbook_add_format(book_);
    format_set_num_format(dateTimeFormat_, "yyyy-mm-dd hh:mm:ss");
}

XlsxWorkbook::~XlsxWorkbook()
{
    if (book_)
        workbook_close(book_);
    if (!path_.isEmpty())
        QFile::remove(path_);
}

void XlsxWorkbook::note(int lxwError)
{
    // errno is read first, before fprintf can change it; only the first failure is kept and
    // reported.
    const int code = errno;
    if (lxwError == LXW_NO_ERROR || !error_.isEmpty())
        return;
    std::fprintf(stderr, "xlsx: %s (%s)\n", lxw_strerror(lxw_error(lxwError)), std::strerror(code));
    error_ = fileFailure(lxwError)
                 ? temporaryFault(code)
                 : QStringLiteral("工作簿不接受一个单元格的内容（详细原因见程序的错误输出）。");
}

void XlsxWorkbook::writeText(int row, int column, const QString &text)
{
    if (!sheet_)
        return;
    QString t = text;
    if (t.size() > MaxTextLength) {
        int n = MaxTextLength;
        // Keeps a surrogate pair whole: with a high surrogate at index 32766, the text is cut to
        // 32766 units, not 32767.
        if (t[n - 1].isHighSurrogate())
            --n;
        t.truncate(n);
        ++cutTexts_;
    }
    const QByteArray utf8 = t.toUtf8();
    note(worksheet_write_string(sheet_, lxw_row_t(row), lxw_col_t(column), utf8.constData(),
                                nullptr));
}

void XlsxWorkbook::writeNumber(int row, int column, double value)
{
    if (sheet_)
        note(worksheet_write_number(sheet_, lxw_row_t(row), lxw_col_t(column), value, nullptr));
}

void XlsxWorkbook::writeDateTime(int row, int column, const QDateTime &value)
{
    if (!sheet_)
        return;
    const QDate d = value.date();
    const QTime t = value.time();
    lxw_datetime dt = {d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
    // A value exactly at midnight gets the date-only format.
    note(worksheet_write_datetime(sheet_, lxw_row_t(row), lxw_col_t(column), &dt,
                                  t == QTime(0, 0) ? dateFormat_ : dateTimeFormat_));
}

bool XlsxWorkbook::saveTo(QIODevice &out)
{
    if (!book_)
        return false;
    errno = 0;
    note(workbook_close(book_));
    // These are cleared so that later writes are ignored and the destructor does not close the
    // workbook a second time.
    book_ = nullptr;
    sheet_ = nullptr;
    if (!error_.isEmpty())
        return false;
    // The file libxlsxwriter closed must be read back whole, to its size on the disk.
    QFile f(path_);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) {
        error_ = temporaryFault(errno);
        return false;
    }
    const QByteArray zip = f.readAll();
    if (zip.size() != f.size() || zip.isEmpty()) {
        error_ = temporaryFault(errno);
        return false;
    }
    // A cut-off part stops the save, so a workbook that would not open is never written to out.
    error_ = checkParts(zip);
    if (!error_.isEmpty())
        return false;
    if (out.write(zip) != zip.size()) {
        error_ = out.errorString();
        return false;
    }
    return true;
}
