#pragma once
#include <QDialog>
#include <memory>

class Session;
namespace Ui
{
class TFormmmxg;
}

// Changes the login password of the operator selected in the staff list (the current row of
// qzg); the old password is the proof. One instance serves the whole run.
class TFormmmxg : public QDialog
{
    Q_OBJECT
public:
    explicit TFormmmxg(Session &session, QWidget *parent = nullptr);
    ~TFormmmxg() override;

    void BitBtn1Click(); // 确定
    // Every way out empties the three boxes: typed passwords are not kept for the next use.
    void done(int result) override;

private:
    std::unique_ptr<Ui::TFormmmxg> ui;
    Session &session_;
};
