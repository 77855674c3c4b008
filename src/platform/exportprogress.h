#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

// Keeps the windows painted during a long loop on the user-interface thread and shows a
// progress dialog once the loop has run for a while. User input waits until the loop ends, so
// nothing can change the data being read or start the same work again meanwhile.
class ExportProgress
{
public:
    ExportProgress(QWidget *parent, const QString &label, int total);
    ~ExportProgress();
    ExportProgress(const ExportProgress &) = delete;
    ExportProgress &operator=(const ExportProgress &) = delete;

    // Cheap to call for every row: the events are processed at the first call and then a few
    // times a second only.
    void setValue(int done);

    // How long a loop runs before the dialog appears; tests set 0 to see it at once.
    static void setShowDelay(int milliseconds);
    static int showDelay();

private:
    QPointer<QWidget> parent_;
    QString label_;
    int total_;
    QElapsedTimer clock_;
    qint64 lastPump_ = 0;
    bool pumped_ = false;
    std::unique_ptr<QProgressDialog> dialog_;
};
