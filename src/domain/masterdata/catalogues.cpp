/*
 * Reads and edits three small lookup tables: manufacturers, certificate numbers and storage
 * conditions. The list builders return fixed statements with no parameters. The drop-down readers
 * run those same statements on a fresh dataset and collect one column. Before inserting,
 * addManufacturer and addCertificate count the existing rows that have the same value in a single
 * column. Each write opens its own short-lived dataset on the given database.
 */
#include "domain/masterdata/catalogues.h"

#include "data/dataset.h"

namespace
{

// The drop-down readers reuse these exact statements, so a grid and its drop-down list entries in
// the same order.
const QString ManufacturersSql = QStringLiteral("select * from x_sccjb order by iid ");
const QString CertificatesSql = QStringLiteral("select * from x_pzwjb order by iid ");
const QString ConditionsSql = QStringLiteral("select * from x_cytjb order by cytj collate pinyin ");

// The count of rows of a catalogue whose column equals value.
int countOf(Database &db, const QString &table, const QString &column, const QString &value)
{
    Dataset q(db, QStringLiteral("catalogueCount"));
    q.sql(
        {QStringLiteral("select count(*) as expr1001 from %1 where %2= :%2 ").arg(table, column)});
    q.param(column).setString(value);
    q.open();
    // expr1001 is the alias that the statement above gives to count(*).
    return int(q.field(QStringLiteral("expr1001")).asInt());
}

void deleteRow(Database &db, const QString &table, qint64 iid)
{
    Dataset q(db, QStringLiteral("catalogueDelete"));
    // The table name is formatted into the text, and only iid is bound.
    q.sql({QStringLiteral("delete from %1 where iid= :iid ").arg(table)});
    q.param(QStringLiteral("iid")).setInt(iid);
    q.exec();
}

// Inserts one row of named text values.
void insertRow(Database &db, const QString &sql, const QList<QPair<QString, QString>> &values)
{
    Dataset q(db, QStringLiteral("catalogueInsert"));
    q.sql({sql});
    for (const auto &[name, value] : values)
        q.param(name).setString(value);
    q.exec();
}

} // namespace

BoundQuery manufacturerList()
{
    return {{ManufacturersSql}, {}};
}

BoundQuery certificateList()
{
    return {{CertificatesSql}, {}};
}

BoundQuery conditionList()
{
    return {{ConditionsSql}, {}};
}

QStringList certificateNumbers(Database &db)
{
    Dataset q(db, QStringLiteral("certificateNumbers"));
    return columnValues(q, CertificatesSql, QStringLiteral("pzwj"));
}

QStringList conditionNames(Database &db)
{
    Dataset q(db, QStringLiteral("conditionNames"));
    return columnValues(q, ConditionsSql, QStringLiteral("cytj"));
}

void addManufacturer(Database &db, const QString &name, const QString &code)
{
    // Only the name is checked, so adding an existing name again with a different code leaves the
    // first code in place.
    if (countOf(db, QStringLiteral("x_sccjb"), QStringLiteral("sccj"), name) == 0)
        insertRow(db, QStringLiteral("insert into x_sccjb(sccj,pyzjh) values(:sccj,:pyzjh)"),
                  {{QStringLiteral("sccj"), name}, {QStringLiteral("pyzjh"), code}});
}

void addCertificate(Database &db, const QString &number)
{
    if (countOf(db, QStringLiteral("x_pzwjb"), QStringLiteral("pzwj"), number) == 0)
        insertRow(db, QStringLiteral("insert into x_pzwjb(pzwj) values(:pzwj)"),
                  {{QStringLiteral("pzwj"), number}});
}

void addCondition(Database &db, const QString &condition)
{
    insertRow(db, QStringLiteral("insert into x_cytjb(cytj) values(:cytj) "),
              {{QStringLiteral("cytj"), condition}});
}

void deleteManufacturer(Database &db, qint64 iid)
{
    deleteRow(db, QStringLiteral("x_sccjb"), iid);
}

void deleteCertificate(Database &db, qint64 iid)
{
    deleteRow(db, QStringLiteral("x_pzwjb"), iid);
}

void deleteCondition(Database &db, qint64 iid)
{
    deleteRow(db, QStringLiteral("x_cytjb"), iid);
}
