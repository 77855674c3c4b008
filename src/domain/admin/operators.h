#pragma once
#include "domain/listquery.h"

#include <QString>
#include <QStringList>

class DataModule;

// The built-in super operator: never deleted, its sales-only flag never changed, and the only
// operator who may change that flag of others.
inline const QString SuperOperatorCode = QStringLiteral("005");

// A member of staff as the add boxes hold it; the password in the clear, only until it is
// hashed on the way into the table.
struct StaffMember {
    QString name;      // zgxm
    QString code;      // py, the login name
    QString type;      // bz
    QString password;  // stored as a hash in mm
    QString salesOnly; // jqx: "是" limits the operator to sales and receivables
};

// The staff list: every member, in entry order.
BoundQuery staffList();

// The reads and writes below run statements of their own on dm's connection.
// Every name, in the order the database returns them (the biller lists).
QStringList staffNames(DataModule &dm);
// The staff types in use, sorted.
QStringList staffTypes(DataModule &dm);

// True when a stored number equals code once both are trimmed of blanks, letter case ignored.
bool staffCodeTaken(DataModule &dm, const QString &code);
void addStaff(DataModule &dm, const StaffMember &member);
// Deletes every member of that name except the super operator; returns the rows deleted.
int deleteStaffByName(DataModule &dm, const QString &name);
// Replaces the password of operator code when oldPassword is its current one; false (nothing
// written) otherwise.
bool changePassword(DataModule &dm, const QString &code, const QString &oldPassword,
                    const QString &newPassword);
void renameStaff(DataModule &dm, const QString &code, const QString &name);
void setSalesOnly(DataModule &dm, const QString &code, const QString &salesOnly);
