#pragma once

class QWidget;

// A window takes no confirmation from the gesture that brought it up or took another window
// away: the second click of a double-click whose first click opened or closed a window, and a
// key's auto-repeat, never press one of its buttons nor act as its Enter or Escape. A fresh
// click or key acts at once. Call once for each window, before it is first shown. Its place among
// the input rules: inputrules.h.
void takeOnlyFreshInput(QWidget *window);
