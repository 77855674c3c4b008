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

// The period reconciliation with one party, shared by the customer form TFormcwskgl and the
// supplier form TFormcwskgl_fk: party and period, the statement built into the work tables and
// shown in DBGridEh2, its export, print, template design and delete.
class ReconciliationForm : public QDialog
{
    Q_OBJECT
public:
    ReconciliationForm(Session &session, ReconciliationSide side, QWidget *owner);
    ~ReconciliationForm() override;

    ReconciliationSide side() const { return side_; }

    void FormShow();
    void FormClose();
    void pgcChange();
    void BitBtn9Click();  // ">>>" of Edit1: party pick
    void BitBtn1Click();  // 查询统计: BuildPeriodStatement
    void BitBtn5Click();  // 导出Excel
    void BitBtn17Click(); // 打印: PrintPeriodStatement
    void BitBtn6Click();  // 返回
    void BitBtn2Click();  // 报表设计
    void BitBtn4Click();  // 删除当前对账数据
    void btnfhClick();    // hidden: AssignStatementNumber
    void BitBtn3Click();  // hidden 保存对账数据: ArchivePeriodStatement

    // The history tab, kept out of the operator's reach.
    void BitBtn10Click();      // 查询历史记录
    void DBGridEh1CellClick(); // the rows of the clicked head
    void DBGridEh3CellClick(); // remembers the clicked row
    void N1Click();            // 修改一行记录
    void BitBtn21Click();      // 删除对账数据
    void BitBtn11Click();      // 导出明细到Excel
    void BitBtn13Click();      // 打印
    void btnfh2Click();        // hidden: the archived statement's number
    void BitBtn16Click();      // ">>>" of Edit5: customer pick
    void BitBtn12Click();      // 返回

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::ReconciliationForm> ui;
    // The history rows' pop-up menu and its one item.
    QMenu *PopupMenu1;
    QAction *N1;

    ReconciliationRequest request() const;
    // True, after "您没有此权限！", when a sales-only operator acts on the supplier side.
    bool refusedOnPayables();

    Session &session_;
    ReconciliationSide side_;
    // The history row last clicked: the row edit shows the rows again on it.
    qint64 clickedRow_ = 0;
};
