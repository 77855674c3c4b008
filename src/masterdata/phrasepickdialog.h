#pragma once
// PhrasePickDialog (originally TFormdczyxx): the summary-phrase pick list (摘要信息).
#include "platform/pickdialog.h"

#include <memory>

namespace Ui
{
class PhrasePickDialog;
}

// The summary phrase pick list over qzy. Its grid edits phrases in place; "删除" removes one.
class PhrasePickDialog : public PickDialog
{
    Q_OBJECT
public:
    PhrasePickDialog(Session &session, QWidget *owner);
    ~PhrasePickDialog() override;

    void onSearch();       // 查询
    void onDeletePhrase(); // 删除

private:
    std::unique_ptr<Ui::PhrasePickDialog> ui;
};
