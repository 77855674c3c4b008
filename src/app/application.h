#pragma once

class QCoreApplication;

// The program block: settings, windows, login, event loop, settings written at the end.
int runApplication(int argc, char **argv);

// Loads Qt's own Chinese texts (standard buttons, file and print dialogs) from the system's Qt
// translations. False when they are not installed: the platform's texts then stay English.
bool installQtTranslations(QCoreApplication &app);
