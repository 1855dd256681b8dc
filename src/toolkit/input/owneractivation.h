#pragma once

class QWidget;

// When a window that belongs to another one goes (a dialog, a message box), the window it belongs
// to is active again, as a window manager would make it, and also where there is none: the next
// key goes there at once, without a click first. Its place among the input rules: inputrules.h.
void activateOwnerWhenGone(QWidget *window);
