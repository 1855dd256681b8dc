#pragma once

#include <QHash>
#include <QObject>

class QWidget;

// The footer help's bindings: which text each control of the main window asks for when the user
// gives it the focus, when the mouse moves over it, or when a button is pressed on it. One object watches
// every bound control once and tells by helpAsked().
class FooterHelp : public QObject
{
    Q_OBJECT

public:
    // Finds the bound controls among the window's children by their names.
    explicit FooterHelp(QWidget *window);

signals:
    void helpAsked(int Index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Texts
    {
        int focus = -1;
        int mouseMove = -1;
        int press = -1;
    };
    Texts &textsOf(QWidget *widget);
    QHash<QObject *, Texts> m_texts;
    bool m_focusSeen = false;
};
