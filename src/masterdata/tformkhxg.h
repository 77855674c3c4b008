#pragma once
#include <QDialog>
#include <memory>

struct Party;

namespace Ui
{
class TFormkhxg;
}

// Changes one customer or supplier: its kind, name, search code, telephone and address.
class TFormkhxg : public QDialog
{
    Q_OBJECT
public:
    explicit TFormkhxg(QWidget *parent = nullptr);
    ~TFormkhxg() override;

    // Shows the party for editing, with the captions of its kind.
    void showParty(const Party &party);
    // The party as the boxes hold it now, of the kind checked.
    Party party() const;

private:
    std::unique_ptr<Ui::TFormkhxg> ui;
};
