#pragma once
#include <QString>

class TDemoDM;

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

// One kind on qkh2, in entry order.
void listParties(TDemoDM &dm, const QString &kind);
// Parties of both kinds on qkh2 whose name contains name and, when phone is not empty, whose
// telephone starts with phone. False when none is found.
bool searchParties(TDemoDM &dm, const QString &name, const QString &phone);

// Adds the party, or, when its name exists for its kind, changes that row's telephone and
// address only (the stored search code stays).
void saveParty(TDemoDM &dm, const Party &party);
// Rewrites one row with every field of party.
void updateParty(TDemoDM &dm, qint64 iid, const Party &party);
void deleteParty(TDemoDM &dm, qint64 iid);
