#pragma once
// PartySearchDialog (originally TFormkhcxts): the party search conditions "查询提示".
#include <QDialog>
#include <memory>

namespace Ui
{
class PartySearchDialog;
}

// The search prompt of the customer and supplier list: a name and a telephone.
class PartySearchDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PartySearchDialog(QWidget *parent = nullptr);
    ~PartySearchDialog() override;

    // What was typed: the name and the telephone.
    QString name() const;
    QString phone() const;

private:
    std::unique_ptr<Ui::PartySearchDialog> ui;
};
