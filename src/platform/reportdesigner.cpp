/*
 * Edits a working copy of a report template in a dialog: side widgets show and edit the page, the
 * selected band and the selected object, a graphics canvas draws the bands with draggable objects,
 * and a label previews one laid-out page. Each edit goes into template_, then changed() updates
 * the title, schedules a canvas rebuild for after the current event and re-lays the preview. The
 * loading_ flag is raised while code fills widgets, so the signals that fires do not write back
 * into the template. band_ and object_ name the selection; object_ is -1 when no object is
 * selected.
 */
#include "platform/reportdesigner.h"
#include "ui_reportdesigner.h"

#include "data/errors.h"
#include "platform/guard.h"
#include "platform/preparedreport.h"
#include "platform/prompter.h"
#include "platform/reportengine.h"
#include "platform/reportpreview.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

namespace
{

// Millimetres times Scale give canvas pixels: a 30 mm wide text is drawn 120 pixels wide.
constexpr double Scale = 4;        // canvas pixels per millimetre
constexpr double LabelHeight = 22; // the caption strip above each band, in canvas pixels
constexpr double Handle = 7;       // the resize corner, in canvas pixels

const QString AskSave = QStringLiteral("报表模板已修改，要保存吗？");

// Rounds to the nearest half millimetre: 12.3 mm doubles to 24.6, rounds to 25 and comes back as
// 12.5.
double snap(double mm)
{
    return std::round(mm * 2) / 2;
}

// List caption for an object; only texts show their content.
QString objectCaption(const ReportObject &o)
{
    switch (o.kind) {
    case ReportObject::Kind::Line:
        return QStringLiteral("线条");
    case ReportObject::Kind::Frame:
        return QStringLiteral("框");
    case ReportObject::Kind::Text:
        break;
    }
    return QStringLiteral("文本：") + o.text;
}

// A band's area on the canvas; a click selects the band.
class BandItem : public QGraphicsRectItem
{
public:
    // onPress runs before the base handler, so any click into the band's empty area selects the
    // band.
    BandItem(const QRectF &r, std::function<void()> onPress)
        : QGraphicsRectItem(r), onPress_(std::move(onPress))
    {
        setPen(QPen(QColor(150, 150, 150), 0, Qt::DashLine));
        setBrush(QColor(252, 252, 246));
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        onPress_();
        QGraphicsRectItem::mousePressEvent(event);
    }

private:
    std::function<void()> onPress_;
};

// One template object on the canvas: drag to move, drag the lower right corner to resize.
// A move reports how far it went, a resize how much the size grew; a press that goes nowhere
// reports nothing, so a click only selects.
class ObjectItem : public QGraphicsItem
{
public:
    using Changed = std::function<void(double dx, double dy)>;

    // The object is copied and its size held in canvas pixels; w_ and h_ change while resizing,
    // and the template only changes through the callbacks.
    ObjectItem(const ReportObject &o, std::function<void()> onPress, Changed onMoved,
               Changed onResized)
        : o_(o), w_(o.w * Scale), h_(o.h * Scale), onPress_(std::move(onPress)),
          onMoved_(std::move(onMoved)), onResized_(std::move(onResized))
    {
        setFlags(ItemIsMovable | ItemIsSelectable);
        setAcceptHoverEvents(true);
    }

    QRectF boundingRect() const override
    {
        // Normalised for a line of negative size and widened by Handle on each side, so the resize
        // corner sticking out past the lower right is repainted and can be clicked.
        return QRectF(0, 0, w_, h_).normalized().adjusted(-Handle, -Handle, Handle, Handle);
    }

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF r = QRectF(0, 0, w_, h_);
        if (o_.kind == ReportObject::Kind::Text) {
            p->setPen(QPen(QColor(190, 190, 220), 0, Qt::DotLine));
            p->drawRect(r.normalized());
        }
        paintReportObject(*p, o_, r, Scale, QColor(0, 0, 120));
        if (isSelected()) {
            p->setPen(QPen(Qt::blue, 0, Qt::DashLine));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r.normalized());
            p->setBrush(Qt::blue);
            // The corner square is centred on (w_, h_), the point mousePressEvent measures from.
            p->drawRect(QRectF(w_ - Handle / 2, h_ - Handle / 2, Handle, Handle));
        }
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        onPress_();
        // A press within Handle pixels of the lower right corner starts a resize: for an item 120
        // by 24, a press at (116, 20) is about 5.7 away and resizes, one at (100, 20) only moves.
        resizing_ = QLineF(event->pos(), QPointF(w_, h_)).length() <= Handle;
        // Position and size at the press are kept to measure the change on release and to undo a
        // tremble.
        pressPos_ = pos();
        pressSize_ = QSizeF(w_, h_);
        QGraphicsItem::mousePressEvent(event);
    }

    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override
    {
        if (!resizing_) {
            QGraphicsItem::mouseMoveEvent(event);
            return;
        }
        prepareGeometryChange();
        // The new size is the cursor's position inside the item, so the lower right corner follows
        // the mouse.
        w_ = event->pos().x();
        h_ = event->pos().y();
        // Texts and frames keep a positive size; a line may point any way.
        if (o_.kind != ReportObject::Kind::Line) {
            w_ = std::max(w_, Scale);
            h_ = std::max(h_, Scale);
        }
        update();
    }

    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        // The base handler runs first so the move has finished before pos() is read.
        QGraphicsItem::mouseReleaseEvent(event);
        const bool resized = resizing_;
        resizing_ = false;
        // The hand trembles in a click: less than a drag distance is no change at all.
        const double still = QApplication::startDragDistance();
        if (resized) {
            const QPointF grown(w_ - pressSize_.width(), h_ - pressSize_.height());
            // A resize under the drag distance, counted as |dx| + |dy| in pixels, is undone and
            // reports nothing.
            if (grown.manhattanLength() < still) {
                prepareGeometryChange();
                w_ = pressSize_.width();
                h_ = pressSize_.height();
                update();
                return;
            }
            // Reported in millimetres; the designer snaps the change and the next canvas rebuild
            // places the object from the template.
            onResized_(grown.x() / Scale, grown.y() / Scale);
        } else {
            const QPointF moved = pos() - pressPos_;
            if (moved.manhattanLength() < still) {
                // A tremble puts the item back where it was pressed.
                setPos(pressPos_);
                return;
            }
            onMoved_(moved.x() / Scale, moved.y() / Scale);
        }
    }

private:
    ReportObject o_;
    double w_, h_;
    bool resizing_ = false;
    QPointF pressPos_;
    QSizeF pressSize_;
    std::function<void()> onPress_;
    Changed onMoved_;
    Changed onResized_;
};

} // namespace

// template_ is the working copy and saved_ the copy last saved, both starting as t.
ReportDesigner::ReportDesigner(const ReportTemplate &t, const QString &fileName, DataSource data,
                               Prompter &prompter, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::ReportDesigner>()), template_(t), saved_(t),
      fileName_(fileName), source_(std::move(data)), prompter_(prompter),
      printDate_(QDate::currentDate()), scene_(new QGraphicsScene(this))
{
    ui->setupUi(this);
    ui->canvas->setScene(scene_);
    ui->canvas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui->splitter->setStretchFactor(0, 3);
    ui->splitter->setStretchFactor(1, 1);
    ui->leftSplitter->setStretchFactor(0, 3);
    ui->leftSplitter->setStretchFactor(1, 2);

    // Families the combo already lists are not added twice.
    for (const QString &family : QFontDatabase::families())
        if (ui->cbFont->findText(family) < 0)
            ui->cbFont->addItem(family);
    for (ReportBand::Kind k : ReportTemplate::allBandKinds())
        ui->cbBand->addItem(ReportTemplate::bandCaption(k), int(k));
    for (const QString &m : ReportData::masterNames())
        ui->cbMaster->addItem(m + QStringLiteral(" / ") + ReportData::detailNameOf(m), m);

    Prompter &pr = prompter_;
    onClick(ui->btnAddText, pr, [this] { addObject(ReportObject::Kind::Text); });
    onClick(ui->btnAddLine, pr, [this] { addObject(ReportObject::Kind::Line); });
    onClick(ui->btnAddFrame, pr, [this] { addObject(ReportObject::Kind::Frame); });
    onClick(ui->btnDelete, pr, [this] { deleteObject(); });
    onClick(ui->btnSave, pr, [this] { save(); });
    onClick(ui->btnClose, pr, [this] { reject(); });
    onClick(ui->btnPreview, pr, [this] {
        const PreparedReport pages = ReportEngine::prepare(template_, data_, printDate_);
        ReportPreview preview(pages, prompter_, this);
        prompter_.execDialog(preview);
    });

    // Each edit handler runs inside guarded with the prompter, and the handlers return at once
    // while loading_ is set.
    auto objectSlot = [this] { guarded(prompter_, [this] { objectEdited(); }); };
    for (QDoubleSpinBox *s : {ui->edX, ui->edY, ui->edW, ui->edH, ui->edSize, ui->edLineWidth})
        connect(s, &QDoubleSpinBox::valueChanged, this, objectSlot);
    connect(ui->edText, &QLineEdit::textChanged, this, objectSlot);
    connect(ui->cbFont, &QComboBox::currentTextChanged, this, objectSlot);
    for (QCheckBox *c : {ui->cbBold, ui->cbItalic, ui->cbUnderline, ui->cbWrap, ui->cbBorderL,
                         ui->cbBorderT, ui->cbBorderR, ui->cbBorderB})
        connect(c, &QCheckBox::toggled, this, objectSlot);
    connect(ui->cbAlign, &QComboBox::currentIndexChanged, this, objectSlot);
    connect(ui->cbVAlign, &QComboBox::currentIndexChanged, this, objectSlot);

    // A band chosen here acts only when the user picked it, not when showBand sets the index.
    connect(ui->cbBand, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_)
            selectBand(ReportBand::Kind(ui->cbBand->currentData().toInt()));
    });
    auto bandSlot = [this] { guarded(prompter_, [this] { bandEdited(); }); };
    connect(ui->cbBandOn, &QCheckBox::toggled, this, bandSlot);
    connect(ui->edBandHeight, &QDoubleSpinBox::valueChanged, this, bandSlot);

    auto pageSlot = [this] { guarded(prompter_, [this] { pageEdited(); }); };
    for (QDoubleSpinBox *s : {ui->edPageWidth, ui->edPageHeight, ui->edMarginL, ui->edMarginT,
                              ui->edMarginR, ui->edMarginB})
        connect(s, &QDoubleSpinBox::valueChanged, this, pageSlot);
    connect(ui->edTitle, &QLineEdit::textChanged, this, pageSlot);
    connect(ui->cbLandscape, &QCheckBox::toggled, this, pageSlot);
    connect(ui->cbNewPage, &QCheckBox::toggled, this, pageSlot);
    connect(ui->cbMaster, &QComboBox::currentIndexChanged, this, pageSlot);

    // List rows are object indices within band_, so a row picks the object directly.
    connect(ui->lstObjects, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!loading_)
            selectObject(band_, row);
    });
    connect(ui->previewPage, &QSpinBox::valueChanged, this, [this] {
        if (!loading_)
            refreshPreview();
    });

    // With no bands band_ keeps its initial value; the widgets are then filled page, band, object,
    // before the first canvas and preview.
    if (!template_.bands.isEmpty())
        band_ = template_.bands.first().kind;
    showPage();
    showBand();
    showObject();
    buildCanvas();
    refreshPreview();
    setWindowTitle(QStringLiteral("报表设计 - ") + fileName_);
}

ReportDesigner::~ReportDesigner() = default;

void ReportDesigner::setPrintDate(const QDate &date)
{
    printDate_ = date;
    refreshPreview();
}

ReportObject *ReportDesigner::selected()
{
    // Null when band_ has no band in the template or object_ is -1 or past the end.
    ReportBand *b = template_.band(band_);
    if (!b || object_ < 0 || object_ >= b->objects.size())
        return nullptr;
    return &b->objects[object_];
}

void ReportDesigner::selectBand(ReportBand::Kind kind)
{
    band_ = kind;
    object_ = -1;
    showBand();
    showObject();
    // Canvas items are deselected directly; a selection does not rebuild the canvas.
    for (QGraphicsItem *item : scene_->selectedItems())
        item->setSelected(false);
}

void ReportDesigner::selectObject(ReportBand::Kind kind, int index)
{
    const bool bandChanged = kind != band_;
    band_ = kind;
    const ReportBand *b = template_.band(kind);
    // An index outside the band gives -1, which leaves the band selected with no object.
    object_ = b && index >= 0 && index < b->objects.size() ? index : -1;
    if (bandChanged)
        showBand();
    showObject();
    // Mark its canvas item as selected and lift it above its neighbours, so that its resize
    // corner can be grabbed where the next object begins.
    for (QGraphicsItem *item : scene_->items())
        if (item->data(0).isValid()) {
            // Only object items carry data 0 and 1; band areas and captions are skipped.
            const bool on = item->data(0).toInt() == int(kind) && item->data(1).toInt() == object_;
            item->setSelected(on);
            item->setZValue(on ? 2 : 1);
        }
}

void ReportDesigner::showPage()
{
    loading_ = true;
    ui->edTitle->setText(template_.title);
    ui->edPageWidth->setValue(template_.pageWidth);
    ui->edPageHeight->setValue(template_.pageHeight);
    ui->cbLandscape->setChecked(template_.landscape);
    ui->edMarginL->setValue(template_.marginLeft);
    ui->edMarginT->setValue(template_.marginTop);
    ui->edMarginR->setValue(template_.marginRight);
    ui->edMarginB->setValue(template_.marginBottom);
    // A master dataset the combo does not list is added as its own item, so it stays shown and
    // pageEdited writes the same name back.
    int m = ui->cbMaster->findData(template_.masterDataset);
    if (m < 0) {
        ui->cbMaster->addItem(template_.masterDataset, template_.masterDataset);
        m = ui->cbMaster->count() - 1;
    }
    ui->cbMaster->setCurrentIndex(m);
    ui->cbNewPage->setChecked(template_.newPagePerMaster);
    loading_ = false;
}

void ReportDesigner::showBand()
{
    loading_ = true;
    ui->cbBand->setCurrentIndex(ui->cbBand->findData(int(band_)));
    const ReportBand *b = template_.band(band_);
    ui->cbBandOn->setChecked(b != nullptr);
    ui->edBandHeight->setEnabled(b != nullptr);
    // A band that is off shows height 0; bandEdited turns 0 into 6 mm when the band is switched
    // on.
    ui->edBandHeight->setValue(b ? b->height : 0);
    ui->lstObjects->clear();
    if (b)
        for (const ReportObject &o : b->objects)
            ui->lstObjects->addItem(objectCaption(o));
    // object_ of -1 leaves no row selected.
    ui->lstObjects->setCurrentRow(object_);
    loading_ = false;
}

void ReportDesigner::showObject()
{
    loading_ = true;
    const ReportObject *o = selected();
    // With nothing selected a default object fills the boxes, so no values of an earlier object
    // remain.
    const ReportObject none;
    const ReportObject &v = o ? *o : none;
    ui->tabObject->setEnabled(o != nullptr);
    ui->btnDelete->setEnabled(o != nullptr);
    ui->edX->setValue(v.x);
    ui->edY->setValue(v.y);
    ui->edW->setValue(v.w);
    ui->edH->setValue(v.h);
    ui->edText->setText(v.text);
    ui->cbFont->setCurrentText(v.font.family);
    ui->edSize->setValue(v.font.size);
    ui->cbBold->setChecked(v.font.bold);
    ui->cbItalic->setChecked(v.font.italic);
    ui->cbUnderline->setChecked(v.font.underline);
    ui->cbAlign->setCurrentIndex(int(v.align));
    ui->cbVAlign->setCurrentIndex(int(v.valign));
    ui->cbWrap->setChecked(v.wrap);
    ui->cbBorderL->setChecked(v.borders.contains(QLatin1Char('l')));
    ui->cbBorderT->setChecked(v.borders.contains(QLatin1Char('t')));
    ui->cbBorderR->setChecked(v.borders.contains(QLatin1Char('r')));
    ui->cbBorderB->setChecked(v.borders.contains(QLatin1Char('b')));
    ui->edLineWidth->setValue(v.lineWidth);
    // Settings a line or a frame does not have.
    const bool text = v.kind == ReportObject::Kind::Text;
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->edText, ui->cbFont, ui->edSize, ui->cbBold, ui->cbItalic, ui->cbUnderline,
             ui->cbAlign, ui->cbVAlign, ui->cbWrap, ui->borders})
        w->setEnabled(text);
    // Keeps the list row in step with object_ when the selection came from the canvas.
    if (ui->lstObjects->currentRow() != object_)
        ui->lstObjects->setCurrentRow(object_);
    loading_ = false;
}

void ReportDesigner::objectEdited()
{
    if (loading_)
        return;
    ReportObject *o = selected();
    if (!o)
        return;
    // A box shows its value rounded: it writes back only what the user changed in it.
    const auto take = [](const QDoubleSpinBox *box, double &value) {
        // With one decimal and a stored 12.34, the box shows 12.3, equal to shown, so 12.34 is
        // kept; typing 12.5 writes 12.5.
        const double shown =
            std::round(value * std::pow(10, box->decimals())) / std::pow(10, box->decimals());
        if (box->value() != shown)
            value = box->value();
    };
    take(ui->edX, o->x);
    take(ui->edY, o->y);
    take(ui->edW, o->w);
    take(ui->edH, o->h);
    take(ui->edLineWidth, o->lineWidth);
    if (o->kind == ReportObject::Kind::Text) {
        o->text = ui->edText->text();
        o->font.family = ui->cbFont->currentText();
        take(ui->edSize, o->font.size);
        o->font.bold = ui->cbBold->isChecked();
        o->font.italic = ui->cbItalic->isChecked();
        o->font.underline = ui->cbUnderline->isChecked();
        o->align = ReportObject::HAlign(ui->cbAlign->currentIndex());
        o->valign = ReportObject::VAlign(ui->cbVAlign->currentIndex());
        o->wrap = ui->cbWrap->isChecked();
        // Borders are rebuilt from the boxes as letters in the order l, t, r, b, so all four
        // checked give "ltrb".
        o->borders.clear();
        if (ui->cbBorderL->isChecked())
            o->borders += QLatin1Char('l');
        if (ui->cbBorderT->isChecked())
            o->borders += QLatin1Char('t');
        if (ui->cbBorderR->isChecked())
            o->borders += QLatin1Char('r');
        if (ui->cbBorderB->isChecked())
            o->borders += QLatin1Char('b');
        // Only a text's caption depends on what is edited here.
        if (QListWidgetItem *item = ui->lstObjects->item(object_))
            item->setText(objectCaption(*o));
    }
    changed();
}

void ReportDesigner::bandEdited()
{
    if (loading_)
        return;
    if (ui->cbBandOn->isChecked()) {
        // A height of 0 or less becomes 6 mm, both for a band being switched on and for one
        // already there.
        template_.ensureBand(band_, ui->edBandHeight->value() > 0 ? ui->edBandHeight->value() : 6)
            .height = ui->edBandHeight->value() > 0 ? ui->edBandHeight->value() : 6;
    } else {
        template_.removeBand(band_);
        // The removed band's objects go with it, so no object stays selected.
        object_ = -1;
    }
    showBand();
    showObject();
    changed();
}

void ReportDesigner::pageEdited()
{
    if (loading_)
        return;
    template_.title = ui->edTitle->text();
    template_.pageWidth = ui->edPageWidth->value();
    template_.pageHeight = ui->edPageHeight->value();
    template_.landscape = ui->cbLandscape->isChecked();
    template_.marginLeft = ui->edMarginL->value();
    template_.marginTop = ui->edMarginT->value();
    template_.marginRight = ui->edMarginR->value();
    template_.marginBottom = ui->edMarginB->value();
    template_.masterDataset = ui->cbMaster->currentData().toString();
    // The detail set follows the master through the pair table; an unknown master gets an empty
    // detail name.
    template_.detailDataset = ReportData::detailNameOf(template_.masterDataset);
    template_.newPagePerMaster = ui->cbNewPage->isChecked();
    changed();
}

void ReportDesigner::addObject(ReportObject::Kind kind)
{
    ReportBand &b = template_.ensureBand(band_);
    ReportObject o;
    o.kind = kind;
    o.w = 30;
    o.h = kind == ReportObject::Kind::Line ? 0 : kind == ReportObject::Kind::Frame ? 10 : 6;
    if (kind == ReportObject::Kind::Text)
        o.text = QStringLiteral("文本");
    b.objects.append(o);
    // The new object, last in its band, becomes the selection.
    object_ = int(b.objects.size()) - 1;
    showBand();
    showObject();
    changed();
}

void ReportDesigner::deleteObject()
{
    ReportBand *b = template_.band(band_);
    if (!b || !selected())
        return;
    // Later objects move up one index; the scheduled canvas rebuild tags their items with the new
    // indices.
    b->objects.removeAt(object_);
    object_ = -1;
    showBand();
    showObject();
    changed();
}

void ReportDesigner::setObjectGeometry(double x, double y, double w, double h)
{
    ReportObject *o = selected();
    if (!o)
        return;
    // All four values snap to the half-millimetre grid.
    o->x = snap(x);
    o->y = snap(y);
    o->w = snap(w);
    o->h = snap(h);
    showObject();
    changed();
}

void ReportDesigner::moveObjectBy(double dx, double dy)
{
    ReportObject *o = selected();
    if (!o)
        return;
    // Whole grid steps: the object keeps its size and its offset from the grid, so cells laid
    // edge to edge stay so.
    o->x = std::max(0.0, o->x + snap(dx));
    // Only the step is snapped: x 10.25 moved by 3.1 mm becomes 13.25, and neither coordinate goes
    // below 0.
    o->y = std::max(0.0, o->y + snap(dy));
    showObject();
    changed();
}

void ReportDesigner::resizeObjectBy(double dw, double dh)
{
    ReportObject *o = selected();
    if (!o)
        return;
    o->w += snap(dw);
    o->h += snap(dh);
    // Texts and frames stay at least half a millimetre; a line may shrink through zero to point
    // the other way.
    if (o->kind != ReportObject::Kind::Line) {
        o->w = std::max(o->w, 0.5);
        o->h = std::max(o->h, 0.5);
    }
    showObject();
    changed();
}

bool ReportDesigner::save()
{
    // A template without a file name asks for one; cancelling returns false and nothing is
    // written.
    if (fileName_.isEmpty()) {
        fileName_ = prompter_.saveFileName(QStringLiteral("保存报表模板"), QString(),
                                           QStringLiteral("报表模板 (*.rmf)"));
        if (fileName_.isEmpty())
            return false;
    }
    template_.save(fileName_);
    // saved_ now matches what was written to the file.
    saved_ = template_;
    setWindowTitle(QStringLiteral("报表设计 - ") + fileName_);
    return true;
}

void ReportDesigner::reject()
{
    if (modified()) {
        bool saved = true;
        // Answering no closes without saving, since saved stays true; answering yes closes only if
        // save returns true, and an exception caught by guarded leaves saved false.
        if (prompter_.question(AskSave)) {
            saved = false;
            guarded(prompter_, [&] { saved = save(); });
        }
        if (!saved)
            return; // the save failed or was cancelled: keep the designer open
    }
    QDialog::reject();
}

int ReportDesigner::previewPageCount() const
{
    return previewPages_;
}

void ReportDesigner::changed()
{
    setWindowTitle(QStringLiteral("报表设计 - ") + fileName_ +
                   (modified() ? QStringLiteral(" *") : QString()));
    scheduleCanvas();
    refreshPreview();
}

void ReportDesigner::scheduleCanvas()
{
    // Rebuilt after the event that changed it: an item may be handling that event right now.
    if (canvasPending_)
        return;
    canvasPending_ = true;
    // Several changes within one event share one rebuild; the timer is bound to this dialog, so it
    // does not fire once the dialog is gone.
    QTimer::singleShot(0, this, [this] {
        canvasPending_ = false;
        buildCanvas();
    });
}

void ReportDesigner::buildCanvas()
{
    scene_->clear();
    // Band areas are at least 10 mm wide even when the content width is narrower.
    const double width = std::max(10.0, template_.contentWidth()) * Scale;
    double y = 0;
    for (const ReportBand &b : template_.bands) {
        const ReportBand::Kind kind = b.kind;
        auto *caption = scene_->addSimpleText(QStringLiteral("%1  (高 %2 毫米)")
                                                  .arg(ReportTemplate::bandCaption(kind))
                                                  .arg(b.height));
        // Each band is a 22 pixel caption strip, then its area: a first band 20 mm high has its
        // area from y 22 to 102, and the next caption starts at 102.
        caption->setPos(0, y + 3);
        y += LabelHeight;
        auto *area =
            new BandItem(QRectF(0, 0, width, b.height * Scale), [this, kind] { selectBand(kind); });
        area->setPos(0, y);
        scene_->addItem(area);
        for (int i = 0; i < b.objects.size(); ++i) {
            const ReportObject &o = b.objects.at(i);
            // A drag reports on release; the move or resize is applied only if this object is
            // still the selected one, which its own press made it.
            const auto current = [this, kind, i] { return band_ == kind && object_ == i; };
            auto *item = new ObjectItem(
                o, [this, kind, i] { selectObject(kind, i); },
                [this, current](double dx, double dy) {
                    guarded(prompter_, [&] {
                        if (current())
                            moveObjectBy(dx, dy);
                    });
                },
                [this, current](double dw, double dh) {
                    guarded(prompter_, [&] {
                        if (current())
                            resizeObjectBy(dw, dh);
                    });
                });
            // Band kind and index tag the item so selectObject can find it again.
            item->setData(0, int(kind));
            item->setData(1, i);
            item->setPos(o.x * Scale, y + o.y * Scale);
            const bool on = kind == band_ && i == object_;
            item->setZValue(on ? 2 : 1);
            scene_->addItem(item);
            item->setSelected(on);
        }
        y += b.height * Scale;
    }
    // Padded by 10 pixels so edges and resize corners are not cut off.
    scene_->setSceneRect(scene_->itemsBoundingRect().adjusted(-10, -10, 10, 10));
}

void ReportDesigner::refreshPreview()
{
    const QString key = template_.masterDataset + QLatin1Char('/') + template_.detailDataset;
    // Data is read again only when the master/detail pair changes; other edits, and a new print
    // date, re-lay the cached data.
    if (key != dataKey_) {
        dataKey_ = key;
        try {
            data_ =
                source_ ? source_(template_.masterDataset, template_.detailDataset) : ReportData();
        } catch (const AppError &) {
            data_ = ReportData(); // no such data: the placeholders show as written
        }
    }
    const PreparedReport pages = ReportEngine::prepare(template_, data_, printDate_);
    previewPages_ = int(pages.pages.size());
    // setMaximum may lower the page box's value and emit valueChanged; loading_ keeps that from
    // calling refreshPreview again.
    loading_ = true;
    ui->previewPage->setMaximum(std::max(1, previewPages_));
    loading_ = false;
    ui->lblPages->setText(QStringLiteral("共 %1 页").arg(previewPages_));
    // The page box counts from 1 and pageImage from 0; the page is drawn at 96 dots per inch.
    const QImage image = pages.pageImage(ui->previewPage->value() - 1, 96);
    ui->previewLabel->setPixmap(QPixmap::fromImage(image));
}
