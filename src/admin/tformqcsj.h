#pragma once
#include <QDialog>
#include <memory>

class Session;
namespace Ui
{
class TFormqcsj;
}

// Clears the money records, document headers and document lines of a date range.
class TFormqcsj : public QDialog
{
    Q_OBJECT
public:
    TFormqcsj(Session &session, QWidget *parent = nullptr);
    ~TFormqcsj() override;

    void FormShow();
    void BitBtn1Click(); // 确定: clear
    void BitBtn2Click(); // 取消

private:
    std::unique_ptr<Ui::TFormqcsj> ui;
    Session &session_;
};
