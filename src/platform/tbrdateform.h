#pragma once
#include <QDate>
#include <QDialog>
#include <memory>

namespace Ui
{
class TBrDateForm;
}

// The modal month calendar of the date fields. A new one is made for every use and opens on
// today; OK (result Accepted) hands back the chosen date, Cancel or Esc hands back nothing.
class TBrDateForm : public QDialog
{
    Q_OBJECT
public:
    explicit TBrDateForm(const QDate &today, QWidget *parent = nullptr);
    ~TBrDateForm() override;

    QDate GetPickedDate() const;

    void prioryearClick();
    void nextyearClick();
    void PrevMonthBtnClick();
    void NextMonthBtnClick();
    void CalendarDblClick();
    void cancelBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CalendarChange();
    void moveTo(const QDate &date);

    std::unique_ptr<Ui::TBrDateForm> ui;
};
