#pragma once
#include <QDate>
#include <QString>

class Session;

// Money received against one saved sales document, or paid against one saved purchase
// document: a row of x_hkb whose qkdh names the document, and the document header's paid and
// owed amounts moved by it.

struct Repayment {
    QString zddh; // automatic entry number
    QString sddh; // manual number, may be empty
    QString qkdh; // the document number the money is booked against
    QString zy;   // summary; a new one joins the phrase catalogue
    double hkje = 0;
    QDate djrq;
    QString lxdh; // the party's phone
    QString khmc;
    bool receipt = true; // "应收款" (from a customer) or "应付款" (to a supplier)
};

// Inserts the record with the logged-in operator's number, moves the header's yfkje up and its
// wfkje down by the amount (each rounded to cents) and adds a new summary phrase, all or
// nothing. The header's stored amounts are read inside the same transaction, so a list shown
// before another change cannot write old amounts back. Throws AppError, with nothing written,
// when the document is no longer saved.
void postRepayment(Session &session, const Repayment &repayment);

// What has been received or paid against a document so far: the sum of the money records whose
// qkdh names it, rounded to cents as each record moved the header; 0 when there are none.
double amountBookedAgainst(Session &session, const QString &djh);
