#include "platform/calendardialog.h"

#include "ui_calendardialog.h"

#include "platform/keyboard.h"
#include "platform/programfont.h"

#include <QKeyEvent>
#include <QLocale>
#include <QScreen>

CalendarDialog::CalendarDialog(const QDate &today, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::CalendarDialog>())
{
    ui->setupUi(this);
    setFont(programFont(12, true));
    // Chinese day names (日 一 二 ...) whatever the system's language; a change of locale resets
    // the first weekday, so Sunday is set after it. Dates are read as QDate, never as text, so
    // the locale does not reach the date boxes.
    ui->Calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    ui->Calendar->setFirstDayOfWeek(Qt::Sunday);
    ui->Calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);

    connect(ui->Calendar, &QCalendarWidget::selectionChanged, this, &CalendarDialog::onShowMonth);
    connect(ui->Calendar, &QCalendarWidget::activated, this, &CalendarDialog::onAcceptDay);
    connect(ui->prioryear, &QToolButton::clicked, this, &CalendarDialog::onPreviousYear);
    connect(ui->nextyear, &QToolButton::clicked, this, &CalendarDialog::onNextYear);
    connect(ui->PrevMonthBtn, &QToolButton::clicked, this, &CalendarDialog::onPreviousMonth);
    connect(ui->NextMonthBtn, &QToolButton::clicked, this, &CalendarDialog::onNextMonth);
    connect(ui->OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->cancelBtn, &QPushButton::clicked, this, &CalendarDialog::onCancel);

    // Enter anywhere in the dialog first moves to OK, as the form's key preview did.
    setProperty(OwnEnterKey, true);
    for (QWidget *w : findChildren<QWidget *>())
        if (w != ui->OKBtn)
            w->installEventFilter(this);

    moveTo(today);
    onShowMonth();
}

CalendarDialog::~CalendarDialog() = default;

QDate CalendarDialog::getPickedDate() const
{
    return ui->Calendar->selectedDate();
}

void CalendarDialog::moveTo(const QDate &date)
{
    ui->Calendar->setSelectedDate(date);
}

// QDate clamps the day to the month's end (31 March back a month is 28/29 February, and
// 29 February a year on is 28 February).
void CalendarDialog::onPreviousYear()
{
    moveTo(getPickedDate().addYears(-1));
}
void CalendarDialog::onNextYear()
{
    moveTo(getPickedDate().addYears(1));
}
void CalendarDialog::onPreviousMonth()
{
    moveTo(getPickedDate().addMonths(-1));
}
void CalendarDialog::onNextMonth()
{
    moveTo(getPickedDate().addMonths(1));
}

void CalendarDialog::onAcceptDay()
{
    ui->OKBtn->click();
}

void CalendarDialog::onCancel()
{
    reject();
}

void CalendarDialog::onShowMonth()
{
    const QDate d = getPickedDate();
    ui->nf->setText(QString::number(d.year()));
    ui->yf->setText(QString::number(d.month()));
    ui->rq->setText(QString::number(d.day()));
}

void CalendarDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    ui->Calendar->setFocus();
}

bool CalendarDialog::eventFilter(QObject *watched, QEvent *event)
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
