/*
 * Runs the list queries shared by the customer and supplier tabs on the data module's qzqk and
 * qhkmx datasets. Their totals are read with a separate statement on the session's database. Each
 * builder returns a ListQuery that pairs the grid's list with its totals statement.
 */
#include "accounts/receivablequeries.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "domain/accounts/receivables.h"
#include "platform/datagrid.h"

#include <QHeaderView>

double openOpenAmounts(Session &session, const QString &typed, const QString &djlx)
{
    const ListQuery s = openAmountsList(typed, djlx);
    s.list.openIn(session.dm->qzqk);
    // readNumbers yields one value per named column. Only wfkje is asked for, so front() is that
    // total.
    return readNumbers(*session.db, s.totals, {QStringLiteral("wfkje")}).front();
}

double openPartyMoneyRecords(Session &session, const QString &typed, const QString &from,
                             const QString &to, const QString &kind, bool byDate)
{
    // qhkmx is closed before the builder runs. If partyMoneyRecordsList throws on a bad date, the
    // grid shows no records instead of the previous ones.
    session.dm->qhkmx.close();
    const ListQuery s = partyMoneyRecordsList(typed, from, to, kind, byDate);
    s.list.openIn(session.dm->qhkmx);
    return readNumbers(*session.db, s.totals, {QStringLiteral("expr1001")}).front();
}

void bindReceivablesGrids(Session &session, DataGrid &openGrid, DataGrid &recordGrid,
                          const ReceivablesTitles &t)
{
    DataModule &dm = *session.dm;
    openGrid.setColumns({{"khmc", t.party, 200}, {"wfkje", t.openAmount, 160}});
    openGrid.setDataset(&dm.qzqk);
    recordGrid.setColumns({{"zddh", "自动单号", 130},
                           {"sddh", "手动单号", 100},
                           {"qkdh", t.document, 130},
                           {"khmc", t.recordParty, 160},
                           {"lxdh", "联系电话", 100},
                           {"zy", "摘要", 140},
                           {"hkje", t.amount, 90},
                           {"djrq", t.date, 90},
                           {"czy", "操作员", 60}});
    recordGrid.setDataset(&dm.qhkmx);
    // Header clicks are turned off on both grids, so their titles do not re-sort the rows.
    for (DataGrid *g : {&openGrid, &recordGrid})
        g->horizontalHeader()->setSectionsClickable(false);
}
