#pragma once

#include "boxanswer.h"

#include <QString>

class QWidget;

// Modal message boxes given by a text, a title, a button set and an icon (together the box's
// style value). Tests set the next answer to record a box without showing it.
class MessageBox
{
public:
    enum Buttons : int { OkOnly = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
    enum Icon : int { NoIcon = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };

    // Shows the box modally and returns the button pressed (Enter and Escape press the default
    // and the escape button; a box with OK only answers Ok to both), None when it closed without
    // one.
    static BoxAnswer show(QWidget *parent, const QString &text, const QString &title, Buttons buttons, Icon icon);

    // The next show() records its box and returns this answer without showing anything; None
    // drops an answer that no box has taken.
    static void setNextAnswer(BoxAnswer answer);

    // What the last show() was asked to display, shown or not.
    struct Record
    {
        QString text;
        QString title;
        Buttons buttons = OkOnly;
        Icon icon = NoIcon;
    };
    static Record last();
    static int shownCount(); // boxes asked for since the program started
};
