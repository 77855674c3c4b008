#pragma once
#include <QWidget>
#include <memory>

class Session;
namespace Ui
{
class DocumentSummaryTab;
}

// The summary of saved documents and their lines.
class DocumentSummaryTab : public QWidget
{
    Q_OBJECT
public:
    explicit DocumentSummaryTab(Session &session, QWidget *parent = nullptr);
    ~DocumentSummaryTab() override;

    // The named controls; the main window's start-up presets reach them here.
    std::unique_ptr<Ui::DocumentSummaryTab> ui;

    void BitBtn20Click();    // 查询; also entering the tab
    void BitBtn23Click();    // 导出汇总到Excel
    void rrb1Click();        // 入库单
    void rrb2Click();        // 出库单
    void dbgrid3CellClick(); // remembers the header and lists what the lower tab shows
    void pgg2Change();       // the lower tab changed

private:
    // Titles the party column and empties the list and its lines until the next query.
    void setKind(const QString &partyTitle);
    // The lines, receipts or payments of the current header, as the active lower tab shows.
    void showLower();

    Session &session_;
};
