/*
 * Restricts edit boxes to number characters. filterNumericKey judges one character, and kept
 * applies it to a whole text. The filter refuses key presses whose text holds a refused character,
 * and strips refused characters from input-method commits.
 */
#include "platform/numerickeyfilter.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

void filterNumericKey(QChar &key)
{
    const char16_t c = key.unicode();
    // Example: 'a' becomes the null character, while '7' and code 8 pass.
    if (!(c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') || c == 8))
        key = QChar(u'\0');
}

namespace
{

bool isEditingShortcut(QKeyEvent *key)
{
    for (auto standard : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                          QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo})
        if (key->matches(standard))
            return true;
    return false;
}

// The characters of text that the filter keeps.
QString kept(const QString &text)
{
    QString out;
    for (QChar c : text) {
        filterNumericKey(c);
        if (!c.isNull())
            out += c;
    }
    return out;
}

} // namespace

NumericKeyFilter *NumericKeyFilter::install(QLineEdit *box)
{
    auto *filter = new NumericKeyFilter(box);
    box->installEventFilter(filter);
    return filter;
}

bool NumericKeyFilter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Checked first, so Ctrl+C and the like are never judged by their text.
        if (isEditingShortcut(key))
            return false;
        // Keys that type no printable character (arrows, Home, Delete, Tab, Enter, Esc) keep
        // their usual work; the box inserts nothing for them.
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        // Swallowed when any character is refused: text "a" keeps "", which differs, so true.
        return kept(text) != text;
    }
    if (event->type() == QEvent::InputMethod) {
        auto *im = static_cast<QInputMethodEvent *>(event);
        const QString commit = im->commitString();
        // Example: a commit of "12a3" is committed as "123", with the replacement range kept.
        if (!commit.isEmpty() && kept(commit) != commit)
            im->setCommitString(kept(commit), im->replacementStart(), im->replacementLength());
    }
    return false;
}
