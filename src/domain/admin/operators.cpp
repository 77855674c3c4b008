/*
 * Maintains the staff table zgxxb over dm.democnn. It lists staff, checks whether a code is taken,
 * inserts a member with a hashed password, deletes by name while sparing the super operator, and
 * changes a password once the old one is proven. Single-column edits all go through updateByCode.
 */
#include "domain/admin/operators.h"

#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/passwordhash.h"

#include <algorithm>

namespace
{

// The column name goes into the SQL text and also serves as the parameter name. For example,
// "zgxm" gives "update zgxxb set zgxm= :zgxm where py= :py". Every row with that code is updated.
void updateByCode(DataModule &dm, const QString &column, const QString &value, const QString &code)
{
    Dataset q(dm.democnn, QStringLiteral("staffUpdate"));
    q.sql({QStringLiteral("update zgxxb set %1= :%1 where py= :py ").arg(column)});
    q.param(column).setString(value);
    q.param(QStringLiteral("py")).setString(code);
    q.exec();
}

} // namespace

// Only the SQL is returned, with no parameters; the caller runs it.
BoundQuery staffList()
{
    return {{QStringLiteral("select * from zgxxb  order by iid ")}, {}};
}

QStringList staffNames(DataModule &dm)
{
    Dataset q(dm.democnn, QStringLiteral("staffNames"));
    // There is no order by, so the names come back in whatever order the database yields them.
    return columnValues(q, QStringLiteral("select  * from zgxxb "), QStringLiteral("zgxm"));
}

QStringList staffTypes(DataModule &dm)
{
    Dataset q(dm.democnn, QStringLiteral("staffTypes"));
    return columnValues(q, QStringLiteral("select distinct bz from zgxxb order by bz "),
                        QStringLiteral("bz"));
}

bool staffCodeTaken(DataModule &dm, const QString &code)
{
    // An older file may hold numbers with blanks around them; they still count as taken.
    const QString wanted = code.trimmed();
    Dataset q(dm.democnn, QStringLiteral("staffCodes"));
    const QStringList stored =
        columnValues(q, QStringLiteral("select py from zgxxb "), QStringLiteral("py"));
    // Both sides are trimmed and compared without case, so a stored " a01 " counts as taken by
    // "A01".
    return std::any_of(stored.begin(), stored.end(), [&wanted](const QString &py) {
        return py.trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

void addStaff(DataModule &dm, const StaffMember &member)
{
    Dataset q(dm.democnn, QStringLiteral("staffInsert"));
    q.sql({QStringLiteral("insert into zgxxb(py,zgxm,bz,mm,jqx) values(:py,:zgxm,:bz,:mm,:jqx)")});
    q.param(QStringLiteral("py")).setString(member.code);
    q.param(QStringLiteral("zgxm")).setString(member.name);
    q.param(QStringLiteral("bz")).setString(member.type);
    // The table keeps only the hash, never the password as typed.
    q.param(QStringLiteral("mm")).setString(hashPassword(member.password));
    q.param(QStringLiteral("jqx")).setString(member.salesOnly);
    q.exec();
}

int deleteStaffByName(DataModule &dm, const QString &name)
{
    Dataset q(dm.democnn, QStringLiteral("staffDelete"));
    // Removes every row with that name, unless its code is SuperOperatorCode, and returns the
    // count that exec reports.
    q.sql({QStringLiteral("delete from zgxxb where zgxm= :zgxm and py<> :super ")});
    q.param(QStringLiteral("zgxm")).setString(name);
    q.param(QStringLiteral("super")).setString(SuperOperatorCode);
    return q.exec();
}

bool changePassword(DataModule &dm, const QString &code, const QString &oldPassword,
                    const QString &newPassword)
{
    // The row is found by number; the old password is checked against its stored hash.
    Dataset q(dm.democnn, QStringLiteral("staffPassword"));
    q.sql({QStringLiteral("select mm from zgxxb where py= :py ")});
    q.param(QStringLiteral("py")).setString(code);
    q.open();
    bool proven = false;
    // Stops at the first row whose stored hash accepts the old password.
    for (q.first(); !q.eof() && !proven; q.next())
        proven = verifyPassword(q.field(QStringLiteral("mm")).asString(), oldPassword);
    q.close();
    // An unknown code or a wrong old password returns false and writes nothing.
    if (!proven)
        return false;
    // The new hash goes onto every row that has this code.
    updateByCode(dm, QStringLiteral("mm"), hashPassword(newPassword), code);
    return true;
}

void renameStaff(DataModule &dm, const QString &code, const QString &name)
{
    updateByCode(dm, QStringLiteral("zgxm"), name, code);
}

void setSalesOnly(DataModule &dm, const QString &code, const QString &salesOnly)
{
    updateByCode(dm, QStringLiteral("jqx"), salesOnly, code);
}
