/*
 * Runs the settings and catalogues tab: three grids over the DataModule datasets qcj, qwj and
 * qcytj, two option controls that write straight into Settings, and buttons that open the backup,
 * clearing and support dialogs. Each save or delete writes through the catalogue functions and
 * then reopens the list it changed. Certificate and condition changes also refill the drop-downs
 * of other tabs that were registered with setDropDowns. Every handler is wrapped with the
 * session's Prompter through guarded, onClick or onToggled. The owner must call setDropDowns and
 * setFirstTemplateDesigner, or the refills and the designer button do nothing.
 */
#include "masterdata/cataloguetab.h"
#include "ui_cataloguetab.h"

#include "admin/autobackupfolderchooser.h"
#include "admin/backuprestoredialog.h"
#include "admin/clearingdialog.h"
#include "admin/supportdialog.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/session.h"
#include "data/settings.h"
#include "domain/masterdata/catalogues.h"
#include "domain/pinyininitials.h"
#include "platform/guard.h"
#include "platform/prompter.h"

#include <QComboBox>
#include <QDir>
#include <QFocusEvent>

namespace
{

// The iid of the current row; 0 (no row) when the list is closed or empty.
qint64 currentIid(const Dataset &q)
{
    // Checking active first means no field is read from a closed dataset. The delete handlers
    // either return on 0 or pass it on.
    return q.active() && !q.isEmpty() ? q.field(QStringLiteral("iid")).asInt() : 0;
}

} // namespace

CatalogueTab::CatalogueTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CatalogueTab>()), session_(session)
{
    ui->setupUi(this);
    DataModule &dm = *session_.dm;
    // Each column is given as field name, title and width. The grids show these three datasets,
    // which listManufacturers, listCertificates and listConditions reopen.
    ui->DBGrid11->setColumns({{"sccj", "生产厂家名称", 200}, {"pyzjh", "拼音助记符", 100}});
    ui->DBGrid11->setDataset(&dm.qcj);
    ui->DBGrid20->setColumns({{"pzwj", "注册证号", 220}});
    ui->DBGrid20->setDataset(&dm.qwj);
    ui->DBGrid22->setColumns({{"cytj", "存运条件", 200}});
    ui->DBGrid22->setDataset(&dm.qcytj);

    Prompter &p = *session_.prompter;
    // This signal is connected by hand and wrapped in guarded. enter blocks it while showing the
    // saved value, so showing the value does not save it again.
    connect(ui->cbxs, &QComboBox::currentIndexChanged, this,
            [this] { guarded(*session_.prompter, [this] { onSetPriceDecimals(); }); });
    onToggled(ui->cbdjh, p, [this] { onToggleNumberByDate(); });
    onClick(ui->SpeedButton35, p, [this] { onDesignFirstTemplate(); });
    onClick(ui->SpeedButton36, p, [this] { onOpenBackupRestore(); });
    onClick(ui->SpeedButton1, p, [this] { onOpenClearing(); });
    onClick(ui->SpeedButton27, p, [this] { onOpenSupport(); });
    onClick(ui->SpeedButton2, p, [this] { onOpenHelpFolder(); });
    onClick(ui->BitBtn151, p, [this] { onPickAutoBackupFolder(); });
    onClick(ui->BitBtn43, p, [this] { onSaveManufacturer(); });
    onClick(ui->BitBtn44, p, [this] { onDeleteManufacturer(); });
    onClick(ui->BitBtn64, p, [this] { onSaveCertificate(); });
    onClick(ui->BitBtn65, p, [this] { onDeleteCertificate(); });
    onClick(ui->BitBtn123, p, [this] { onSaveCondition(); });
    onClick(ui->BitBtn124, p, [this] { onDeleteCondition(); });
    // Leaving either box fills the manufacturer's search code.
    ui->Edit45->installEventFilter(this);
    ui->Edit67->installEventFilter(this);
}

CatalogueTab::~CatalogueTab() = default;

bool CatalogueTab::eventFilter(QObject *watched, QEvent *event)
{
    // Focus moving inside the program is an exit; another window taking it is not.
    if (event->type() == QEvent::FocusOut && (watched == ui->Edit45 || watched == ui->Edit67)) {
        // The event was checked to be a FocusOut, so casting it to QFocusEvent matches its type.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            guarded(*session_.prompter, [this] { onFillManufacturerPinyin(); });
    }
    // The event is always passed on: the filter only watches focus and never consumes it.
    return QWidget::eventFilter(watched, event);
}

void CatalogueTab::setDropDowns(const QList<QComboBox *> &certificateBoxes,
                                const QList<QComboBox *> &conditionBoxes)
{
    // Both lists are replaced, not added to, so a second call drops the boxes from the first.
    // QPointer makes a box that is destroyed later read as null, and refill skips it.
    certificateBoxes_.clear();
    for (QComboBox *b : certificateBoxes)
        certificateBoxes_ << b;
    conditionBoxes_.clear();
    for (QComboBox *b : conditionBoxes)
        conditionBoxes_ << b;
}

void CatalogueTab::refill(const QList<QPointer<QComboBox>> &boxes, const QStringList &items)
{
    for (QComboBox *box : boxes) {
        if (!box)
            continue;
        // A refill changes the choices only: what the operator typed in the box stays.
        const QSignalBlocker block(box);
        // The text is read before clear, because clear would empty it.
        const QString typed = box->currentText();
        box->clear();
        box->addItems(items);
        // An editable box gets its text back unchanged. A fixed box selects the item with that
        // text, or no item (index -1) when the new items lack it.
        if (box->isEditable())
            box->setEditText(typed);
        else
            box->setCurrentIndex(box->findText(typed));
    }
}

void CatalogueTab::refillCertificateDropDowns()
{
    refill(certificateBoxes_, certificateNumbers(*session_.db));
}

void CatalogueTab::refillConditionDropDowns()
{
    refill(conditionBoxes_, conditionNames(*session_.db));
}

void CatalogueTab::listManufacturers()
{
    manufacturerList().openIn(session_.dm->qcj);
}
void CatalogueTab::listCertificates()
{
    certificateList().openIn(session_.dm->qwj);
}
void CatalogueTab::listConditions()
{
    conditionList().openIn(session_.dm->qcytj);
}

void CatalogueTab::reloadCatalogues()
{
    // The three lists are reopened one after another and none depends on another.
    listConditions();
    listManufacturers();
    listCertificates();
}

void CatalogueTab::enter()
{
    reloadCatalogues();
    const Settings &g = *session_.settings;
    {
        // Signals are blocked so that showing the saved value does not run onSetPriceDecimals and
        // save it back. A saved value that is not among the items leaves no item selected (-1).
        QSignalBlocker block(ui->cbxs);
        ui->cbxs->setCurrentIndex(ui->cbxs->findText(g.priceDecimals.text()));
    }
    // This call is not blocked. If the check state changes, the toggled handler runs and saves the
    // same value back.
    ui->cbdjh->setChecked(g.numberByEntryDate);
}

void CatalogueTab::showAutoBackupFolder(const QString &folder)
{
    ui->Edit213->setText(folder);
}

QString CatalogueTab::autoBackupFolder() const
{
    return ui->Edit213->text();
}

void CatalogueTab::onSetPriceDecimals()
{
    Settings &g = *session_.settings;
    // With no selection, "2" is saved rather than an empty text.
    g.priceDecimals.setText(ui->cbxs->currentText().isEmpty() ? QStringLiteral("2")
                                                              : ui->cbxs->currentText());
    g.saveSettings();
}

void CatalogueTab::onToggleNumberByDate()
{
    Settings &g = *session_.settings;
    g.numberByEntryDate = ui->cbdjh->isChecked();
    g.saveSettings();
}

void CatalogueTab::setFirstTemplateDesigner(std::function<void()> design)
{
    designFirstTemplate_ = std::move(design);
}

void CatalogueTab::onDesignFirstTemplate()
{
    // Until setFirstTemplateDesigner has been called, the button does nothing.
    if (designFirstTemplate_)
        designFirstTemplate_();
}

void CatalogueTab::onOpenBackupRestore()
{
    BackupRestoreDialog dialog(session_, window());
    session_.prompter->execDialog(dialog);
    // A backup or restore closes the connection and every list with it: the lists on show are
    // read again, so that a restored file's catalogues appear at once.
    reloadCatalogues();
    refillCertificateDropDowns();
    refillConditionDropDowns();
}

void CatalogueTab::onOpenClearing()
{
    ClearingDialog dialog(session_, window());
    session_.prompter->execDialog(dialog);
}

void CatalogueTab::onOpenSupport()
{
    SupportDialog dialog(window());
    session_.prompter->execDialog(dialog);
}

void CatalogueTab::onOpenHelpFolder()
{
    // The help folder is looked for under the program's folder, in a sub-folder of that fixed
    // name.
    session_.prompter->openFolder(QDir(session_.programDir).filePath(QStringLiteral("帮助说明")));
}

void CatalogueTab::onPickAutoBackupFolder()
{
    AutoBackupFolderChooser::execute(session_, ui->Edit213);
}

void CatalogueTab::onFillManufacturerPinyin()
{
    // An empty name leaves the search code as typed. Otherwise the code is overwritten with the
    // name's initials.
    if (!ui->Edit45->text().isEmpty())
        ui->Edit50->setText(pinyinInitials(ui->Edit45->text()));
}

void CatalogueTab::onSaveManufacturer()
{
    const QString name = ui->Edit45->text();
    if (name.isEmpty()) {
        session_.prompter->message(QStringLiteral("厂家名称不能为空！"));
        return;
    }
    // The search code is saved as Edit50 shows it, whether typed or filled in when a box was left.
    addManufacturer(*session_.db, name, ui->Edit50->text());
    ui->Edit45->clear();
    ui->Edit50->clear();
    // Both boxes are emptied and focus goes back to the name, ready for the next entry.
    ui->Edit45->setFocus();
    listManufacturers();
}

void CatalogueTab::onDeleteManufacturer()
{
    const qint64 iid = currentIid(session_.dm->qcj);
    // A closed or empty list gives 0, and then nothing is deleted.
    if (iid == 0)
        return;
    deleteManufacturer(*session_.db, iid);
    listManufacturers();
}

void CatalogueTab::onSaveCertificate()
{
    const QString number = ui->Edit67->text();
    if (number.isEmpty()) {
        session_.prompter->message(QStringLiteral("注册证号不能为空！"));
        return;
    }
    addCertificate(*session_.db, number);
    ui->Edit67->clear();
    ui->Edit67->setFocus();
    listCertificates();
    // The drop-downs are refilled as well as the list, so the entry tabs offer the new number at
    // once.
    refillCertificateDropDowns();
}

void CatalogueTab::onDeleteCertificate()
{
    const qint64 iid = currentIid(session_.dm->qwj);
    if (iid == 0)
        return;
    deleteCertificate(*session_.db, iid);
    listCertificates();
    refillCertificateDropDowns();
}

void CatalogueTab::onSaveCondition()
{
    const QString condition = ui->Edit103->text();
    if (condition.isEmpty()) {
        session_.prompter->message(QStringLiteral("存运条件不能为空！"));
        ui->Edit103->setFocus();
        return;
    }
    addCondition(*session_.db, condition);
    ui->Edit103->clear();
    // Here the drop-downs are refilled before the list. The two reads do not depend on each other.
    refillConditionDropDowns();
    listConditions();
}

void CatalogueTab::onDeleteCondition()
{
    // The question is asked before the row is read, so it comes up even when the list is empty.
    if (!session_.prompter->question(QStringLiteral("您确定要删除你选择的这条记录吗？")))
        return;
    // With an empty list there is no row: iid 0 deletes nothing.
    deleteCondition(*session_.db, currentIid(session_.dm->qcytj));
    // The condition box is cleared whether or not a row was deleted.
    ui->Edit103->clear();
    refillConditionDropDowns();
    listConditions();
}
