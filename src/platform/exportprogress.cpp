#include "platform/exportprogress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QProgressDialog>

namespace
{

int delayMs = 400;
constexpr qint64 PumpIntervalMs = 50;

// The work cannot be stopped half way, so the dialog offers no way to close it.
class SteadyProgressDialog : public QProgressDialog
{
public:
    using QProgressDialog::QProgressDialog;

protected:
    void closeEvent(QCloseEvent *e) override { e->ignore(); }
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() != Qt::Key_Escape)
            QProgressDialog::keyPressEvent(e);
    }
};

} // namespace

void ExportProgress::setShowDelay(int milliseconds)
{
    delayMs = milliseconds;
}
int ExportProgress::showDelay()
{
    return delayMs;
}

ExportProgress::ExportProgress(QWidget *parent, const QString &label, int total)
    : parent_(parent), label_(label), total_(total)
{
    clock_.start();
}

ExportProgress::~ExportProgress() = default;

void ExportProgress::setValue(int done)
{
    const qint64 now = clock_.elapsed();
    if (pumped_ && now - lastPump_ < PumpIntervalMs)
        return;
    pumped_ = true;
    lastPump_ = now;
    if (!dialog_ && now >= delayMs) {
        dialog_ =
            std::make_unique<SteadyProgressDialog>(label_, QString(), 0, total_, parent_.data());
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(0);
        dialog_->setAutoReset(false);
        dialog_->setAutoClose(false);
        dialog_->show();
    }
    if (dialog_)
        dialog_->setValue(done);
    // Paint and timers only: a click now would act on the data being written.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
