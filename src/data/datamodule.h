#pragma once
// DataModule (originally TDemoDM): the shared datasets of the forms.
#include "data/batchindex.h"
#include "data/dataset.h"

class Database;

// The shared datasets of the forms, by the names the handlers know them by. No dataset is
// open when it is created.
class DataModule : public QObject
{
public:
    explicit DataModule(Database &db, QObject *parent = nullptr);
    Database &democnn;

    Dataset qlsh, qsplsb, qdjcx, qdjhz, qhkmxcx, qdckh, qdcsp, qdccj;
    Dataset qzy, qkh2, qsp, qzg, qcj, qwj, qcytj, qz;
    Dataset qtj, qfx, qllcx, qpdcx, qzqk, qhkmx, qdzcx, qsrcx;
    Dataset qzccx, qcwhzbd, qckmxcx, qckhzcx, qkh, qdd, qkhd, qddd;
    Dataset qkhdz, qdddz;

    // The goods batches with their stock, for the picks and the unit lists.
    BatchIndex batches;

    // Closes every dataset (before the connection closes).
    void closeAll();

private:
    QList<Dataset *> all_;
};
