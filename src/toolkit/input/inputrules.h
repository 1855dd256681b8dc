#pragma once

#include <QPointer>

#include <vector>

class QObject;
class QWidget;

// The rules on the input that reaches the program's windows, and the order in which they see it.
//
// Input from the desktop reaches a window's QWindow first (or the QWindow of a control that has a
// native window of its own), which hands it on to the control it is for; the application's
// filters see it at both steps, before any filter on an object, the one installed last first:
// 1. InputHold (inputhold.h), made for each run: what it holds, the rules below see only when it
//    is handed back, as if it had only just come;
// 2. the rule that a window takes only fresh input (freshinput.h), installed with the first
//    window it guards, for the program's life.
// Then the filters on the windows and controls themselves: the owner's activation when a window
// goes (owneractivation.h), a list's double-click of the primary button (primarydoubleclick.h),
// and each window's own, the one installed last first.

// The window among `windows` that an event for `receiver` is for: the receiver is one of its
// QWindows (its own or a control's), the window or one of its controls, or what a control holds
// (its shortcut). Null for any other.
QWidget *windowAmong(const QObject *receiver, const std::vector<QPointer<QWidget>> &windows);
