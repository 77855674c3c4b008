/*
 * Holds the forms' shared datasets, each built on one connection and named after its member. Every
 * Dataset member is constructed with this module as its Qt parent. That lets the constructor
 * collect them all without a hand-kept list, and closeAll() walks that collection.
 */
#include "data/datamodule.h"

DataModule::DataModule(Database &db, QObject *parent)
    : QObject(parent), democnn(db), qlsh(db, QStringLiteral("qlsh"), this),
      qsplsb(db, QStringLiteral("qsplsb"), this), qdjcx(db, QStringLiteral("qdjcx"), this),
      qdjhz(db, QStringLiteral("qdjhz"), this), qhkmxcx(db, QStringLiteral("qhkmxcx"), this),
      qdckh(db, QStringLiteral("qdckh"), this), qdcsp(db, QStringLiteral("qdcsp"), this),
      qdccj(db, QStringLiteral("qdccj"), this), qzy(db, QStringLiteral("qzy"), this),
      qkh2(db, QStringLiteral("qkh2"), this), qsp(db, QStringLiteral("qsp"), this),
      qzg(db, QStringLiteral("qzg"), this), qcj(db, QStringLiteral("qcj"), this),
      qwj(db, QStringLiteral("qwj"), this), qcytj(db, QStringLiteral("qcytj"), this),
      qz(db, QStringLiteral("qz"), this), qtj(db, QStringLiteral("qtj"), this),
      qfx(db, QStringLiteral("qfx"), this), qllcx(db, QStringLiteral("qllcx"), this),
      qpdcx(db, QStringLiteral("qpdcx"), this), qzqk(db, QStringLiteral("qzqk"), this),
      qhkmx(db, QStringLiteral("qhkmx"), this), qdzcx(db, QStringLiteral("qdzcx"), this),
      qsrcx(db, QStringLiteral("qsrcx"), this), qzccx(db, QStringLiteral("qzccx"), this),
      qcwhzbd(db, QStringLiteral("qcwhzbd"), this), qckmxcx(db, QStringLiteral("qckmxcx"), this),
      qckhzcx(db, QStringLiteral("qckhzcx"), this), qkh(db, QStringLiteral("qkh"), this),
      qdd(db, QStringLiteral("qdd"), this), qkhd(db, QStringLiteral("qkhd"), this),
      qddd(db, QStringLiteral("qddd"), this), qkhdz(db, QStringLiteral("qkhdz"), this),
      qdddz(db, QStringLiteral("qdddz"), this), batches(db)
{
    setObjectName(QStringLiteral("DemoDM"));
    // Only the direct Dataset children are collected. The member datasets are exactly those, since
    // each one was given this object as parent; batches is not a Dataset and is not included.
    all_ = findChildren<Dataset *>(Qt::FindDirectChildrenOnly);
}

void DataModule::closeAll()
{
    // A dataset whose statement is still pending finalizes it here and leaves the connection's
    // loading list, so this must run before the connection closes.
    for (Dataset *d : all_)
        d->close();
}
