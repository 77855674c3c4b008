#pragma once
#include "platform/reportdata.h"
#include "platform/reporttemplate.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>

class Prompter;
class QGraphicsScene;
namespace Ui
{
class ReportDesigner;
}

// The template designer: the bands with their objects on a canvas (drag to move, drag the
// lower right corner to resize), the selected object's settings, the bands' heights, the
// page and the data the template reads, and below a preview of the template over what the
// print buffers hold now. "保存" writes the template file.
class ReportDesigner : public QDialog
{
    Q_OBJECT
public:
    using DataSource = std::function<ReportData(const QString &master, const QString &detail)>;

    ReportDesigner(const ReportTemplate &t, const QString &fileName, DataSource data,
                   Prompter &prompter, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    void setPrintDate(const QDate &date);
    // The template as edited, and as last saved (the one loaded when nothing was saved).
    const ReportTemplate &reportTemplate() const { return template_; }
    const ReportTemplate &savedTemplate() const { return saved_; }
    bool modified() const { return !(template_ == saved_); }

    // The object being edited: its band and its place in the band (-1: none).
    ReportBand::Kind currentBand() const { return band_; }
    int currentObject() const { return object_; }
    void selectBand(ReportBand::Kind kind);
    void selectObject(ReportBand::Kind kind, int index);

    void addObject(ReportObject::Kind kind);
    void deleteObject();
    // Moves and resizes the selected object (millimetres, snapped to 0.5).
    void setObjectGeometry(double x, double y, double w, double h);
    // A drag on the canvas: moves the selected object by whole half millimetres and keeps its
    // size; the corner drag changes its size the same way and keeps its place.
    void moveObjectBy(double dx, double dy);
    void resizeObjectBy(double dw, double dh);
    bool save();
    // The pages of the live preview.
    int previewPageCount() const;

protected:
    void reject() override;

private:
    std::unique_ptr<Ui::ReportDesigner> ui;
    void buildCanvas();
    void scheduleCanvas();
    void refreshPreview();
    void showObject();
    void showBand();
    void showPage();
    void objectEdited();
    void bandEdited();
    void pageEdited();
    void changed();
    ReportObject *selected();

    ReportTemplate template_;
    ReportTemplate saved_;
    QString fileName_;
    DataSource source_;
    Prompter &prompter_;
    QDate printDate_;
    ReportData data_;
    QString dataKey_;
    ReportBand::Kind band_ = ReportBand::Kind::Detail;
    int object_ = -1;
    bool loading_ = false;
    bool canvasPending_ = false;
    int previewPages_ = 0;
    QGraphicsScene *scene_;
};
