#pragma once
#include <QDialog>
#include <memory>

namespace Ui
{
class GridFindDialog;
}

// Asks what to look for in a list; accepted by "查找下一个".
class GridFindDialog : public QDialog
{
    Q_OBJECT
public:
    GridFindDialog(const QString &text, QWidget *parent);
    ~GridFindDialog() override;

    QString text() const;

private:
    std::unique_ptr<Ui::GridFindDialog> ui;
};
