/*
 * Checks findLogin, which picks the operator row whose stored number and password both match, and
 * operatorCodes, which lists every number with duplicates kept.
 */
#include "data/dataset.h"
#include "data/passwordhash.h"
#include "domain/admin/login.h"
#include "fixture.h"

namespace
{

void addOperator(TestProgram &p, const QString &code, const QString &name, const QString &password,
                 const QString &salesOnly)
{
    Dataset q(p.db, "fixture");
    q.sql({"insert into zgxxb(py,zgxm,bz,mm,jqx) values(:py,:zgxm,:bz,:mm,:jqx)"});
    q.param("bz").setString("业务员");
    q.param("py").setString(code);
    q.param("zgxm").setString(name);
    // The mm column holds the output of hashPassword, not the password text.
    q.param("mm").setString(hashPassword(password));
    q.param("jqx").setString(salesOnly);
    q.exec();
}

} // namespace

TEST_F(ProgramTest, LoginFindsTheRowOfTheNumberWhosePasswordMatches)
{
    // Two rows share a number; each logs in with its own password.
    addOperator(p, "007", "甲", "pw1", "是");
    addOperator(p, "007", "乙", "pw2", "否");
    addOperator(p, "008 ", "丙", "pw3", "否");
    // 005 is the fixture's own operator; the trailing space of 008 is kept as stored.
    EXPECT_EQ(operatorCodes(p.db), (QStringList{"005", "007", "007", "008 "}));

    const auto second = findLogin(p.db, "007", "pw2");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, "乙");
    EXPECT_EQ(second->salesOnly, "否");
    EXPECT_EQ(findLogin(p.db, "007", "pw1")->name, "甲");

    EXPECT_FALSE(findLogin(p.db, "007", "pw3")); // another row's password
    EXPECT_FALSE(findLogin(p.db, "007", ""));    // no password
    EXPECT_FALSE(findLogin(p.db, "008", "pw3")); // numbers compare as stored
    EXPECT_EQ(findLogin(p.db, "008 ", "pw3")->code, "008 ");
    EXPECT_EQ(findLogin(p.db, "005", TestProgram::password)->code, "005");
}
