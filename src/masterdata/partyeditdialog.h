#pragma once
// PartyEditDialog (originally TFormkhxg): the party edit "信息修改".
#include <QDialog>
#include <memory>

struct Party;

namespace Ui
{
class PartyEditDialog;
}

// Changes one customer or supplier: its kind, name, search code, telephone and address.
class PartyEditDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PartyEditDialog(QWidget *parent = nullptr);
    ~PartyEditDialog() override;

    // Shows the party for editing, with the captions of its kind.
    void showParty(const Party &party);
    // The party as the boxes hold it now, of the kind checked.
    Party party() const;

private:
    std::unique_ptr<Ui::PartyEditDialog> ui;
};
