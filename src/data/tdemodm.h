#pragma once
#include "data/batchindex.h"
#include "data/dataset.h"

class Database;

// The shared datasets of the forms, by the names the handlers know them by. No dataset is
// open when it is created.
class TDemoDM : public QObject
{
public:
    explicit TDemoDM(Database &db, QObject *parent = nullptr);
    Database &democnn;

    Dataset qcx, qy, qin, qins, qup, qdel, qsum, qlsh;
    Dataset qzh, qsplsb, qdjcx, qdjhz, qhkmxcx, qdckh, qdcsp, qdccj;
    Dataset qzy, qkh2, qsp, qzg, qcj, qwj, qcytj, qlscx;
    Dataset qcxk, qs, qsj, qzd, qq, qyy, qmax, qdc;
    Dataset qqmr, qz, qtj, qfx, qllcx, qpdcx, qzqk, qhkmx;
    Dataset qdzcx, qsrcx, qzccx, qcwhzbd, qckmxcx, qckhzcx, qzbd, qcxbd;
    Dataset qkh, qdd, qkhd, qddd, qkhdz, qdddz;

    // The goods batches with their stock, for the picks and the unit lists.
    BatchIndex batches;

    // Closes every dataset (before the connection closes).
    void closeAll();

private:
    QList<Dataset *> all_;
};
