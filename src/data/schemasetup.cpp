/*
 * Builds a new database file so that any failure leaves no file behind. It first creates an empty
 * file and narrows it to mode 0600. It then opens the file with SQLite, runs the schema script in
 * one transaction, and inserts the built-in operator row with a hashed password.
 */
#include "data/schemasetup.h"

#include "data/database.h"
#include "data/errors.h"
#include "data/passwordhash.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <sys/stat.h>

void createDatabaseFile(const QString &path, const QString &schemaSql,
                        const QString &initialPassword)
{
    // An existing file is never opened at all, because the WriteOnly open below would empty it.
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("文件已存在: %1").arg(path));
    {
        // Mode 0600 before any data goes in: the file holds the business's books.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            throw DbError(QStringLiteral("无法创建 %1: %2").arg(path, f.errorString()));
    }
    ::chmod(QFile::encodeName(path).constData(), 0600);
    sqlite3 *db = nullptr;
    // Never returns: it closes the connection, removes the file this call made (the check above
    // proved none was there before) and throws.
    auto fail = [&](const QString &msg) {
        sqlite3_close(db);
        QFile::remove(path);
        throw DbError(msg);
    };
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(db)));
    Database::registerFunctions(db);
    char *err = nullptr;
    // BEGIN and COMMIT around the script make its statements count as one change.
    if (sqlite3_exec(db, ("BEGIN;" + schemaSql.toUtf8() + ";COMMIT;").constData(), nullptr, nullptr,
                     &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "schema failed");
        sqlite3_free(err);
        fail(msg);
    }
    sqlite3_stmt *st = nullptr;
    const char *ins =
        "INSERT INTO zgxxb(py,zgxm,bz,mm,jqx) VALUES('005','系统管理员','经手人',?,'否')";
    if (sqlite3_prepare_v2(db, ins, -1, &st, nullptr) != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(db)));
    // Only the hash is stored, bound as a parameter; SQLITE_TRANSIENT has SQLite copy the bytes,
    // so the local array may go away after the step.
    const QByteArray hash = hashPassword(initialPassword).toLatin1();
    sqlite3_bind_text(st, 1, hash.constData(), int(hash.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    // The insert succeeded only if the step says SQLITE_DONE; any other code removes the half-made
    // file.
    if (rc != SQLITE_DONE)
        fail(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_close(db);
}
