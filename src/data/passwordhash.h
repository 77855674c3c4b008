#pragma once
#include <QString>

// Operator passwords are stored only as libsodium password hashes.
QString hashPassword(const QString &password);
bool verifyPassword(const QString &stored, const QString &password);
