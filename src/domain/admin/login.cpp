/*
 * Serves the login dialog from the operator table zgxxb. It lists the codes and looks up one code
 * with its password, checking the password against the stored hash.
 */
#include "domain/admin/login.h"

#include "data/dataset.h"
#include "data/passwordhash.h"

QStringList operatorCodes(Database &db)
{
    Dataset q(db, QStringLiteral("operatorCodes"));
    return columnValues(q, QStringLiteral("select * from zgxxb order by iid "),
                        QStringLiteral("py"));
}

std::optional<LoginOperator> findLogin(Database &db, const QString &code, const QString &password)
{
    // The row is found by number; the password is checked against its stored hash.
    Dataset q(db, QStringLiteral("findLogin"));
    q.sql({QStringLiteral("select * from zgxxb where py= :py order by iid ")});
    q.param(QStringLiteral("py")).setString(code);
    q.open();
    // Several rows may share a code, so each one is tried and the first hash that verifies wins.
    for (q.first(); !q.eof(); q.next())
        if (verifyPassword(q.field(QStringLiteral("mm")).asString(), password))
            return LoginOperator{q.field(QStringLiteral("py")).asString(),
                                 q.field(QStringLiteral("zgxm")).asString(),
                                 q.field(QStringLiteral("jqx")).asString()};
    // An unknown code and a wrong password both end here, alike.
    return std::nullopt;
}
