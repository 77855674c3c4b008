#pragma once
#include "domain/listquery.h"

#include <QString>

class DataModule;

// A customer or supplier as the editor boxes hold it.
struct Party {
    QString name;
    QString phone;
    QString address;
    QString code; // search code (pinyin initials of the name)
    QString kind; // "客户" or "供应商"
};

// "供应商" for suppliers, "客户" otherwise.
QString partyKind(bool suppliers);

// The party list: one kind, in entry order.
BoundQuery partiesOfKind(const QString &kind);
// Parties of both kinds whose name contains name and, when phone is not empty, whose telephone
// starts with phone, in entry order.
BoundQuery partySearch(const QString &name, const QString &phone);

// The writes run statements of their own on dm's connection.

// Adds the party, or, when its name exists for its kind, changes that row's telephone and
// address only (the stored search code stays).
void saveParty(DataModule &dm, const Party &party);
// Rewrites one row with every field of party.
void updateParty(DataModule &dm, qint64 iid, const Party &party);
void deleteParty(DataModule &dm, qint64 iid);
