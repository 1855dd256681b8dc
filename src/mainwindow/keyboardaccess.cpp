#include "keyboardaccess.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>

namespace {

bool plainKey(const QKeyEvent *event, Qt::Key key)
{
    return event->key() == key && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

KeyboardAccess::KeyboardAccess(QWidget *window, QAbstractItemView *source, QAbstractItemView *renameList,
                               QAbstractItemView *numbers, QPushButton *defaultButton)
    : QObject(window), m_window(window), m_source(source), m_renameList(renameList), m_numbers(numbers),
      m_default(defaultButton), m_shownDefault(defaultButton)
{
    source->installEventFilter(this);
    renameList->installEventFilter(this);
    window->installEventFilter(this);

    auto *f6 = new QShortcut(QKeySequence(Qt::Key_F6), window);
    connect(f6, &QShortcut::activated, this, &KeyboardAccess::switchLists);

    // Only drawn: Enter reaches a focused button, or else RENAME, through the window.
    defaultButton->setDefault(true);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { showDefault(now); });
}

void KeyboardAccess::showDefault(QWidget *focus)
{
    if (focus && focus->window() != m_window)
        return; // another window took the focus: this one keeps its look
    auto *button = qobject_cast<QPushButton *>(focus);
    QPushButton *shown = button && button->parentWidget() == m_window ? button : m_default;
    if (shown == m_shownDefault)
        return;
    m_shownDefault->setDefault(false);
    shown->setDefault(true);
    m_shownDefault = shown;
}

bool KeyboardAccess::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)) {
        // The style draws the focus only in a window where the focus was moved by a key, and
        // showing the window forgets that; the first control has the focus from the start, so
        // show it from the start.
        m_window->setAttribute(Qt::WA_KeyboardFocusChange);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_window && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // A focused command button takes Enter itself; elsewhere Enter is RENAME's.
            if (auto *button = qobject_cast<QPushButton *>(m_window->focusWidget()))
                button->click();
            else if (m_default->isEnabled())
                m_default->click();
            return true;
        }
        if (watched == m_window && key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // Escape quits only once it reaches the window itself: an open drop-down, a context
            // menu or any other popup takes its own Escape first and only closes. A window-wide
            // shortcut would fire before them.
            emit quitAsked();
            return true;
        }
        if (watched == m_source && plainKey(key, Qt::Key_Insert)) {
            emit addAsked();
            return true;
        }
        if (watched == m_renameList && plainKey(key, Qt::Key_Delete)) {
            emit removeAsked();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void KeyboardAccess::switchLists()
{
    QWidget *focus = m_window->focusWidget();
    const bool inTargets = focus == m_renameList || focus == m_numbers;
    (inTargets ? m_source : m_renameList)->setFocus(Qt::ShortcutFocusReason);
}
