#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class Session;

// The working lines (x_djmxlsb) of the one document being entered, shared by both entry tabs,
// and what confirming a line records on the way: the party, the manufacturer and, for a sale,
// the customer's price. The grid's dataset is the data module's qsplsb.
class WorkingLines
{
public:
    explicit WorkingLines(Session &session) : session_(session) {}

    // A line as the tab's editors hold it, already converted. zl is the registration
    // certificate number, the pzwj of the batch key.
    struct Line {
        QString djh, khmc, khdh, khdz;
        QDate drq;
        QString jsr, spmc, xhgg, dw;
        double dj = 0, sl = 0, je = 0;
        QString ylk, ywy, sccj, jx, ph, zl, yxrq, scrq, sgdh;
    };

    // Sales lines are outbound ("出库单") for customers and carry the batch's purchase price;
    // purchase lines are inbound ("入库单") for suppliers, with purchase price 0.
    enum class Kind { Sales, Purchase };
    static QString documentType(Kind kind);
    static QString partyKind(Kind kind);

    // The stock of the line's batch; 0 when the batch has no stock row.
    double stockOf(const Line &line);
    // What an outbound line may still take from its batch: the stock, plus what the saved
    // outbound document of the line's number (djh) took from it, since saving again gives that
    // back first, less the net quantity of the batch on the other working lines (returns count
    // with their sign). The working line exceptIid, if any, is left out.
    double availableFor(const Line &line, qint64 exceptIid = 0);
    // The batch's purchase price (jhdj of its goods row), which a sales line carries; 0 when
    // the batch has no goods row yet.
    double purchasePriceOf(const Line &line);
    // The price the customer (line.khmc) last paid for the line's batch, if any.
    std::optional<double> customerPrice(const Line &line);

    // Inserts the line and records its party (new, or its telephone and address updated), a new
    // manufacturer and, with rememberPrice, the customer's price: all of it or nothing.
    void add(const Line &line, Kind kind, bool rememberPrice);
    // Writes an edited line back over working line iid: every column of line, the document type
    // of kind and the purchase price jhdj.
    void update(qint64 iid, const Line &line, Kind kind, double jhdj);
    void remove(qint64 iid);
    // Empties the working table; false when it was empty already.
    bool clear();
    // Lists the lines again in qsplsb, the last one current.
    void reload();
    // Empties the working table and lists it in qsplsb; a list showing the empty table already
    // stays as it is.
    void clearAndList();

    struct Totals {
        double quantity = 0, amount = 0;
    };
    Totals totals();

    // Whether the number djh has saved lines: a line of a saved document may change only its
    // price, quantity and amount.
    bool hasSavedLines(const QString &djh);

    // The drop-down lists of the tabs: the distinct units of the goods, the staff names.
    QStringList units();
    QStringList staffNames();

private:
    void recordParty(const Line &line, Kind kind);
    void recordManufacturer(const QString &sccj);
    void rememberCustomerPrice(const Line &line);
    // A number of the line's batch row in table (x_jxcb, x_spmcb); 0 without a row.
    double batchValue(const QString &table, const QString &field, const Line &line);

    Session &session_;
};
