#pragma once
#include <QDialog>
#include <memory>

namespace Ui
{
class TFormdjxg;
}

// Changes one goods batch: its key, prices and licence number, all as free text.
class TFormdjxg : public QDialog
{
    Q_OBJECT
public:
    explicit TFormdjxg(QWidget *parent = nullptr);
    ~TFormdjxg() override;

    std::unique_ptr<Ui::TFormdjxg> ui;
};
