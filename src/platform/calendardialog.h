#pragma once
// CalendarDialog (originally TBrDateForm): the month calendar "选择日期" behind every date box's
// ">>>" button.
#include <QDate>
#include <QDialog>
#include <memory>

namespace Ui
{
class CalendarDialog;
}

// The modal month calendar of the date fields. A new one is made for every use and opens on
// today; OK (result Accepted) hands back the chosen date, Cancel or Esc hands back nothing.
class CalendarDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CalendarDialog(const QDate &today, QWidget *parent = nullptr);
    ~CalendarDialog() override;

    QDate getPickedDate() const;

    void onPreviousYear();
    void onNextYear();
    void onPreviousMonth();
    void onNextMonth();
    void onAcceptDay();
    void onCancel();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onShowMonth();
    void moveTo(const QDate &date);

    std::unique_ptr<Ui::CalendarDialog> ui;
};
