/*
 * Sets up what the two line-query tabs share: the grid's columns over qdjcx with the tab's own
 * titles, the party box's pick button, and which sort radio is checked. The caller passes only
 * titles and widgets; the columns and the dataset are the same for both tabs.
 */
#include "documents/linequerysetup.h"

#include "data/datamodule.h"
#include "data/session.h"
#include "platform/datagrid.h"
#include "platform/focusbutton.h"
#include "platform/gridfinder.h"

#include <QAbstractButton>
#include <QLineEdit>

void setUpLineQueryGrid(DataGrid *grid, Session &session, const QString &partyTitle,
                        const QString &numberTitle, const QString &amountTitle)
{
    grid->setSerialColumn(true);
    // Each column is a qdjcx field, a title and a width in pixels. Only the number, party and
    // amount titles come from the caller, so both tabs list the same fields in the same order.
    grid->setColumns({
        {QStringLiteral("djh"), numberTitle, 130},
        {QStringLiteral("khmc"), partyTitle, 160},
        {QStringLiteral("khdh"), QStringLiteral("电话"), 100},
        {QStringLiteral("khdz"), QStringLiteral("地址"), 160},
        {QStringLiteral("spmc"), QStringLiteral("商品名称"), 150},
        {QStringLiteral("xhgg"), QStringLiteral("规格"), 100},
        {QStringLiteral("dw"), QStringLiteral("单位"), 50},
        {QStringLiteral("sl"), QStringLiteral("数量"), 70},
        {QStringLiteral("dj"), QStringLiteral("单价"), 70},
        {QStringLiteral("je"), amountTitle, 90},
        {QStringLiteral("drq"), QStringLiteral("日期"), 90},
        {QStringLiteral("jsr"), QStringLiteral("开票员"), 70},
        {QStringLiteral("ph"), QStringLiteral("批号"), 90},
        {QStringLiteral("zl"), QStringLiteral("注册证号"), 130},
        {QStringLiteral("scrq"), QStringLiteral("生产日期"), 90},
        {QStringLiteral("yxrq"), QStringLiteral("有效日期"), 90},
        {QStringLiteral("sccj"), QStringLiteral("生产厂家"), 150},
        {QStringLiteral("jx"), QStringLiteral("生产许可证号"), 120},
        {QStringLiteral("ylk"), QStringLiteral("储运方式"), 80},
        {QStringLiteral("djlx"), QStringLiteral("单据类型"), 70},
        {QStringLiteral("ywy"), QStringLiteral("业务员"), 70},
        {QStringLiteral("sgdh"), QStringLiteral("手工单号"), 110},
    });
    // The dataset is set after the columns so they bind to it. The GridFinder is made over the
    // grid, and no pointer to it is kept here.
    grid->setDataset(&session.dm->qdjcx);
    new GridFinder(grid, session);
}

void setUpLineQueryControls(QLineEdit *partyBox, QAbstractButton *partyButton,
                            QAbstractButton *hiddenButton)
{
    // The FocusButton made here ties partyButton to partyBox, and its pointer is not kept.
    new FocusButton(partyBox, partyButton);
    hiddenButton->hide();
}

// Returns the first checked radio. Three radios with only the second checked give 1. Three with
// none checked give 2, the last. An empty list gives -1.
int sortRadio(const QList<QAbstractButton *> &radios)
{
    for (int i = 0; i < radios.size(); ++i)
        if (radios[i]->isChecked())
            return i;
    return int(radios.size()) - 1;
}
