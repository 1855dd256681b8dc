#pragma once

#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>

// Presses a key on the next modal message box, as a user does, once it is up, and records what
// it showed. Past the deadline a box that is still up is closed by force, so a test fails instead
// of hanging. Make it before the call that shows the box.
class NextBox
{
public:
    explicit NextBox(Qt::Key key, int deadlineMs = 5000);

    bool seen = false;
    bool closedByKey = true;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;

private:
    void poll(Qt::Key key);

    QTimer m_timer;
    QDeadlineTimer m_deadline;
};
