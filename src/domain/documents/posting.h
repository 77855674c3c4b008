#pragma once
#include <QDate>
#include <QString>
#include <functional>

class Dataset;
class Session;

// Posting turns the working lines (x_djmxlsb) into a saved document (x_djmxb, x_djhzb) and moves
// the stock of its batches (x_jxcb); deleting takes a saved document away again. Each operation
// writes all of its statements in one transaction: a failure part-way leaves the tables as they
// were before it started.

// The header of the document on an entry tab, as its boxes hold it when the save is clicked.
// Sales boxes first, purchase boxes after the slash.
struct DocumentHeader {
    QString date;          // "填单日期" Edit1 / Edit81, "YYYY-MM-DD"
    QString number;        // Edit2 / Edit82
    QString party;         // Edit3 / Edit83
    QString phone;         // Edit4 / Edit84
    QString address;       // Edit5 / Edit85
    QString biller;        // "开票员" ComboBox2 / ComboBox10
    QString salesperson;   // "业务员" ComboBox4 / ComboBox11
    QString storage;       // "存运条件" ComboBox5 / ComboBox12
    QString remark;        // "备注" Edit51 / Edit86
    QString manualNumber;  // "手工单号" Edit74 / Edit88
    QString totalQuantity; // panel 1 of the status bar sb1 / sb1r
    QString totalAmount;   // panel 3 of sb1 / sb1r
};

// Writes the header boxes (biller, salesperson, party, phone, address, date, manual number) onto
// every working line, as saving and printing both do first.
void stampHeaderOnWorkingLines(Session &session, const DocumentHeader &h, const QDate &date);

// Prints the document still held in the working lines, without preview (the hidden buttons
// prt / prtr). Called after the document is saved when the setting strdyf is "Y".
using PrintDirect = std::function<void()>;

// "保存整张单据". Reads the working lines from session.dm->qsplsb (the entry tab's grid), which
// must be open. The header's paid amount is what the money records booked against the number
// hold at the moment of the save, and the owed amount the total less that. Returns false when it
// stopped: no working line (silently) or an empty date, number or party box (after its message).
// Returns true when the document is saved and the print on save, if any, has run; the caller then
// starts a new document. Text that is not a date or a number, or a database error, throws AppError
// before anything is written or after everything is rolled back.
// With emptyAfter, the caller starts a new document next: when no print on save follows, the
// working table is emptied in the save's own transaction (the grid still lists the lines until
// the caller lists the table again). A print on save reads the lines, which then stay.
bool saveSalesDocument(Session &session, const DocumentHeader &header,
                       const PrintDirect &printDirect = {}, bool emptyAfter = false);
bool savePurchaseDocument(Session &session, const DocumentHeader &header,
                          const PrintDirect &printDirect = {}, bool emptyAfter = false);

// "删除整张单据": asks first, then moves back the stock of the saved document whose number the
// current working line carries, deletes its lines and header and empties the working table,
// and reopens session.dm->qsplsb. Returns false when it stopped (no working line, or No); true
// when done, and the caller then shows a new document.
bool deleteSalesDocument(Session &session);
bool deletePurchaseDocument(Session &session);

// The one stock rule: the stock row of line's batch moves by sign * sl in quantity and by
// sign * sl * the batch's purchase price (jhdj of x_spmcb now; 0 without a goods row) in value.
// line is positioned on a document line (x_djmxlsb or x_djmxb columns; the certificate number
// is its column zl). A batch without a stock row moves nothing.
void applyStockMovement(Session &session, const Dataset &line, int sign);
