#pragma once
#include "documents/entrytabbase.h"

#include <QPointer>
#include <memory>

class QAction;
class QComboBox;
class QMenu;
class QModelIndex;
class Session;
namespace Ui
{
class SalesEntryTab;
}

// The sales (outbound) document entry tab.
class SalesEntryTab : public EntryTabBase
{
    Q_OBJECT
public:
    explicit SalesEntryTab(Session &session, QWidget *parent = nullptr);
    ~SalesEntryTab() override;

    // The main window's presets at its first show: the expiry box shows today, the certificate
    // box is empty, the biller is the operator who logged in and the document date is today.
    void presetAtStart(const QString &today, const QString &operatorName);
    // The sales-only operator: outbound documents only, the inbound radio hidden and disabled.
    void limitToOutbound();

    // Staff lists of other tabs that a new sales document refills along with its own: the
    // salesman filter of the sales line query (ComboBox8) and the profit tab's (ComboBox9).
    void setStaffDropDowns(const QList<QComboBox *> &boxes);

    void BitBtn9Click(); // 新增一张单据: a new sales document
    void rrb7Click();
    void rrb8Click();
    void BitBtn7Click();  // >>> party
    void BitBtn8Click();  // >>> goods batch, by the model box
    void BitBtn36Click(); // >>> manufacturer
    void BitBtn6Click();  // >>> date
    void BitBtn71Click(); // >>> production date
    void BitBtn37Click(); // >>> expiry date
    void BitBtn5Click();  // 输入完一行确定
    void BitBtn1Click();  // 重填一行
    void BitBtn13Click(); // 删除一行
    void comjeClick();    // the line's amount, on every change of price or quantity
    void DBGrid1CellClick(const QModelIndex &index);
    void DBGrid1DblClick();
    void BitBtn12Click(); // 修改 (hidden): the line-edit dialog
    void BitBtn2Click();  // 保存整张单据
    void BitBtn4Click();  // 删除整张单据
    void BitBtn3Click();  // 打印预览
    void prtClick();      // (hidden) print without preview
    void btnfhClick();    // (hidden) page ids of the working lines
    void BitBtn31Click(); // 报表设计
    void BitBtn76Click(); // 打印空白表: pops up pop2
    void N1Click();       // 空白报表打印
    void N2Click();       // 空白表格设计
    void BitBtn10Click(); // 前一张单据
    void BitBtn11Click(); // 后一张单据

    // "修改" of the sales line query: a new document, then the saved document of the selected
    // line, whose values fill the header and batch boxes.
    void OpenDocumentForEdit(const ReopenedLine &line);

    // The blank-form menu of BitBtn76.
    QMenu *pop2 = nullptr;
    QAction *N1 = nullptr, *N2 = nullptr;

protected:
    void startNewDocument() override { BitBtn9Click(); }
    void resetForDocumentType(const QString &djlx) override;

private:
    std::unique_ptr<Ui::SalesEntryTab> ui;
    QList<QPointer<QComboBox>> otherStaffLists_;
};
