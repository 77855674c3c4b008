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

    void onNewDocument();        // 新增一张单据: a new purchase document
    void onPickParty();          // >>> supplier
    void onPickGoodsBatch();     // >>> goods batch, by the model box
    void onPickManufacturer();   // >>> manufacturer
    void onPickDate();           // >>> date
    void onPickProductionDate(); // >>> production date
    void onPickExpiryDate();     // >>> expiry date
    void onConfirmLine();        // 输入完一行确定
    void onClearLine();          // 重填一行
    void onDeleteLine();         // 删除一行
    void onComputeLineAmount();  // the line's amount, on every change of price or quantity
    void onEditLine();
    void onEditLineHidden();   // 修改 (hidden): the line-edit dialog
    void onSaveDocument();     // 保存整张单据
    void onDeleteDocument();   // 删除整张单据
    void onPreviewDocument();  // 打印预览
    void onPrintDocument();    // (hidden) print without preview
    void onNumberLinePages();  // (hidden) page ids of the working lines
    void onDesignTemplate();   // 报表设计
    void onPreviousDocument(); // 前一张单据
    void onNextDocument();     // 后一张单据

    // "修改" of the purchase line query: a new document, then the saved document of the
    // selected line, whose values fill the header boxes.
    void openDocumentForEdit(const ReopenedLine &line);

protected:
    void startNewDocument() override { onNewDocument(); }

private:
    std::unique_ptr<Ui::PurchaseEntryTab> ui;
};
