#pragma once
#include <QDialog>
#include <memory>

namespace Ui
{
class LineQueryFindDialog;
}

// Asks what to look for in a list; accepted by "查找下一个".
class LineQueryFindDialog : public QDialog
{
    Q_OBJECT
public:
    LineQueryFindDialog(const QString &text, QWidget *parent);
    ~LineQueryFindDialog() override;

    std::unique_ptr<Ui::LineQueryFindDialog> ui;
    QString text() const;
};
