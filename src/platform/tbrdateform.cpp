#include "platform/tbrdateform.h"

#include "ui_tbrdateform.h"

#include "platform/keyboard.h"
#include "platform/programfont.h"

#include <QKeyEvent>
#include <QLocale>
#include <QScreen>

TBrDateForm::TBrDateForm(const QDate &today, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::TBrDateForm>())
{
    ui->setupUi(this);
    setFont(programFont(12, true));
    // Chinese day names (日 一 二 ...) whatever the system's language; a change of locale resets
    // the first weekday, so Sunday is set after it. Dates are read as QDate, never as text, so
    // the locale does not reach the date boxes.
    ui->Calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    ui->Calendar->setFirstDayOfWeek(Qt::Sunday);
    ui->Calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);

    connect(ui->Calendar, &QCalendarWidget::selectionChanged, this, &TBrDateForm::CalendarChange);
    connect(ui->Calendar, &QCalendarWidget::activated, this, &TBrDateForm::CalendarDblClick);
    connect(ui->prioryear, &QToolButton::clicked, this, &TBrDateForm::prioryearClick);
    connect(ui->nextyear, &QToolButton::clicked, this, &TBrDateForm::nextyearClick);
    connect(ui->PrevMonthBtn, &QToolButton::clicked, this, &TBrDateForm::PrevMonthBtnClick);
    connect(ui->NextMonthBtn, &QToolButton::clicked, this, &TBrDateForm::NextMonthBtnClick);
    connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->cancelBtn, &QPushButton::clicked, this, &TBrDateForm::cancelBtnClick);

    // Enter anywhere in the dialog first moves to OK, as the form's key preview did.
    setProperty(OwnEnterKey, true);
    for (QWidget *w : findChildren<QWidget *>())
        if (w != ui->OKBtn)
            w->installEventFilter(this);

    moveTo(today);
    CalendarChange();
}

TBrDateForm::~TBrDateForm() = default;

QDate TBrDateForm::GetPickedDate() const
{
    return ui->Calendar->selectedDate();
}

void TBrDateForm::moveTo(const QDate &date)
{
    ui->Calendar->setSelectedDate(date);
}

// QDate clamps the day to the month's end (31 March back a month is 28/29 February, and
// 29 February a year on is 28 February).
void TBrDateForm::prioryearClick()
{
    moveTo(GetPickedDate().addYears(-1));
}
void TBrDateForm::nextyearClick()
{
    moveTo(GetPickedDate().addYears(1));
}
void TBrDateForm::PrevMonthBtnClick()
{
    moveTo(GetPickedDate().addMonths(-1));
}
void TBrDateForm::NextMonthBtnClick()
{
    moveTo(GetPickedDate().addMonths(1));
}

void TBrDateForm::CalendarDblClick()
{
    ui->OKBtn->click();
}

void TBrDateForm::cancelBtnClick()
{
    reject();
}

void TBrDateForm::CalendarChange()
{
    const QDate d = GetPickedDate();
    ui->nf->setText(QString::number(d.year()));
    ui->yf->setText(QString::number(d.month()));
    ui->rq->setText(QString::number(d.day()));
}

void TBrDateForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    ui->Calendar->setFocus();
}

bool TBrDateForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui->OKBtn->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
