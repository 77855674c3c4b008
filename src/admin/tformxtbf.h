#pragma once
#include <QDialog>
#include <memory>

class Session;
namespace Ui
{
class TFormxtbf;
}

// Backup of the database file into a folder and, for operator "005" only, restore of a chosen
// database file over the live one.
class TFormxtbf : public QDialog
{
    Q_OBJECT
public:
    TFormxtbf(Session &session, QWidget *parent = nullptr);
    ~TFormxtbf() override;

    // The folder a backup goes to unless the operator picks another.
    QString defaultFolder() const;

    void FormShow();
    void RadioButton1Click();
    void RadioButton2Click();
    void rb3Click();
    void BitBtn4Click(); // pick the backup folder
    void BitBtn5Click(); // pick the file to restore from
    void BitBtn1Click(); // backup
    void BitBtn2Click(); // restore
    void BitBtn3Click(); // close

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TFormxtbf> ui;

    bool superOperator() const;
    // A typed path; a relative one is taken inside the program folder.
    QString absolutePath(const QString &text) const;
    bool filterFolderKey(QEvent *event);

    Session &session_;
};
