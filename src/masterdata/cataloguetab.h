#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class Session;
namespace Ui
{
class CatalogueTab;
}

// The settings and lists tab: the catalogues of manufacturers, registration certificate numbers
// and storage conditions, the price-decimals option, the document-number option and the
// automatic backup folder, with the backup, restore and clearing of data.
class CatalogueTab : public QWidget
{
    Q_OBJECT
public:
    explicit CatalogueTab(Session &session, QWidget *parent = nullptr);
    ~CatalogueTab() override;

    // The entry tabs' drop-down lists refilled after each change of a catalogue: the
    // certificate numbers (ComboBox6, ComboBox14) and the conditions (ComboBox5, ComboBox12).
    void setDropDowns(const QList<QComboBox *> &certificateBoxes,
                      const QList<QComboBox *> &conditionBoxes);
    // Refill those lists from their tables; the text typed in each box stays.
    void refillCertificateDropDowns();
    void refillConditionDropDowns();
    // Lists the three catalogues again.
    void reloadCatalogues();
    // Entering the tab: the catalogues listed again, the two options shown as set.
    void enter();
    // The folder of the automatic backup at exit, as shown and as the box holds it now.
    void showAutoBackupFolder(const QString &folder);
    QString autoBackupFolder() const;
    // What "报表设计" runs: the designer of the first document template belongs to the
    // document printing, which the main window ties in here.
    void setFirstTemplateDesigner(std::function<void()> design);

    void onSetPriceDecimals();
    void onToggleNumberByDate();
    void onDesignFirstTemplate();    // the first document template in the designer
    void onOpenBackupRestore();      // backup and restore
    void onOpenClearing();           // clearing document data
    void onOpenSupport();            // technical support notice
    void onOpenHelpFolder();         // help folder
    void onPickAutoBackupFolder();   // folder of the automatic backup
    void onFillManufacturerPinyin(); // also on leaving Edit67
    void onSaveManufacturer();       // save manufacturer
    void onDeleteManufacturer();     // delete manufacturer
    void onSaveCertificate();        // save certificate number
    void onDeleteCertificate();      // delete certificate number
    void onSaveCondition();          // save condition
    void onDeleteCondition();        // delete condition

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::CatalogueTab> ui;

    void listManufacturers();
    void listCertificates();
    void listConditions();
    static void refill(const QList<QPointer<QComboBox>> &boxes, const QStringList &items);

    Session &session_;
    std::function<void()> designFirstTemplate_;
    QList<QPointer<QComboBox>> certificateBoxes_;
    QList<QPointer<QComboBox>> conditionBoxes_;
};
