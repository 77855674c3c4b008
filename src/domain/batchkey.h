#pragma once
#include <QString>
#include <QStringList>

class Dataset;

// The seven columns that identify one goods batch: its goods row (x_spmcb), its stock row
// (x_jxcb), its customer prices (x_jyb) and the document lines that move it.
struct BatchKey {
    QString spmc; // name
    QString xhgg; // model (规格)
    QString ph;   // batch number
    QString yxrq; // expiry date
    QString pzwj; // registration certificate number
    QString sccj; // manufacturer
    QString scrq; // production date

    // Where a table keeps the certificate number: in pzwj, or in zl as the document lines do.
    enum class Certificate { Pzwj, Zl };

    // The column names, in the order of the members.
    static const char *const Columns[7];

    // The key of a dataset's current row.
    static BatchKey fromRow(const Dataset &row, Certificate certificate = Certificate::Pzwj);
    QStringList values() const;
    // Binds :spmc<suffix> ... :scrq<suffix> of a statement.
    void bind(Dataset &q, const QString &suffix = {}) const;
    // "spmc= :spmc<suffix> and xhgg= :xhgg<suffix> ..." over the seven columns, each column
    // qualified by table when one is given.
    static QString condition(const QString &suffix = {}, const QString &table = {},
                             Certificate certificate = Certificate::Pzwj);

    bool operator==(const BatchKey &) const = default;
};
