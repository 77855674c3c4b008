#pragma once
#include "documents/entrytabbase.h"

#include <memory>

class Session;
namespace Ui
{
class PurchaseEntryTab;
}

// The purchase (inbound) document entry tab.
class PurchaseEntryTab : public EntryTabBase
{
    Q_OBJECT
public:
    explicit PurchaseEntryTab(Session &session, QWidget *parent = nullptr);
    ~PurchaseEntryTab() override;

    // The main window's preset at its first show: the biller list holds the staff and shows the
    // operator who logged in.
    void presetBiller(const QString &operatorName);

    void BitBtn112Click(); // 新增一张单据: a new purchase document
    void BitBtn79Click();  // >>> supplier
    void BitBtn82Click();  // >>> goods batch, by the model box
    void BitBtn107Click(); // >>> manufacturer
    void BitBtn78Click();  // >>> date
    void BitBtn109Click(); // >>> production date
    void BitBtn108Click(); // >>> expiry date
    void BitBtn81Click();  // 输入完一行确定
    void BitBtn80Click();  // 重填一行
    void BitBtn106Click(); // 删除一行
    void comjerClick();    // the line's amount, on every change of price or quantity
    void DBGrid21DblClick();
    void BitBtn103Click(); // 修改 (hidden): the line-edit dialog
    void BitBtn83Click();  // 保存整张单据
    void BitBtn111Click(); // 删除整张单据
    void BitBtn110Click(); // 打印预览
    void prtrClick();      // (hidden) print without preview
    void btnfhrClick();    // (hidden) page ids of the working lines
    void BitBtn115Click(); // 报表设计
    void BitBtn113Click(); // 前一张单据
    void BitBtn114Click(); // 后一张单据

    // "修改" of the purchase line query: a new document, then the saved document of the
    // selected line, whose values fill the header boxes.
    void OpenDocumentForEdit(const ReopenedLine &line);

protected:
    void startNewDocument() override { BitBtn112Click(); }

private:
    std::unique_ptr<Ui::PurchaseEntryTab> ui;
};
