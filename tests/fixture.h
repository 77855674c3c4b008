#pragma once
#include "data/database.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/settings.h"
#include "platform/prompter.h"
#include "scriptedprompter.h"

#include <QObject>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stdexcept>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}';
}

// A form's control by its object name, as a user finds it on screen; a missing name is a test
// error, not a crash.
template <typename T = QWidget> T *named(const QObject *form, const char *objectName)
{
    T *found = form->findChild<T *>(QString::fromLatin1(objectName));
    if (!found)
        throw std::runtime_error(std::string("no control named ") + objectName);
    return found;
}

// A temporary program folder with a database made from db/schema.sql (operator "005",
// password TestProgram::password), a fresh ini, the report folder, a fixed clock
// (2025-01-05 10:30:00) and the scripted prompter.
class TestProgram
{
public:
    static constexpr const char *password = "test005";
    TestProgram();
    ~TestProgram();

    QString dir() const { return session.programDir; }
    // Runs one statement with no parameters (fixture data only).
    void sql(const QString &statement);
    // The first column of the first row of a query, as text.
    QString scalar(const QString &query);
    int count(const QString &table) { return scalar("select count(*) from " + table).toInt(); }
    // Every row of a query without parameters as "c1|c2|...": the given fields, or every column.
    QStringList rowsOf(const QString &query, const QStringList &fields = {});
    // The integrity check's answer and every row of every table, as one text: equal texts mean
    // an untouched database.
    QString allRows();
    // Answers the next login dialog as operator "005" with the password, through its controls.
    void answerLoginAs005();

    QTemporaryDir tmp;
    ScriptedPrompter prompter;
    std::unique_ptr<Settings> settings;
    Database db;
    std::unique_ptr<DataModule> dm;
    Session session;
    // Datasets of the tests' own for statements on the program's connection.
    Dataset qcx{db, QStringLiteral("qcx")}, qy{db, QStringLiteral("qy")},
        qin{db, QStringLiteral("qin")};
};

// Every row of an opened dataset as "c1|c2|...": the given fields, or every column.
QStringList fieldRows(Dataset &q, const QStringList &fields = {});

// Makes a database file from the shipped schema at path.
void makeTestDatabase(const QString &path);
// Makes a database file from a schema file of tests/fixtures/ (an earlier build's schema).
void makeDatabaseFromFixture(const QString &path, const QString &fixtureSchema);

// Runs statements on a database file with a connection of its own (fixture data only).
void sqlOnFile(const QString &path, const char *sql);
QByteArray fileBytes(const QString &path);
void writeFileBytes(const QString &path, const QByteArray &bytes);

// Overwrites the page in the middle of a database file with junk, as a disk fault would.
void damageMiddlePage(const QString &path);

// The result of pragma integrity_check, then every row of every table in order: two files with
// the same snapshot hold the same data. Opened read-only, so taking it writes nothing.
QString databaseSnapshot(const QString &path);

class ProgramTest : public ::testing::Test
{
protected:
    TestProgram p;
};
