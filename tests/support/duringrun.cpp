#include "duringrun.h"

#include <QApplication>
#include <QWidget>

DuringTheRun::DuringTheRun(QWidget *form, std::function<void()> act, std::function<bool()> isSettled,
                           std::function<void()> release, int deadlineMs)
    : m_form(form), m_act(std::move(act)), m_settled(std::move(isSettled)), m_release(std::move(release)),
      m_deadline(deadlineMs)
{
    // Installed before the run begins, it sees the input only once the run has let it through.
    QApplication::instance()->installEventFilter(this);
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, &DuringTheRun::poll);
    m_timer.start();
}

bool DuringTheRun::runInHand() const
{
    return m_form && m_form->cursor().shape() == Qt::WaitCursor;
}

void DuringTheRun::poll()
{
    if (!acted && runInHand()) {
        acted = true;
        m_act();
    }
    if (acted && !settled)
        settled = m_settled();
    if ((settled || m_deadline.hasExpired()) && !m_released) {
        m_released = true;
        m_timer.stop();
        m_release();
    }
}

bool DuringTheRun::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // A control by its name; a shortcut of a window's own by its kind.
    if (watched->isWidgetType() && (type == QEvent::KeyPress || type == QEvent::MouseButtonPress ||
                                    type == QEvent::Wheel || type == QEvent::Shortcut))
        inputs.append({type, watched->objectName(), runInHand()});
    else if (type == QEvent::Shortcut)
        inputs.append({type, QString::fromLatin1(watched->metaObject()->className()), runInHand()});
    if (watched == m_form && type == QEvent::Paint && runInHand())
        ++paintsDuringRun;
    return false;
}
