#pragma once

#include <QDeadlineTimer>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

// Acts on the windows while a rename run is in hand. Made before the click that starts the run:
// once the main window shows the hourglass (the run has begun and the event loop turns), act()
// runs; once isSettled() holds, release() lets the renames go on, which the test holds back by its
// own means until then. Past the deadline it releases all the same, so a test fails, not hangs.
// Meanwhile it records the input that reaches a control, and whether the run was in hand then,
// and the main window's paints during the run.
class DuringTheRun : public QObject
{
public:
    DuringTheRun(QWidget *form, std::function<void()> act, std::function<bool()> isSettled,
                 std::function<void()> release, int deadlineMs = 10000);

    bool acted = false;   // act() ran while the run was in hand
    bool settled = false; // isSettled() held before the deadline
    struct Input
    {
        QEvent::Type type;
        QString receiver;
        bool duringRun;
    };
    QList<Input> inputs; // key presses, access keys, mouse presses and wheel turns, as each control got them
    int paintsDuringRun = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void poll();
    bool runInHand() const;

    QPointer<QWidget> m_form;
    std::function<void()> m_act;
    std::function<bool()> m_settled;
    std::function<void()> m_release;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    bool m_released = false;
};
