#pragma once
#include <QString>
#include <functional>

class Session;

// The period reconciliation with one party: the statement built into the work tables x_cwmxb
// (rows) and x_cwhzb (head) and its statement number. Printing and the archive build on it.

enum class ReconciliationSide { Customer, Supplier };

// The kind words of each side.
struct ReconciliationKind {
    QString missingParty; // "客户名称不能为空！"
    QString documentKind; // djlx of the lines and headers read: "出库单"
    QString moneyKind;    // bz of the money records read: "应收款"
    QString paymentWord;  // spmc of a payment row: "客户付款"
    QString dottedWord;   // spmc of a payment row of a month without lines: "客户付款."
    QString partyKind;    // bz of x_khmcb for the head's telephone: "客户"
    QString templateName; // "report/sdgck2w_dz.rmf"
};
const ReconciliationKind &reconciliationKind(ReconciliationSide side);

// Row labels of the statement; the build and the print find those rows by them.
QString openingBalanceLabel(); // "上期余额(欠款)"
QString subtotalLabel();       // "小计"
QString totalLabel();          // "总计"

// Progress of a long step: range and position of the form's bar.
using ReconciliationProgress = std::function<void(int minimum, int maximum, int position)>;

// What the operator typed: the party and the period boxes, unchanged.
struct ReconciliationRequest {
    QString party;
    QString start;
    QString end;
};

// Builds the statement of one party over a period (the form's "查询统计"). An empty box is
// refused with its message and false, before anything is written; a box that is not a date
// throws before anything is written. The whole build is one transaction. Afterwards qcwhzbd
// shows the rows in statement order.
bool buildPeriodStatement(Session &session, ReconciliationSide side,
                          const ReconciliationRequest &request,
                          const ReconciliationProgress &progress = {});

// Gives every row of the statement the number of its earliest document row + "_1" ("_1" when
// there is none), then reopens qcwhzbd on its first row.
void assignStatementNumber(Session &session);

// Shows the work table in qcwhzbd in the order rows were written.
void showStatementRows(Session &session);

// Empties the work tables (the form's "删除当前对账数据", after its question).
void deletePeriodStatement(Session &session);
