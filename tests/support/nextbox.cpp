/*
 * Polls every 10 ms for an active modal message box, since the call that shows one blocks in an
 * event loop where the timer still fires. The first sighting records the box and presses the key;
 * later ones only watch the deadline.
 */
#include "nextbox.h"

#include <QApplication>
#include <QTest>

NextBox::NextBox(Qt::Key key, int deadlineMs) : m_deadline(deadlineMs)
{
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, key] { poll(key); });
    m_timer.start(10);
}

void NextBox::poll(Qt::Key key)
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (box && !seen) {
        seen = true;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        // A key sent to a focused widget outside the box would miss it, so the box itself is the
        // fallback.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, key);
    } else if (box && m_deadline.hasExpired()) {
        closedByKey = false;
        box->done(0);
    } else if (!box && (seen || m_deadline.hasExpired())) {
        m_timer.stop();
    }
}
