#pragma once
#include "domain/documents/reopening.h"
#include "domain/documents/workinglines.h"

#include <QHash>
#include <QWidget>
#include <functional>

class DataGrid;
class Dataset;
class DatePickerField;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class Session;
struct DocumentHeader;
struct EntryDocument;
struct LineEditHeader;

// What the sales and the purchase entry tab share: a document header, line editors that fill
// one working line at a time, the grid of the working lines and their totals. Each tab names
// its own controls; the differences between the two are decided by the tab's kind.
class EntryTabBase : public QWidget
{
    Q_OBJECT
public:
    // The sums of the working table into the totals panels ("0" for an empty table).
    void showWorkingTotals();
    // The working lines listed again, the grid on the last one.
    void reloadWorkingLines();
    // The totals panels as shown (empty after a new document until a line is added).
    QString totalQuantityText() const;
    QString totalAmountText() const;

    // "前一张单据" / "后一张单据": the saved document of the day before or after the number shown.
    void loadAdjacentDocument(Adjacent direction);

    // The drop-down lists that other tabs refill when their catalogues change: registration
    // certificate numbers, storage conditions and billers.
    QComboBox *certificateList() const { return c_.certificate; }
    QComboBox *storageList() const { return c_.storage; }
    QComboBox *billerList() const { return c_.biller; }

    // The iid of the working line last clicked in the grid (the sales tab's); 0 before a click.
    qint64 clickedLine() const { return clickedLine_; }

protected:
    EntryTabBase(Session &session, WorkingLines::Kind kind, QWidget *parent);

    // The tab's controls, by their role.
    struct Controls {
        QLineEdit *date, *number, *party, *phone, *address, *remark, *manualNumber;
        QComboBox *biller, *salesperson, *storage;
        QLineEdit *model, *name;
        QComboBox *unit;
        QLineEdit *price, *quantity, *amount, *maker, *batch, *madeOn, *expiry, *licence;
        QComboBox *certificate;
        QLineEdit *received; // the hidden "已收款金额" of the sales tab; none on the purchase tab
        QAbstractButton *dateButton, *partyButton, *modelButton, *makerButton, *madeOnButton,
            *expiryButton;
        DataGrid *grid;
        QLabel *totalQuantity, *totalAmount;
        QAbstractButton *save; // "保存整张单据"
    };
    // Call once after setupUi: columns of the grid, date fields, ">>>" buttons, amount updates.
    void bindControls(const Controls &controls, const QString &amountTitle);
    // The Enter key in a box runs its step (moving the focus, or a pick); other keys pass.
    void setEnterFlow(const QList<QPair<QWidget *, std::function<void()>>> &steps);
    // Enter in box moves the focus to next.
    static std::function<void()> focusTo(QWidget *next);

    bool sales() const { return kind_ == WorkingLines::Kind::Sales; }
    // A new document (a save starts one too) begins in the party box; the date stays.
    void focusPartyForNewDocument();

    void pickDocumentParty();
    void pickLineGoodsBatch();
    void pickLineManufacturer();
    void resetLineEditors();
    // The line editors emptied; the unit list and the grid left as they are.
    void clearLineEditors();
    // The working table emptied and the grid showing it.
    void emptyWorkingLines();
    void addWorkingLine();
    void deleteWorkingLine();
    void computeLineAmount();
    // The date fields' ">>>" buttons: the calendar for that box.
    void pickDate(QLineEdit *box);

    // The unit list refilled from the goods; the text left empty.
    void refillUnits();
    // A drop-down list given new items, with empty text (as a list that was cleared and filled).
    // A list that holds these items already keeps them.
    static void setItems(QComboBox *box, const QStringList &items);
    static void clearText(QComboBox *box);
    void clearTotals();

    // The header as posting, printing and the line edit read it.
    DocumentHeader documentHeader() const;
    EntryDocument entryDocument();
    LineEditHeader lineEditHeader() const;

    // A double click on a working line: the header boxes from the line, then the remark,
    // storage condition, salesperson and manual number of the number's saved header, if any.
    void loadHeaderFromLine();
    void loadSavedHeaderExtras();
    // The line-edit dialog on the grid's current line; the totals follow an edit.
    void editCurrentLine();
    // The goods, price, quantity, amount and batch of a working line into the line editors.
    void showLineInEditors(const Dataset &lines, int row);

    // The document buttons shared by both tabs: preview, print without preview (posting runs it
    // when strdyf is "Y"), page ids of the working lines, template design.
    void previewCurrentDocument();
    void printCurrentDocument();
    void numberCurrentPages();
    void designCurrentTemplate();

    // The tab's "新增一张单据".
    virtual void startNewDocument() = 0;
    // Before a saved number is loaded by stepping: what the tab does for the document's type.
    virtual void resetForDocumentType(const QString &djlx) { Q_UNUSED(djlx); }
    // The saved document djh into the working lines and the header boxes. The boxes show shown,
    // or the first working line when it is null; full shows the salesperson, the storage
    // condition and, on the sales tab, the batch editors too.
    void loadSavedDocument(const QString &djh, const ReopenedLine *shown, bool full);

    bool eventFilter(QObject *watched, QEvent *event) override;

    Session &session_;
    WorkingLines lines_;
    Controls c_{};
    qint64 clickedLine_ = 0;

private:
    void showPickButton(QAbstractButton *button, bool shown);
    // The line's batch and header from the editors, without the numbers and the date.
    WorkingLines::Line lineTexts() const;
    // Empty price, quantity, amount (and received amount) boxes read "0".
    void zeroEmptyNumbers();
    // No line editor holds anything yet (the purchase tab's kept licence aside).
    bool lineNotBegun() const;
    void showReopenedLine(const ReopenedLine &line, bool full);
    // Stepping past the day's last saved document: an empty document under the number after.
    void showEndOfDay(const QString &number, const QString &earlierDate);

    WorkingLines::Kind kind_;
    QHash<QObject *, std::function<void()>> enterSteps_;
    QHash<QObject *, QAbstractButton *> pickButtonOfBox_;
    QHash<QObject *, QObject *> boxOfPickButton_;
};
