// Creates the shipped database file from db/schema.sql unless the file already exists.
#include "data/errors.h"
#include "data/schemasetup.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Wrong argument count prints usage and exits with 2, apart from the 1 used for read and
    // creation failures.
    if (argc != 4) {
        std::fprintf(stderr, "usage: orvane-mkdb SCHEMA.sql DATABASE INITIAL_PASSWORD\n");
        return 2;
    }
    const QString schemaPath = QString::fromLocal8Bit(argv[1]);
    const QString dbPath = QString::fromLocal8Bit(argv[2]);
    if (QFileInfo::exists(dbPath))
        return 0; // a rebuild never touches an existing database
    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    try {
        // The schema text is decoded as UTF-8, while the path and password arguments are decoded
        // with the local 8-bit encoding.
        createDatabaseFile(dbPath, QString::fromUtf8(schema.readAll()),
                           QString::fromLocal8Bit(argv[3]));
    } catch (const AppError &e) {
        // A creation failure is reported as an AppError message, and the process exits with 1
        // without printing "created".
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("created %s\n", argv[2]);
    return 0;
}
