/*
 * Builds LIKE patterns from typed text, with every backslash, percent and underscore escaped so
 * that each matches only itself.
 */
#include "domain/likepatterns.h"

QString likeEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Example: "5%_a" becomes "5\%\_a", and a single backslash becomes two.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString likeContains(const QString &text)
{
    return QLatin1Char('%') + likeEscaped(text) + QLatin1Char('%');
}

QString likePrefix(const QString &text)
{
    return likeEscaped(text) + QLatin1Char('%');
}
