/*
 * Checks a database file and brings its schema up to the one built into the program. The shipped
 * script is run once into an in-memory database to record each object's normalized statement, and
 * a file's objects are compared with these by kind and name. upgradeSchema runs every numbered
 * step from the file's user_version up to the shipped version inside one transaction: first the
 * step's C++ part, then its script, then the new version number. It commits only when the result
 * matches the shipped schema exactly. checkFileHeader and integrityProblems judge a file before
 * use, and checkAndUpgrade ties them together, turning corruption into UnusableDatabase.
 */
#include "data/schemaupgrade.h"

#include "data/database.h"
#include "data/gbk.h"
#include "data/values.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cstdio>
#include <map>
#include <sqlite3.h>

namespace
{

// What a step's C++ part works with: the connection inside the upgrade's transaction and the
// notices for the operator.
struct UpgradeRun {
    sqlite3 *db;
    // Gathered over all steps and handed to the caller only once the upgraded schema has been
    // verified.
    QStringList notices;
};

// A resource that cannot be opened is part of the program itself, so the message names the path.
QString resourceText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("程序缺少数据库结构文件 %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

// Runs a whole script of statements; when SQLite gives no message of its own, the connection's
// last message is used.
void exec(sqlite3 *db, const QByteArray &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
        sqlite3_free(err);
        throw DbError(msg);
    }
}

// Rows of a query on the upgrade's connection, each row's columns as text.
QList<QStringList> rowsOf(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    auto done = qScopeGuard([&] { sqlite3_finalize(st); });
    QList<QStringList> out;
    int rc;
    // Floats go through generalFormat, so they read as the program shows numbers. Other types take
    // SQLite's text form, and NULL becomes a null QString.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            row << (sqlite3_column_type(st, i) == SQLITE_FLOAT
                        ? generalFormat(sqlite3_column_double(st, i))
                        : QString::fromUtf8(
                              reinterpret_cast<const char *>(sqlite3_column_text(st, i))));
        out << row;
    }
    // A loop that ended on any code other than SQLITE_DONE stopped on an error, not at the last
    // row.
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    return out;
}

// A batch as the operator reads it, from its seven key values.
QString batchText(const QStringList &key)
{
    // Label 0 is empty because the name is shown bare. For example, a key of name A with only 批号
    // P1 set gives "A，批号 P1"; empty fields are left out.
    static const char *const labels[] = {"",         "规格",     "批号",    "有效期",
                                         "注册证号", "生产厂家", "生产日期"};
    QStringList parts{key.value(0)};
    for (int i = 1; i < 7; ++i)
        if (!key.value(i).isEmpty())
            parts << QString::fromUtf8(labels[i]) + u' ' + key.value(i);
    return parts.join(QStringLiteral("，"));
}

// At most this many lines of a listing go into a message; all of them go to standard error.
QString listing(const QStringList &lines)
{
    // For example, 45 lines give the first 30 and then a line stating the total of 45.
    constexpr int shown = 30;
    for (const QString &l : lines)
        std::fprintf(stderr, "%s\n", qPrintable(l));
    QStringList out = lines.mid(0, shown);
    if (lines.size() > shown)
        out << QStringLiteral("……共 %1 项").arg(lines.size());
    return out.join(u'\n');
}

// Step 1, before the batch key becomes unique. Earlier builds inserted a second stock row when
// a batch's stock row existed without its goods row; every later movement then went to both.
// The oldest row took every movement, so it stays and the later ones go, listed. Two goods rows
// of one batch cannot be told apart: the upgrade is refused with them listed.
void resolveDuplicateBatches(UpgradeRun &run)
{
    // Groups on all seven key columns, so each group of more than one row is one batch with
    // several goods rows. Column 7 is that count, and min(iid) lists the batches in the order they
    // were first added.
    const QList<QStringList> goods =
        rowsOf(run.db, "SELECT spmc, xhgg, ph, yxrq, pzwj, sccj, scrq, count(*) FROM x_spmcb "
                       "GROUP BY spmc, xhgg, ph, yxrq, pzwj, sccj, scrq HAVING count(*) > 1 "
                       "ORDER BY min(iid)");
    if (!goods.isEmpty()) {
        QStringList lines;
        for (const QStringList &g : goods)
            lines << QStringLiteral("%1：%2 行").arg(batchText(g), g.value(7));
        throw UnusableDatabase(QStringLiteral("以下商品批次在商品信息中重复，程序不能判断该保留哪一"
                                              "行：\n") +
                               listing(lines));
    }
    // A stock row is selected when another row with the same seven key values has a smaller iid.
    // For each batch the row with the smallest iid therefore stays, and every later one is listed
    // and deleted.
    const QList<QStringList> extra = rowsOf(
        run.db, "SELECT spmc, xhgg, ph, yxrq, pzwj, sccj, scrq, sl, je, iid FROM x_jxcb j "
                "WHERE EXISTS (SELECT 1 FROM x_jxcb o WHERE o.spmc = j.spmc AND o.xhgg = j.xhgg "
                "AND o.ph = j.ph AND o.yxrq = j.yxrq AND o.pzwj = j.pzwj AND o.sccj = j.sccj "
                "AND o.scrq = j.scrq AND o.iid < j.iid) ORDER BY iid");
    if (extra.isEmpty())
        return;
    QStringList lines;
    for (const QStringList &r : extra) {
        lines << QStringLiteral("%1：数量 %2，金额 %3").arg(batchText(r), r.value(7), r.value(8));
        // The iid read back as text goes straight into the statement. The delete is inside the
        // upgrade's transaction, so a later failed step brings the row back.
        exec(run.db, "DELETE FROM x_jxcb WHERE iid=" + r.value(9).toLatin1());
    }
    run.notices << QStringLiteral("数据文件升级：以下批次的库存有多出的重复行。每个批次保留最早的"
                                  "一行（它记着全部进出），删除了下列后来多出的行：\n") +
                       listing(lines);
}

// Step 2: every goods row gets its pinyin order, computed here as the program writes it.
void addGoodsSortKey(UpgradeRun &run)
{
    // The empty default makes every existing row valid at once; the loop then overwrites each
    // row's value.
    exec(run.db, "ALTER TABLE x_spmcb ADD COLUMN pxm TEXT NOT NULL DEFAULT ''");
    sqlite3_stmt *read = nullptr, *write = nullptr;
    auto done = qScopeGuard([&] {
        sqlite3_finalize(read);
        sqlite3_finalize(write);
    });
    // The key is computed in C++ by goodsSortKey from spmc and xhgg rather than in SQL, and
    // written back row by row by iid.
    if (sqlite3_prepare_v2(run.db, "SELECT iid, spmc, xhgg FROM x_spmcb", -1, &read, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(run.db, "UPDATE x_spmcb SET pxm=?1 WHERE iid=?2", -1, &write, nullptr) !=
            SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(run.db)));
    auto text = [&](int i) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(read, i)),
                                 sqlite3_column_bytes(read, i));
    };
    int rc;
    while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
        const QByteArray key = goodsSortKey(text(1), text(2)).toLatin1();
        sqlite3_bind_text(write, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(write, 2, sqlite3_column_int64(read, 0));
        if (sqlite3_step(write) != SQLITE_DONE)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(run.db)));
        // Reset lets the same update be bound and stepped again for the next row; both parameters
        // are bound anew on each turn.
        sqlite3_reset(write);
    }
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(run.db)));
}

// C++ parts of the numbered steps, run before the step's script.
const std::map<int, void (*)(UpgradeRun &)> CppParts = {{1, resolveDuplicateBatches},
                                                        {2, addGoodsSortKey}};

// The step scripts by version, from the built-in copy of db/upgrade/.
QMap<int, QString> stepScripts()
{
    QMap<int, QString> out;
    // Only names like "3-….sql" count, and their leading number is the version the step leads to.
    // If two files carry one number, the later name in the listing replaces the earlier in the
    // map.
    static const QRegularExpression numbered(QStringLiteral("^(\\d+)-.*\\.sql$"));
    for (const QString &name : QDir(QStringLiteral(":/db/upgrade")).entryList(QDir::Files)) {
        const auto m = numbered.match(name);
        if (m.hasMatch())
            out.insert(m.captured(1).toInt(), QStringLiteral(":/db/upgrade/") + name);
    }
    return out;
}

// The statement text as SQLite compares it: comments gone, letters outside quotes in lower
// case, blanks only where they separate two words.
QString normalizedSql(const QString &sql)
{
    // For example, "CREATE TABLE t ( a INT, -- x⏎ b )" gives "create table t(a int,b)". The blanks
    // next to the parentheses and the comma go, and so does the comment, with its blank dropped
    // after the comma.
    QString out;
    QChar quote;
    bool pendingBlank = false;
    auto isPunct = [](QChar c) { return c == u'(' || c == u')' || c == u',' || c == u';'; };
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Inside quotes every character is copied as written, case kept, up to the closing
        // character. A doubled quote closes and at once reopens, so 'it''s' comes out unchanged.
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        // The loop stops on the newline, and the loop's own increment then skips it.
        if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
            while (i < sql.size() && sql[i] != u'\n')
                ++i;
            pendingBlank = true;
            continue;
        }
        if (c == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? sql.size() : end + 1;
            pendingBlank = true;
            continue;
        }
        if (c.isSpace()) {
            pendingBlank = true;
            continue;
        }
        // A single blank is kept only between two word characters: never at the start, and never
        // beside a parenthesis, comma or semicolon.
        if (pendingBlank && !out.isEmpty() && !isPunct(c) && !isPunct(out.back()))
            out += u' ';
        pendingBlank = false;
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[')
            quote = c == u'[' ? QChar(u']') : c;
        out += quote.isNull() ? c.toLower() : c;
    }
    return out;
}

// "kind name" -> normalized statement, for every object but SQLite's own.
QMap<QString, QString> objectsOf(sqlite3 *db)
{
    QMap<QString, QString> out;
    sqlite3_stmt *st = nullptr;
    // The escape makes '_' literal, so only names that begin with "sqlite_" are skipped.
    if (sqlite3_prepare_v2(
            db,
            "SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' "
            "ESCAPE '\\'",
            -1, &st, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    auto done = qScopeGuard([&] { sqlite3_finalize(st); });
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto text = [&](int i) {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
        };
        // The key is type and name with one blank between, for example "table x_zyb"; describe
        // splits it at that blank.
        out.insert(text(0) + u' ' + text(1), normalizedSql(text(2)));
    }
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    return out;
}

const QMap<QString, QString> &shippedObjects()
{
    // Built on the first call and kept: the shipped script runs in a private in-memory database
    // with the program's SQL functions registered, so the statements are those a freshly made file
    // holds.
    static const QMap<QString, QString> objects = [] {
        sqlite3 *mem = nullptr;
        sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE, nullptr);
        auto closeMem = qScopeGuard([&] { sqlite3_close(mem); });
        Database::registerFunctions(mem);
        exec(mem, shippedSchemaSql().toUtf8());
        return objectsOf(mem);
    }();
    return objects;
}

// A kind not named here is shown as SQLite's own word.
QString kindName(const QString &kind)
{
    if (kind == QLatin1String("table"))
        return QStringLiteral("数据表");
    if (kind == QLatin1String("index"))
        return QStringLiteral("索引");
    if (kind == QLatin1String("trigger"))
        return QStringLiteral("触发器");
    if (kind == QLatin1String("view"))
        return QStringLiteral("视图");
    return kind;
}

// "数据表 x_zyb" from the key "table x_zyb".
QString describe(const QString &key)
{
    const qsizetype blank = key.indexOf(u' ');
    return kindName(key.left(blank)) + u' ' + key.mid(blank + 1);
}

} // namespace

QString shippedSchemaSql()
{
    // Read on the first call and kept; a missing resource throws DbError from that call.
    static const QString sql = resourceText(QStringLiteral(":/db/schema.sql"));
    return sql;
}

int shippedSchemaVersion()
{
    static const int version = [] {
        static const QRegularExpression re(QStringLiteral("PRAGMA\\s+user_version\\s*=\\s*(\\d+)"),
                                           QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(shippedSchemaSql());
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }();
    return version;
}

int schemaVersionOf(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    if (version < 0)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    return version;
}

// Builds both cached values now, so later checks only read them.
void prepareSchemaComparison()
{
    shippedSchemaVersion();
    shippedObjects();
}

// Reports missing, differing and extra objects, in the sorted order of their keys. An empty string
// means the schemas match in every object.
QString schemaDifference(sqlite3 *db)
{
    const QMap<QString, QString> &want = shippedObjects();
    const QMap<QString, QString> have = objectsOf(db);
    QStringList why;
    for (auto it = want.begin(); it != want.end(); ++it) {
        if (!have.contains(it.key()))
            why << QStringLiteral("缺少%1").arg(describe(it.key()));
        else if (have.value(it.key()) != it.value())
            why << QStringLiteral("%1的结构不同").arg(describe(it.key()));
    }
    for (auto it = have.begin(); it != have.end(); ++it)
        if (!want.contains(it.key()))
            why << QStringLiteral("多出%1").arg(describe(it.key()));
    return why.join(QStringLiteral("；"));
}

// False, with nothing written, when the file is already at the shipped version. A file from a
// newer program is refused before any change.
bool upgradeSchema(sqlite3 *db, const std::function<void(const QString &)> &notice)
{
    const int target = shippedSchemaVersion();
    const int from = schemaVersionOf(db);
    if (from > target)
        throw UnusableDatabase(
            QStringLiteral("数据文件由较新版本的程序建立（数据版本 %1，本程序只能使用到版本 %2）")
                .arg(from)
                .arg(target));
    if (from == target)
        return false;
    const QMap<int, QString> scripts = stepScripts();
    // The write lock is taken before the first step. The guard rolls back on any throw, so the
    // file ends either fully upgraded or as it was.
    exec(db, "BEGIN IMMEDIATE");
    auto rollback = qScopeGuard([&] { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); });
    UpgradeRun run{db, {}};
    // For example, from 0 to 2 this runs resolveDuplicateBatches and then script 1 and sets
    // version 1, then addGoodsSortKey and script 2 and sets version 2. A missing script aborts the
    // whole transaction.
    for (int v = from + 1; v <= target; ++v) {
        if (!scripts.contains(v))
            throw DbError(QStringLiteral("程序缺少数据库升级步骤 %1").arg(v));
        try {
            if (auto part = CppParts.find(v); part != CppParts.end())
                part->second(run);
            exec(db, resourceText(scripts.value(v)).toUtf8());
        } catch (const UnusableDatabase &) {
            throw;
        } catch (const DbError &e) {
            // A step meets what no earlier build made: the file is not one of ours.
            const int code = sqlite3_errcode(db) & 0xff;
            if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_IOERR ||
                code == SQLITE_FULL || code == SQLITE_BUSY || code == SQLITE_LOCKED ||
                code == SQLITE_READONLY)
                throw;
            throw UnusableDatabase(
                QStringLiteral("不是本程序较早版本的数据文件，不能升级（%1）").arg(e.text()));
        }
        // Written after each step, but it lasts only if the final COMMIT does.
        exec(db, QByteArray("PRAGMA user_version=") + QByteArray::number(v));
    }
    // The steps together must produce exactly the shipped schema, or the whole upgrade is rolled
    // back.
    const QString difference = schemaDifference(db);
    if (!difference.isEmpty())
        throw UnusableDatabase(
            QStringLiteral("升级后的数据库结构与本程序不符：%1").arg(difference));
    if (notice && !run.notices.isEmpty())
        notice(run.notices.join(u'\n'));
    exec(db, "COMMIT");
    rollback.dismiss();
    return true;
}

// Reads the 100-byte header without SQLite. The page size is bytes 16–17, big-endian, where 1
// stands for 65536; for example, 0x10 0x00 gives 4096. A value outside the allowed fields is
// treated as damage, while fields 18, 19 and 56 that differ from this program's give their own
// message.
void checkFileHeader(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(f.errorString());
    const QByteArray h = f.read(100);
    if (h.size() < 100 || !h.startsWith(QByteArray("SQLite format 3\0", 16)))
        throw DbError(QStringLiteral("不是数据库文件"));
    auto byte = [&](int i) { return quint32(quint8(h[i])); };
    auto be32 = [&](int i) {
        return byte(i) << 24 | byte(i + 1) << 16 | byte(i + 2) << 8 | byte(i + 3);
    };
    quint32 pageSize = byte(16) << 8 | byte(17);
    if (pageSize == 1)
        pageSize = 65536;
    auto damaged = [](const QString &why) {
        return UnusableDatabase(QStringLiteral("文件已损坏（%1）").arg(why));
    };
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0 || byte(21) != 64 ||
        byte(22) != 32 || byte(23) != 32 || be32(44) < 1 || be32(44) > 4)
        throw damaged(QStringLiteral("文件头不对"));
    if (byte(18) != 1 || byte(19) != 1 || be32(56) != 1)
        throw UnusableDatabase(QStringLiteral("文件的存储格式不是本程序的格式"));
    const qint64 size = f.size();
    const quint32 pages = be32(28);
    // The page count in the header is trusted only when it was written with the last change.
    const bool countValid = pages != 0 && be32(24) == be32(92);
    if (size % pageSize != 0 || (countValid && size < qint64(pages) * pageSize))
        throw damaged(QStringLiteral("文件不完整"));
}

// With a tick, SQLite calls it every 100000 steps of the check and the handler returns 0, so it
// never stops the check. The guard removes the handler on every exit, so the pointer to tick is
// not kept.
QString integrityProblems(sqlite3 *db, const std::function<void()> &tick, bool quick)
{
    if (tick)
        sqlite3_progress_handler(
            db, 100000,
            [](void *p) {
                (*static_cast<const std::function<void()> *>(p))();
                return 0;
            },
            const_cast<std::function<void()> *>(&tick));
    auto stopTicks = qScopeGuard([&] { sqlite3_progress_handler(db, 0, nullptr, nullptr); });
    try {
        const QList<QStringList> rows =
            rowsOf(db, quick ? "PRAGMA quick_check(10)" : "PRAGMA integrity_check(10)");
        // Clean only when the check answers with one row "ok". Otherwise up to 10 findings are
        // joined, and an error in running the check is returned as text.
        if (rows.size() == 1 && rows[0].value(0) == QLatin1String("ok"))
            return {};
        QStringList found;
        for (const QStringList &r : rows)
            found << r.value(0);
        return found.join(u'\n');
    } catch (const DbError &e) {
        return e.text();
    }
}

// An empty result means the file passed. The file is opened read-only, so checking it changes
// nothing; the guard closes the connection whether or not the open succeeded.
QString copyProblems(const QString &path, const std::function<void()> &tick, bool quick)
{
    try {
        checkFileHeader(path);
    } catch (const DbError &e) {
        return e.text();
    }
    sqlite3 *db = nullptr;
    auto closeDb = qScopeGuard([&] { sqlite3_close_v2(db); });
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    const QString problems = integrityProblems(db, tick, quick);
    return problems.isEmpty() ? QString() : QStringLiteral("完整性检查未通过：%1").arg(problems);
}

// Older files get an integrity check, unless checkedWhole says one was already done, and then the
// upgrade. A file at the shipped version must match the shipped schema, and a newer one is refused
// by upgradeSchema.
void checkAndUpgrade(sqlite3 *db, const std::function<void(const QString &)> &notice,
                     const std::function<void()> &tick, bool checkedWhole)
{
    try {
        const int version = schemaVersionOf(db);
        if (version < shippedSchemaVersion()) {
            // The one write an open may make goes only into a file that is whole.
            const QString problems = checkedWhole ? QString() : integrityProblems(db, tick);
            if (!problems.isEmpty())
                throw UnusableDatabase(QStringLiteral("文件已损坏（%1）").arg(problems));
            upgradeSchema(db, notice);
            return;
        }
        if (version == shippedSchemaVersion()) {
            const QString difference = schemaDifference(db);
            if (!difference.isEmpty())
                throw UnusableDatabase(
                    QStringLiteral("数据库结构与本程序不符：%1").arg(difference));
            return;
        }
        upgradeSchema(db, notice); // refuses the later version
    } catch (const UnusableDatabase &) {
        throw;
    } catch (const DbError &e) {
        // A DbError whose last SQLite code is CORRUPT or NOTADB means a damaged file. Other
        // DbErrors, such as a busy file, pass through unchanged.
        const int code = sqlite3_errcode(db) & 0xff;
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
            throw UnusableDatabase(QStringLiteral("文件已损坏（%1）").arg(e.text()));
        throw;
    }
}
