#pragma once
#include <QDialog>
#include <memory>

class Session;
class QLineEdit;
namespace Ui
{
class TFormxzpd;
}

// A new stocktaking count: the stock row picked from the stock list, the counted quantity and a
// remark typed; each save records the count, sets the stock and clears the boxes for the next.
class TFormxzpd : public QDialog
{
    Q_OBJECT
public:
    TFormxzpd(Session &session, QWidget *owner);
    ~TFormxzpd() override;

    void FormShow();
    void BitBtn1Click(); // >>>: stock-row pick
    void BitBtn2Click(); // 保存: PostStocktaking
    void BitBtn3Click(); // 返回

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TFormxzpd> ui;
    QList<QLineEdit *> boxes() const;
    Session &session_;
};
