#pragma once

#include <QObject>
#include <QPointer>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class QEvent;
class QWidget;
class QWindow;

// Holds the user's input to some windows while it exists: mouse, keys, wheel, touch, shortcuts,
// and a button's delayed click (an access key's, Escape's). When it goes, what it held is handed
// back to the event loop in the order it came, to be handled as if it had only just arrived.
// Everything else (painting, the window manager's requests, timers) goes on meanwhile. Its place
// among the input rules: inputrules.h.
class InputHold : public QObject
{
public:
    explicit InputHold(std::initializer_list<QWidget *> windows);
    ~InputHold() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWindow *shownWindow() const;

    std::vector<QPointer<QWidget>> m_windows;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_held;
};
