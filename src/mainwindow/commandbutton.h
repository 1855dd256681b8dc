#pragma once

#include <QPushButton>

// A command button of the main window. Its access key moves the focus to it and presses it at
// once, where a plain button would only flash and keep the focus where it was.
class CommandButton : public QPushButton
{
    Q_OBJECT

public:
    CommandButton(const QString &caption, QWidget *parent);

protected:
    bool event(QEvent *event) override;
    // What the access key does once the button has the focus.
    virtual void accessKeyPressed();
};
