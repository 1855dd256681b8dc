#pragma once

#include <QPoint>
#include <Qt>

#include <functional>
#include <optional>

class QString;
class QWidget;

// Input as the desktop delivers it: queued through the platform's own path and taken by the
// event loop when it next looks, where QTest's events are handed to the widget at once.
namespace DesktopInput {

void click(QWidget *control, const QPoint &at, Qt::KeyboardModifiers modifiers = {});
void key(QWidget *window, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers = {});
// Where the second click of a double-click lands: on a control, at a place of its own, or where
// the first click was on the screen.
struct Place
{
    Place(QWidget *to, std::optional<QPoint> where = {}) : control(to), at(where) {}
    QWidget *control;
    std::optional<QPoint> at;
};
// Two clicks within the desktop's double-click interval. The first is handled before the second
// comes; the second goes to what `second` gives then (the control that has come up under the
// pointer), or else to the same place as the first.
void doubleClick(QWidget *control, const QPoint &at, const std::function<Place()> &second = {});
// A key held down in a window: its press, `repeats` auto-repeats as the desktop sends them (a
// release and a press, both marked as repeated), then its release. The repeats and the release
// go to the window that has the keyboard when they come, after what came before has been handled.
void holdKey(QWidget *window, Qt::Key key, const QString &text, int repeats);
// One auto-repeat of a key held down, queued for the window that has the keyboard.
void repeatKey(QWidget *window, Qt::Key key, const QString &text);
// The key held down is let go, queued for the window that has the keyboard.
void letGo(QWidget *window, Qt::Key key, const QString &text);
void wheel(QWidget *control, int notches);
// The window manager asks the window to close (its close box, Alt+F4, the session ending).
void close(QWidget *window);
// Part of the window comes into view again and must be painted.
void expose(QWidget *window);

} // namespace DesktopInput
