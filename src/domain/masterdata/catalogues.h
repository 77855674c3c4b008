#pragma once
#include "domain/listquery.h"

#include <QString>
#include <QStringList>

class Database;

// The catalogues the entry boxes offer: manufacturers (x_sccjb, with their search codes),
// registration certificate numbers (x_pzwjb) and storage conditions (x_cytjb).

// The lists as the catalogue grids show them: manufacturers and certificate numbers in entry
// order, conditions by pinyin.
BoundQuery manufacturerList();
BoundQuery certificateList();
BoundQuery conditionList();

// The entries of a list in its order, for the entry tabs' drop-downs.
QStringList certificateNumbers(Database &db);
QStringList conditionNames(Database &db);

// A manufacturer or certificate number already listed keeps its row (the manufacturer its
// search code too); a condition is added even when it is listed.
void addManufacturer(Database &db, const QString &name, const QString &code);
void addCertificate(Database &db, const QString &number);
void addCondition(Database &db, const QString &condition);

// Deletes one row by iid; iid 0 (no row) deletes nothing.
void deleteManufacturer(Database &db, qint64 iid);
void deleteCertificate(Database &db, qint64 iid);
void deleteCondition(Database &db, qint64 iid);
