/*
 * Lists, searches and writes customers and suppliers in x_khmcb, where bz holds the kind text. The
 * writes bind every party field through bindParty and each runs a statement of its own. saveParty
 * first counts rows of the same name and kind, then chooses between an update and an insert.
 */
#include "domain/masterdata/parties.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "domain/likepatterns.h"

QString partyKind(bool suppliers)
{
    return suppliers ? QStringLiteral("供应商") : QStringLiteral("客户");
}

BoundQuery partiesOfKind(const QString &kind)
{
    // kind goes through the typed constructor, so it binds as text.
    return {{QStringLiteral("select * from x_khmcb where bz= :bz  order by iid ")},
            {{QStringLiteral("bz"), kind}}};
}

BoundQuery partySearch(const QString &name, const QString &phone)
{
    BoundQuery q{
        {QStringLiteral("select * from x_khmcb where khmc like :khmc escape char(92)    ")},
        {{QStringLiteral("khmc"), likeContains(name)}}};
    if (!phone.isEmpty()) {
        q.lines << QStringLiteral("  and khdh like :khdh escape char(92)");
        // The phone filter is a prefix match: for example, "138" becomes "138%".
        q.param(QStringLiteral("khdh")).setString(likePrefix(phone));
    }
    q.lines << QStringLiteral(" order by iid ");
    return q;
}

namespace
{

// Binds every field of a party; a statement uses the ones it names.
void bindParty(Dataset &q, const Party &party)
{
    q.param(QStringLiteral("khmc")).setString(party.name);
    q.param(QStringLiteral("khdh")).setString(party.phone);
    q.param(QStringLiteral("khdz")).setString(party.address);
    q.param(QStringLiteral("pyzjh")).setString(party.code);
    q.param(QStringLiteral("bz")).setString(party.kind);
}

} // namespace

void saveParty(DataModule &dm, const Party &party)
{
    Dataset c(dm.democnn, QStringLiteral("partyCount"));
    c.sql({QStringLiteral(
        "select count(*) as expr1001 from x_khmcb where khmc= :khmc and bz= :bz  ")});
    // Of the bound fields, the count statement uses only khmc and bz.
    bindParty(c, party);
    c.open();
    const bool exists = c.field(QStringLiteral("expr1001")).asInt() != 0;
    c.close();
    Dataset q(dm.democnn, QStringLiteral("partySave"));
    // For an existing name and kind, the update's where repeats the count's condition, so every
    // matching row changes.
    if (exists)
        q.sql({QStringLiteral(
            "update x_khmcb set khdh= :khdh,khdz= :khdz where khmc= :khmc and bz= :bz ")});
    else
        q.sql({QStringLiteral(
            "insert into x_khmcb(khmc,khdh,khdz,pyzjh,bz) values(:khmc,:khdh,:khdz,:pyzjh,:bz)")});
    bindParty(q, party);
    q.exec();
}

void updateParty(DataModule &dm, qint64 iid, const Party &party)
{
    Dataset q(dm.democnn, QStringLiteral("partyUpdate"));
    q.sql({QStringLiteral("update x_khmcb set khmc= :khmc,khdh= :khdh,khdz= :khdz,pyzjh= "
                          ":pyzjh,bz= :bz  where iid= :iid ")});
    bindParty(q, party);
    q.param(QStringLiteral("iid")).setInt(iid);
    q.exec();
}

void deleteParty(DataModule &dm, qint64 iid)
{
    Dataset q(dm.democnn, QStringLiteral("partyDelete"));
    q.sql({QStringLiteral("delete from x_khmcb where iid= :iid ")});
    q.param(QStringLiteral("iid")).setInt(iid);
    q.exec();
}
