#pragma once
#include <QString>

// LIKE patterns made from what the operator typed. The wildcards "%" and "_" in the text match
// themselves, so the statement must name the escape character after each such LIKE:
//     "khmc like :khmc escape char(92)"
QString likeEscaped(const QString &text);
QString likeContains(const QString &text); // "%" + text + "%"
QString likePrefix(const QString &text);   // text + "%"
