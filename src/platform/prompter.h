/*
 * Declares WidgetPrompter, the Prompter that answers with real Qt message boxes and dialogs.
 */
#pragma once
#include "domain/prompter.h"

#include <QString>

// The real one: Qt message boxes and dialogs.
class WidgetPrompter : public Prompter
{
public:
    void message(const QString &text, const QString &caption = {}) override;
    void error(const QString &text) override;
    // Called through WidgetPrompter, an omitted caption gives 询问, while message leaves it empty so
    // captionOr supplies the program's title.
    bool question(const QString &text, const QString &caption = QStringLiteral("询问")) override;
    QString openFileName(const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString folder(const QString &caption, const QString &dir) override;
    void openFolder(const QString &path) override;
    int execDialog(QDialog &dialog) override;
};
