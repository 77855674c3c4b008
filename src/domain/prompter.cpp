/*
 * Supplies the application title, the default caption of plain notices.
 */
#include "domain/prompter.h"

QString Prompter::appTitle()
{
    return QStringLiteral("Orvane药品医疗器械隐形眼镜进销存软件 ");
}
