/*
 * Inserts saved document lines and headers into the fixture's tables as SQL text, and reads one
 * field of an open dataset back as strings. SavedLine and SavedHeader hold the column values, and
 * their defaults describe an outbound document of quantity 1 and amount 10. insertLines and
 * insertHeaders run one insert per entry, in the order given. They quote text through lit() and
 * write numbers with QString::number. column() turns a Dataset's rows into a list that tests
 * compare with an expected list.
 */
#pragma once
#include "data/dataset.h"
#include "fixture.h"

#include <QStringList>

// Saved lines and headers written straight into the fixture's tables.
namespace linequerytest
{

// One row of x_djmxb as insertLines writes it. The first six fields have no default and must be
// given; the rest default to an outbound line of quantity 1 and amount 10 with empty texts.
struct SavedLine {
    const char *djh;
    const char *khmc;
    const char *khzjh;
    const char *spmc;
    const char *spzjh;
    const char *drq; // stored form "YYYY-MM-DD HH:MM:SS"
    const char *djlx = "出库单";
    double sl = 1;
    double je = 10;
    const char *ywy = "";
    const char *ph = "";
    const char *yxrq = "";
    const char *xhgg = "";
};

// A text literal of the fixture's SQL.
inline QString lit(const char *text)
{
    // Doubling each single quote keeps the text one literal: a'b becomes 'a''b'.
    return QLatin1Char('\'') +
           QString::fromUtf8(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

inline void insertLines(TestProgram &p, std::initializer_list<SavedLine> lines)
{
    for (const SavedLine &l : lines) {
        const QStringList values{lit(l.djh),
                                 lit(l.khmc),
                                 lit(l.khzjh),
                                 lit(l.spmc),
                                 lit(l.spzjh),
                                 lit(l.drq),
                                 lit(l.djlx),
                                 QString::number(l.sl),
                                 QString::number(l.je),
                                 lit(l.ywy),
                                 lit(l.ph),
                                 lit(l.yxrq),
                                 lit(l.xhgg)};
        // The column list follows the order of the values list built above; a field added to one
        // must be added to the other.
        p.sql(QStringLiteral("insert into x_djmxb(djh,khmc,khzjh,spmc,spzjh,drq,djlx,sl,je,ywy,ph,"
                             "yxrq,xhgg) values(") +
              values.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
}

struct SavedHeader {
    const char *djh;
    const char *khmc;
    const char *khzjh;
    const char *drq;
    const char *djlx = "出库单";
    double zsl = 1;
    double zje = 10;
    double wfkje = 0;
};

inline void insertHeaders(TestProgram &p, std::initializer_list<SavedHeader> headers)
{
    for (const SavedHeader &h : headers) {
        const QStringList values{lit(h.djh),
                                 lit(h.khmc),
                                 lit(h.khzjh),
                                 lit(h.drq),
                                 lit(h.djlx),
                                 QString::number(h.zsl),
                                 QString::number(h.zje),
                                 QString::number(h.wfkje)};
        p.sql(QStringLiteral("insert into x_djhzb(djh,khmc,khzjh,drq,djlx,zsl,zje,wfkje) values(") +
              values.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
}

// One field of every row of an open dataset, in its order; "(closed)" when it is not open.
inline QStringList column(const Dataset &q, const char *field)
{
    // A closed dataset gives one marker entry, so it never compares equal to the empty list that
    // an open dataset with no rows gives.
    if (!q.active())
        return {QStringLiteral("(closed)")};
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.value(r, q.fieldIndex(QString::fromUtf8(field))).asString();
    return out;
}

} // namespace linequerytest
