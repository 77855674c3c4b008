#pragma once
#include <functional>

class Prompter;
class QAbstractButton;

// Runs one handler; an exception that reaches here is shown in the application's error box.
// No exception may cross the Qt event loop.
void guarded(Prompter &prompter, const std::function<void()> &handler);

// Connects a button's click to a handler under the guard.
void onClick(QAbstractButton *button, Prompter &prompter, std::function<void()> handler);
// A check box's click handler: runs on every change of its state, also one made by code.
void onToggled(QAbstractButton *box, Prompter &prompter, std::function<void()> handler);
// A radio button's click handler: runs when it becomes selected, also by code.
void onSelected(QAbstractButton *radio, Prompter &prompter, std::function<void()> handler);
