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

    void onNewDocument(); // 新增一张单据: a new sales document
    void onChooseOutbound();
    void onChooseInbound();
    void onPickParty();          // >>> party
    void onPickGoodsBatch();     // >>> goods batch, by the model box
    void onPickManufacturer();   // >>> manufacturer
    void onPickDate();           // >>> date
    void onPickProductionDate(); // >>> production date
    void onPickExpiryDate();     // >>> expiry date
    void onConfirmLine();        // 输入完一行确定
    void onClearLine();          // 重填一行
    void onDeleteLine();         // 删除一行
    void onComputeLineAmount();  // the line's amount, on every change of price or quantity
    void onSelectLine(const QModelIndex &index);
    void onEditLine();
    void onEditLineHidden();    // 修改 (hidden): the line-edit dialog
    void onSaveDocument();      // 保存整张单据
    void onDeleteDocument();    // 删除整张单据
    void onPreviewDocument();   // 打印预览
    void onPrintDocument();     // (hidden) print without preview
    void onNumberLinePages();   // (hidden) page ids of the working lines
    void onDesignTemplate();    // 报表设计
    void onShowBlankFormMenu(); // 打印空白表: pops up blankFormMenu_
    void onPrintBlankForm();    // 空白报表打印
    void onDesignBlankForm();   // 空白表格设计
    void onPreviousDocument();  // 前一张单据
    void onNextDocument();      // 后一张单据

    // "修改" of the sales line query: a new document, then the saved document of the selected
    // line, whose values fill the header and batch boxes.
    void openDocumentForEdit(const ReopenedLine &line);

    // The blank-form menu of BitBtn76.
    QMenu *blankFormMenu_ = nullptr;
    QAction *printBlankFormAction_ = nullptr, *designBlankFormAction_ = nullptr;

protected:
    void startNewDocument() override { onNewDocument(); }
    void resetForDocumentType(const QString &djlx) override;

private:
    std::unique_ptr<Ui::SalesEntryTab> ui;
    QList<QPointer<QComboBox>> otherStaffLists_;
};
