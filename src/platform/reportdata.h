#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class DataModule;

// One record of a print buffer: field name in lower case -> value (an invalid QVariant is Null).
using ReportRecord = QHash<QString, QVariant>;

struct ReportMaster {
    ReportRecord fields;
    QList<ReportRecord> details;
};

// The rows a report prints: the page heads or parties of tb_khb with their lines of tb_mxb,
// read through one of the data module's master-detail pairs.
class ReportData
{
public:
    QStringList masterFields;
    QStringList detailFields;
    QList<ReportMaster> masters;

    bool hasField(const QString &name) const;

    // The pairs templates name: "qkhdb_s"/"qdddb_s" (documents, linked on zdjh),
    // "qkhdbd_s"/"qddddb_s" (batch statements, linked on khmc), "qkhdzdb_s"/"qdddzdb_s"
    // (period statements, linked on zdjh, lines in ixh order).
    static QStringList masterNames();
    static QString detailNameOf(const QString &masterName); // empty for an unknown master

    // Opens the pair's datasets on the print buffers and reads them; the datasets are closed
    // again afterwards. Throws AppError for an unknown pair.
    static ReportData read(DataModule &dm, const QString &masterName, const QString &detailName);
};
