#pragma once
#include "domain/prompter.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// The prompter of tests and benchmarks: records everything and answers from scripts. An unscripted
// question answers No, an unscripted chooser cancels, an unscripted dialog is rejected (result 0 or
// 2).
class ScriptedPrompter : public Prompter
{
public:
    struct Record {
        QString kind; // "message", "error", "question", "open", "save", "folder", "openFolder",
                      // "dialog"
        QString caption;
        QString text;
    };

    void message(const QString &text, const QString &caption = {}) override;
    void error(const QString &text) override;
    bool question(const QString &text, const QString &caption = QStringLiteral("询问")) override;
    QString openFileName(const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &dir,
                         const QString &filter) override;
    QString folder(const QString &caption, const QString &dir) override;
    void openFolder(const QString &path) override;
    int execDialog(QDialog &dialog) override;

    std::deque<bool> answers;                          // questions
    std::deque<QString> paths;                         // file and folder choosers, in order
    std::deque<std::function<int(QDialog &)>> dialogs; // each gets the dialog, returns its result
    std::vector<Record> records;

    // Texts of the messages and errors shown, in order.
    QStringList messages() const;
    QStringList errors() const;
    QStringList questions() const;
    QString lastMessage() const;
    void clear() { records.clear(); }
};
