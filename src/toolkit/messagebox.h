#pragma once

#include <QString>

class QWidget;

// Modal message boxes described as the program describes them: a text, a title and a style value
// (buttons + icon). Tests set the next answer to record a box without showing it.
class MessageBox
{
public:
    // Style values: button set + icon.
    enum Style : int {
        OkOnly = 0,
        OkCancel = 1,
        AbortRetryIgnore = 2,
        YesNoCancel = 3,
        YesNo = 4,
        RetryCancel = 5,
        Critical = 16,
        Question = 32,
        Exclamation = 48,
        Information = 64,
    };
    // The buttons a box can answer with.
    enum Answer : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

    // Shows the box modally and returns the button pressed (Enter and Escape press the default
    // and the escape button; a box with OK only answers Ok to both), 0 when it closed without one.
    static int show(QWidget *parent, const QString &text, const QString &title, int style);

    // The next show() records its box and returns this answer without showing anything; 0 drops
    // an answer that no box has taken.
    static void setNextAnswer(int answer);

    // What the last show() was asked to display, shown or not.
    struct Record
    {
        QString text;
        QString title;
        int style = -1;
    };
    static Record last();
    static int shownCount(); // boxes asked for since the program started
};
