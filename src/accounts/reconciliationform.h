#pragma once
#include "domain/accounts/reconciliation.h"

#include <QDialog>
#include <memory>

class QAction;
class QMenu;
class Session;
namespace Ui
{
class ReconciliationForm;
}

// The period reconciliation with one party, shared by the customer form CustomerReconciliationForm
// and the supplier form SupplierReconciliationForm: party and period, the statement built into the
// work tables and shown in DBGridEh2, its export, print, template design and delete.
class ReconciliationForm : public QDialog
{
    Q_OBJECT
public:
    ReconciliationForm(Session &session, ReconciliationSide side, QWidget *owner);
    ~ReconciliationForm() override;

    ReconciliationSide side() const { return side_; }

    void onShow();
    void onClose();
    void onOpenCurrentPage();
    void onPickParty();            // ">>>" of Edit1: party pick
    void onBuildStatement();       // 查询统计: buildPeriodStatement
    void onExportStatement();      // 导出Excel
    void onPrintStatement();       // 打印: printPeriodStatement
    void onCloseForm();            // 返回
    void onDesignTemplate();       // 报表设计
    void onDeleteStatement();      // 删除当前对账数据
    void onNumberStatementPages(); // hidden: assignStatementNumber
    void onArchiveStatement();     // hidden 保存对账数据: archivePeriodStatement

    // The history tab, kept out of the operator's reach.
    void onSearchArchive();           // 查询历史记录
    void onShowArchivedRows();        // the rows of the clicked head
    void onRememberArchivedRow();     // remembers the clicked row
    void onEditArchivedRow();         // 修改一行记录
    void onDeleteArchivedStatement(); // 删除对账数据
    void onExportArchivedRows();      // 导出明细到Excel
    void onPrintArchivedStatement();  // 打印
    void onNumberArchivedPages();     // hidden: the archived statement's number
    void onPickArchiveParty();        // ">>>" of Edit5: customer pick
    void onCloseArchive();            // 返回

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::ReconciliationForm> ui;
    // The history rows' pop-up menu and its one item.
    QMenu *archiveRowMenu_;
    QAction *editRowAction_;

    ReconciliationRequest request() const;
    // True, after "您没有此权限！", when a sales-only operator acts on the supplier side.
    bool refusedOnPayables();

    Session &session_;
    ReconciliationSide side_;
    // The history row last clicked: the row edit shows the rows again on it.
    qint64 clickedRow_ = 0;
};
