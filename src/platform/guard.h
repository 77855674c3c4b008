#pragma once
#include <functional>

class Prompter;
class QAbstractButton;

// Runs one handler; an exception that reaches here is shown in the application's error box.
// No exception may cross the Qt event loop.
void guarded(Prompter &prompter, const std::function<void()> &handler);

// Connects a button's click to a handler under the guard.
void onClick(QAbstractButton *button, Prompter &prompter, std::function<void()> handler);
