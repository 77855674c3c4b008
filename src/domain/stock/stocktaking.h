#pragma once
#include "domain/listquery.h"

#include <QString>

class BatchStock;
class Dataset;
class Session;

// The writes of the stocktaking records and of the opening-stock correction. Each runs in one
// transaction: a failure part-way leaves neither a record without its stock change nor the
// reverse. A count or correction whose batch has no stock row is refused (AppError).
class Stocktaking
{
public:
    // The stocktaking records whose name or model starts with the typed text, dated from..to
    // ("YYYY-MM-DD"; an empty text leaves its bound out), by name and day. Throws AppError for
    // a date that is no date.
    static BoundQuery records(const QString &typed, const QString &from, const QString &to);
    // The stock rows whose name or model holds the typed text, for the pick of a count.
    static BoundQuery stockRowsMatching(const QString &typed);

    // Records a count of the batch dated today (difference counted − book) and sets the batch's
    // stock to the counted quantity.
    static void post(Session &session, const BatchStock &batch, const QString &dw,
                     const QString &jx, double bookQuantity, double countedQuantity,
                     const QString &remark);
    // Moves the stock back by the difference of a record (a row of x_ckpdb) and deletes it.
    static void reverse(Session &session, const Dataset &record);
    // Overwrites the batch's stock quantity, valued at its purchase price.
    static void setStock(Session &session, const BatchStock &batch, double quantity);
};
