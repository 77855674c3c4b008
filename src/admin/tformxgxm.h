#pragma once
#include <QDialog>
#include <memory>

namespace Ui
{
class TFormxgxm;
}

// Renames one member of staff; the number is shown, not changed.
class TFormxgxm : public QDialog
{
    Q_OBJECT
public:
    explicit TFormxgxm(QWidget *parent = nullptr);
    ~TFormxgxm() override;

    // Shows the member's number and present name.
    void showMember(const QString &code, const QString &name);
    // The name as typed.
    QString name() const;

private:
    std::unique_ptr<Ui::TFormxgxm> ui;
};
