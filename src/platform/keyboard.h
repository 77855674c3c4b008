#pragma once

class QWidget;

// The program's keyboard rules, for every window at once (installed once; later calls do
// nothing):
// - Enter on a focused button clicks it, as Space does: once per key press, a held key's
//   repeats click nothing.
// - Ctrl+Tab and Ctrl+Shift+Tab in a grid move the focus to the next and the previous control;
//   anywhere else they show the next and the previous page the operator may see (shown and
//   enabled) of the page control around the focus, going on to the page control around that one
//   past its last or first page.
void installKeyboardRules();

// A window whose own key handling decides what Enter does on its buttons sets this property
// true (the date dialog: Enter anywhere moves to OK first).
inline constexpr char OwnEnterKey[] = "ownEnterKey";

// The next (or previous) shown and enabled page of the page control around w; true when a page
// was shown.
bool showNeighbourPage(QWidget *w, bool next);
