#pragma once

#include <memory>

class QCoreApplication;
class LoginDialog;
class MainWindow;
class Session;

// The program block: settings, windows, login, event loop, settings written at the end.
int runApplication(int argc, char **argv);

// Loads Qt's own Chinese texts (standard buttons, file and print dialogs) from the system's Qt
// translations. False when they are not installed: the platform's texts then stay English.
bool installQtTranslations(QCoreApplication &app);

// The login, then the main window opened for the operator who logged in; null when the program
// ends there (the database did not open, or no login). The main window is built after the login
// dialog's first paint, while the password is typed, so the dialog shows without waiting for it.
std::unique_ptr<MainWindow> logInToMainWindow(Session &session, LoginDialog &login);
