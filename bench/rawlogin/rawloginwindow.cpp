// The raw twin of the program's start to its login window: a process of plain Qt and SQLite
// that opens the database named by its argument, reads the operator numbers and paints a dialog
// with the login window's controls, then waits until it is ended.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <sqlite3.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    QStringList codes;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "select py from zgxxb order by iid", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        codes << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);

    QDialog dialog;
    dialog.setObjectName(QStringLiteral("Formdl"));
    dialog.setWindowTitle(QStringLiteral("用户登陆"));
    auto *grid = new QGridLayout(&dialog);
    auto *number = new QComboBox;
    number->setEditable(true);
    number->addItems(codes);
    grid->addWidget(new QLabel(QStringLiteral("员工/用户编号")), 0, 0);
    grid->addWidget(number, 0, 1);
    auto *password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    grid->addWidget(new QLabel(QStringLiteral("密码")), 1, 0);
    grid->addWidget(password, 1, 1);
    grid->addWidget(new QPushButton(QStringLiteral("确定")), 2, 0);
    grid->addWidget(new QPushButton(QStringLiteral("退出")), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("初始用户编号 005")), 3, 0, 1, 2);
    dialog.show();
    const int rc = app.exec();
    sqlite3_close(db);
    return rc;
}
