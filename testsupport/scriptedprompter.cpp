/*
 * Implements the test prompter: each call appends a Record of its kind, caption and text. Calls
 * that need an answer take the front of the matching queue and fall back to No, an empty path or
 * QDialog::Rejected when the queue is empty. Queues are consumed in call order, so tests push
 * answers in the order the code under test asks. messages, errors and questions read texts back by
 * filtering records by kind.
 */
#include "scriptedprompter.h"

#include <QDialog>

// An empty caption is recorded as the application title.
static QString captionOr(const QString &caption)
{
    return caption.isEmpty() ? Prompter::appTitle() : caption;
}

void ScriptedPrompter::message(const QString &text, const QString &caption)
{
    records.push_back({QStringLiteral("message"), captionOr(caption), text});
}

void ScriptedPrompter::error(const QString &text)
{
    // Errors take no caption and are always recorded under the application title.
    records.push_back({QStringLiteral("error"), appTitle(), text});
}

bool ScriptedPrompter::question(const QString &text, const QString &caption)
{
    records.push_back({QStringLiteral("question"), captionOr(caption), text});
    if (answers.empty())
        return false;
    bool a = answers.front();
    answers.pop_front();
    return a;
}

// One queue serves the open, save and folder choosers together, in the order they are called; an
// empty queue gives an empty path.
static QString takePath(std::deque<QString> &paths)
{
    if (paths.empty())
        return {};
    QString p = paths.front();
    paths.pop_front();
    return p;
}

QString ScriptedPrompter::openFileName(const QString &caption, const QString &,
                                       const QString &filter)
{
    records.push_back({QStringLiteral("open"), caption, filter});
    return takePath(paths);
}

QString ScriptedPrompter::saveFileName(const QString &caption, const QString &,
                                       const QString &filter)
{
    records.push_back({QStringLiteral("save"), caption, filter});
    return takePath(paths);
}

QString ScriptedPrompter::folder(const QString &caption, const QString &dir)
{
    records.push_back({QStringLiteral("folder"), caption, dir});
    return takePath(paths);
}

void ScriptedPrompter::openFolder(const QString &path)
{
    records.push_back({QStringLiteral("openFolder"), QString(), path});
}

int ScriptedPrompter::execDialog(QDialog &dialog)
{
    // Recorded before any script runs, so unscripted dialogs also show in records.
    records.push_back({QStringLiteral("dialog"), dialog.windowTitle(), dialog.objectName()});
    if (dialogs.empty())
        return QDialog::Rejected;
    // Taken off the queue before running, so a script that opens nested dialogs (as the pick list
    // does) finds the next script at the front.
    auto fn = std::move(dialogs.front());
    dialogs.pop_front();
    return fn(dialog);
}

static QStringList textsOf(const std::vector<ScriptedPrompter::Record> &records, const char *kind)
{
    QStringList out;
    for (const auto &r : records)
        if (r.kind == QLatin1String(kind))
            out << r.text;
    return out;
}

QStringList ScriptedPrompter::messages() const
{
    return textsOf(records, "message");
}
QStringList ScriptedPrompter::errors() const
{
    return textsOf(records, "error");
}
QStringList ScriptedPrompter::questions() const
{
    return textsOf(records, "question");
}

// Returns an empty string when no message was shown.
QString ScriptedPrompter::lastMessage() const
{
    const QStringList m = messages();
    return m.isEmpty() ? QString() : m.last();
}
