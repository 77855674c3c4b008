#pragma once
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
