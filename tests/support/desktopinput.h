#pragma once

#include <QPoint>
#include <Qt>

class QString;
class QWidget;

// Input as the desktop delivers it: queued through the platform's own path and taken by the
// event loop when it next looks, where QTest's events are handed to the widget at once.
namespace DesktopInput {

void click(QWidget *control, const QPoint &at, Qt::KeyboardModifiers modifiers = {});
void key(QWidget *window, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers = {});
void wheel(QWidget *control, int notches);
// The window manager asks the window to close (its close box, Alt+F4, the session ending).
void close(QWidget *window);
// Part of the window comes into view again and must be painted.
void expose(QWidget *window);

} // namespace DesktopInput
