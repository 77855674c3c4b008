#pragma once
#include <QDialog>
#include <memory>

namespace Ui
{
class TFormkhcxts;
}

// The search prompt of the customer and supplier list: a name and a telephone.
class TFormkhcxts : public QDialog
{
    Q_OBJECT
public:
    explicit TFormkhcxts(QWidget *parent = nullptr);
    ~TFormkhcxts() override;

    // What was typed: the name and the telephone.
    QString name() const;
    QString phone() const;

private:
    std::unique_ptr<Ui::TFormkhcxts> ui;
};
