/*
 * Turns SQLite result codes and errno values into short messages for the operator, and builds
 * DbError so that the text it shows is the storage message when there is one and the technical
 * text otherwise. The code and the technical text are kept alongside for sqliteCode() and
 * technical().
 */
#include "data/errors.h"

#include <cerrno>
#include <sqlite3.h>

QString storageFaultMessage(int sqliteCode)
{
    // Masking with 0xff reduces an extended code to its primary code, so any IOERR variant lands
    // in the IOERR case below.
    switch (sqliteCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("数据文件正被其他程序使用（已锁定），本次操作没有完成。"
                              "请关闭其他使用该数据文件的程序后再试。");
    case SQLITE_FULL:
        return QStringLiteral("磁盘已满，数据写不进去，本次操作没有完成。"
                              "请清理出磁盘空间后再试。");
    case SQLITE_READONLY:
        // The moved-file case is tested on the full extended code. Every other read-only variant
        // falls through to the read-only message.
        if (sqliteCode == SQLITE_READONLY_DBMOVED)
            return QStringLiteral("数据文件已被移走或替换，本次操作没有完成。"
                                  "请退出程序后重新启动。");
        [[fallthrough]];
    case SQLITE_PERM:
        return QStringLiteral("数据文件是只读的，不能写入，本次操作没有完成。"
                              "请检查数据文件和它所在文件夹的写入权限后再试。");
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return QStringLiteral("读写数据文件时出错，本次操作没有完成。"
                              "请检查磁盘或存储设备是否正常，然后再试。");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("数据文件已经损坏，本次操作没有完成。"
                              "请退出程序，用备份的数据文件恢复数据。");
    // An empty result makes DbError show the technical text and storageFault() return false.
    default:
        return {};
    }
}

QString fileErrorReason(int errnoValue)
{
    switch (errnoValue) {
    case EACCES:
    case EPERM:
        return QStringLiteral("没有权限");
    case EROFS:
        return QStringLiteral("磁盘是只读的");
    case ENOSPC:
        return QStringLiteral("磁盘已满");
    case EDQUOT:
        return QStringLiteral("超出了磁盘配额");
    case ENAMETOOLONG:
        return QStringLiteral("路径太长");
    case ENOTDIR:
        return QStringLiteral("路径中有一段是文件而不是文件夹");
    case EEXIST:
        return QStringLiteral("已经有同名的文件");
    case ENOENT:
        return QStringLiteral("文件或文件夹不存在");
    case EISDIR:
        return QStringLiteral("这是一个文件夹而不是文件");
    case EIO:
        return QStringLiteral("磁盘读写出错");
    case ENOLCK:
        return QStringLiteral("这个磁盘不支持文件锁");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件太多");
    default:
        // An errno with no case here is shown by its number.
        return QStringLiteral("系统错误 %1").arg(errnoValue);
    }
}

static QString shownText(int sqliteCode, const QString &technical)
{
    const QString fault = storageFaultMessage(sqliteCode);
    // A storage fault hides SQLite's message from the operator; technical() still returns it.
    return fault.isEmpty() ? technical : fault;
}

DbError::DbError(int sqliteCode, const QString &technical)
    : AppError(shownText(sqliteCode, technical)), code_(sqliteCode), technical_(technical)
{
}
