/*
 * Hashes and checks operator passwords in libsodium's crypto_pwhash string form, which carries its
 * own salt and limits. Both functions call ensureSodium first, and it runs sodium_init once per
 * process.
 */
#include "data/passwordhash.h"

#include "data/errors.h"

#include <sodium.h>

namespace
{
void ensureSodium()
{
    // The static runs sodium_init once; after a failure, every later call throws again.
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw AppError(QStringLiteral("libsodium 初始化失败"));
}
} // namespace

QString hashPassword(const QString &password)
{
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits: a login must not keep the operator waiting.
    if (crypto_pwhash_str(out, pw.constData(), size_t(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw AppError(QStringLiteral("密码加密失败（内存不足）"));
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &stored, const QString &password)
{
    ensureSodium();
    const QByteArray h = stored.toLatin1();
    // An empty string, or one too long to fit with its terminator, is rejected before libsodium
    // reads it.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), size_t(pw.size())) == 0;
}
