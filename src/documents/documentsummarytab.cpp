#include "documents/documentsummarytab.h"
#include "ui_documentsummarytab.h"

#include "app/session.h"
#include "platform/guard.h"

DocumentSummaryTab::DocumentSummaryTab(Session &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::DocumentSummaryTab>()), session_(session)
{
    ui->setupUi(this);
    onClick(ui->BitBtn20, *session_.prompter, [this] { BitBtn20Click(); });
    onSelected(ui->rrb1, *session_.prompter, [this] { rrb1Click(); });
    onSelected(ui->rrb2, *session_.prompter, [this] { rrb2Click(); });
}

DocumentSummaryTab::~DocumentSummaryTab() = default;

void DocumentSummaryTab::BitBtn20Click()
{
}

void DocumentSummaryTab::rrb1Click()
{
}

void DocumentSummaryTab::rrb2Click()
{
}
