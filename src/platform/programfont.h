#pragma once
#include <QFont>

class QApplication;

// The one Chinese font every window of the program uses (the forms were laid out in 宋体, which
// stands for it), at a size in pixels.
QFont programFont(int pixelSize = 12, bool bold = false);

// The style and the font every window starts from.
void applyProgramLook(QApplication &app);
