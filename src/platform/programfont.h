#pragma once
#include <QFont>
#include <QIcon>

class QApplication;

// The one Chinese font every window of the program uses (the forms were laid out in 宋体, which
// stands for it), at a size in pixels.
QFont programFont(int pixelSize = 12, bool bold = false);

// The program's icon, drawn for it (a white cross over a blue tile).
QIcon programIcon();

// The style and the font every window starts from.
void applyProgramLook(QApplication &app);

// The program's font and window icon for every window, set once (later calls do nothing): forms
// call it as they are built, so a window made without the program's start-up still shows them.
void ensureProgramFont();
