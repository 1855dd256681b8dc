#pragma once

#include <QObject>

class QAbstractItemView;
class QPushButton;
class QWidget;

// The main window's keys beyond what its controls do by themselves: Enter presses the focused
// command button, or else RENAME; Escape that reaches the window is QUIT. And the whole job
// without a mouse, with keys that no control of the main window uses otherwise: Insert in the
// source list adds its selected files to the rename list, Delete in the rename list takes its
// selected entries out, F6 moves the focus between the two lists. The window shows the focus
// from the start, and the button that Enter presses is drawn as the default.
class KeyboardAccess : public QObject
{
    Q_OBJECT

public:
    KeyboardAccess(QWidget *window, QAbstractItemView *source, QAbstractItemView *renameList,
                   QAbstractItemView *numbers, QPushButton *defaultButton);

signals:
    void addAsked();
    void removeAsked();
    void quitAsked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void switchLists();
    void showDefault(QWidget *focus);

    QWidget *m_window;
    QAbstractItemView *m_source;
    QAbstractItemView *m_renameList;
    QAbstractItemView *m_numbers;
    QPushButton *m_default;
    QPushButton *m_shownDefault;
};
