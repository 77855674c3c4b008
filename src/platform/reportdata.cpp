/*
 * Reads a report's master and detail rows from the data module into plain records and groups each
 * master's detail lines under it. A fixed table of dataset pairs, looked up case-insensitively by
 * master name, decides which DataModule datasets are used, which field links the two and in which
 * order detail rows come. read opens, copies and closes the datasets in turn.
 */
#include "platform/reportdata.h"

#include "data/datamodule.h"
#include "data/errors.h"

namespace
{

// Pointers to members let one table entry pick the DataModule datasets to use.
struct Pair {
    const char *master;
    const char *detail;
    Dataset DataModule::*masterSet;
    Dataset DataModule::*detailSet;
    const char *link;        // the master field the detail rows are selected by
    const char *detailOrder; // the order of a master's detail rows
};

const Pair pairs[] = {
    {"qkhdb_s", "qdddb_s", &DataModule::qkh, &DataModule::qdd, "zdjh", "zdjh,iid"},
    {"qkhdbd_s", "qddddb_s", &DataModule::qkhd, &DataModule::qddd, "khmc", "khmc,iid"},
    {"qkhdzdb_s", "qdddzdb_s", &DataModule::qkhdz, &DataModule::qdddz, "zdjh", "zdjh,ixh,iid"},
};

const Pair *findPair(const QString &masterName)
{
    for (const Pair &p : pairs)
        if (masterName.compare(QLatin1String(p.master), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// Field names are lower-cased and reused for every row, so each record keys by name; names becomes
// the dataset's field list even when it has no rows.
QList<ReportRecord> readAll(Dataset &ds, QStringList &names)
{
    QList<ReportRecord> out;
    names.clear();
    for (const QString &n : ds.fieldNames())
        names << n.toLower();
    for (int r = 0; r < ds.recordCount(); ++r) {
        ReportRecord rec;
        for (int c = 0; c < names.size(); ++c)
            rec.insert(names.at(c), ds.value(r, c).value());
        out << rec;
    }
    return out;
}

} // namespace

bool ReportData::hasField(const QString &name) const
{
    const QString n = name.toLower();
    return masterFields.contains(n) || detailFields.contains(n);
}

QStringList ReportData::masterNames()
{
    QStringList out;
    for (const Pair &p : pairs)
        out << QLatin1String(p.master);
    return out;
}

QString ReportData::detailNameOf(const QString &masterName)
{
    const Pair *p = findPair(masterName);
    return p ? QLatin1String(p->detail) : QString();
}

ReportData ReportData::read(DataModule &dm, const QString &masterName, const QString &detailName)
{
    const Pair *p = findPair(masterName);
    if (!p)
        throw AppError(QStringLiteral("报表数据集 %1 不存在").arg(masterName));
    // An empty detail name is allowed and means masters only; any other name must be the pair's
    // own detail.
    if (!detailName.isEmpty() &&
        detailName.compare(QLatin1String(p->detail), Qt::CaseInsensitive) != 0)
        throw AppError(QStringLiteral("报表数据集 %1 不是 %2 的明细").arg(detailName, masterName));

    ReportData data;
    Dataset &master = dm.*(p->masterSet);
    // Every pair runs the same fixed queries on tb_khb and tb_mxb; the pair only changes which
    // datasets run them and the detail order.
    master.sql({QStringLiteral("select * from tb_khb order by iid ")});
    master.open();
    const QList<ReportRecord> heads = readAll(master, data.masterFields);
    master.close();

    QList<ReportRecord> lines;
    if (!detailName.isEmpty()) {
        Dataset &detail = dm.*(p->detailSet);
        detail.sql({QStringLiteral("select * from tb_mxb order by %1 ")
                        .arg(QLatin1String(p->detailOrder))});
        detail.open();
        lines = readAll(detail, data.detailFields);
        detail.close();
    }

    const QString link = QLatin1String(p->link);
    // Details are grouped by the link field's text: with link zdjh, every line whose zdjh is "A1"
    // goes, in read order, to each master whose zdjh is "A1"; a master with no matching lines gets
    // an empty list.
    QHash<QString, QList<ReportRecord>> byLink;
    for (const ReportRecord &line : lines)
        byLink[line.value(link).toString()] << line;
    for (const ReportRecord &h : heads)
        data.masters << ReportMaster{h, byLink.value(h.value(link).toString())};
    return data;
}
