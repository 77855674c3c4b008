#pragma once
#include <QFont>

class QApplication;

// The one Chinese font every window of the program uses (the forms were laid out in 宋体, which
// stands for it), at a size in pixels.
QFont programFont(int pixelSize = 12, bool bold = false);

// The style and the font every window starts from.
void applyProgramLook(QApplication &app);

// The program's font for every window, set once (later calls do nothing): forms call it as they
// are built, so a window made without the program's start-up still shows its text in it.
void ensureProgramFont();
