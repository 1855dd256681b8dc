#include "messagebox.h"

#include <QMessageBox>

#include <iterator>
#include <utility>

namespace {

int nextAnswer = 0;
MessageBox::Record lastBox;
int boxCount = 0;

struct ButtonSet
{
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    // Escape answers Cancel where the box has it, otherwise the button that declines; a box with
    // OK only answers OK to Escape as well as to Enter.
    QMessageBox::StandardButton escapeButton;
};

// Indexed by the button-set part of the style value.
const ButtonSet buttonSets[] = {
    {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok},
    {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel},
    {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Abort, QMessageBox::Abort},
    {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::Cancel},
    {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No},
    {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry, QMessageBox::Cancel},
};

const ButtonSet &buttonSetOf(int style)
{
    const int set = style & 0x0F;
    return set < int(std::size(buttonSets)) ? buttonSets[set] : buttonSets[MessageBox::OkOnly];
}

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0xF0) {
    case MessageBox::Critical:
        return QMessageBox::Critical;
    case MessageBox::Question:
        return QMessageBox::Question;
    case MessageBox::Exclamation:
        return QMessageBox::Warning;
    case MessageBox::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int answerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return MessageBox::Ok;
    case QMessageBox::Cancel:
        return MessageBox::Cancel;
    case QMessageBox::Abort:
        return MessageBox::Abort;
    case QMessageBox::Retry:
        return MessageBox::Retry;
    case QMessageBox::Ignore:
        return MessageBox::Ignore;
    case QMessageBox::Yes:
        return MessageBox::Yes;
    case QMessageBox::No:
        return MessageBox::No;
    default:
        return 0; // closed without a button
    }
}

// A label breaks lines at "\n" only; texts written with carriage returns must still show their
// lines.
QString displayText(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

} // namespace

int MessageBox::show(QWidget *parent, const QString &text, const QString &title, int style)
{
    lastBox = {text, title, style};
    ++boxCount;
    if (nextAnswer != 0)
        return std::exchange(nextAnswer, 0);

    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText); // the text as given, even when it looks like markup
    box.setText(displayText(text));
    box.setIcon(iconOf(style));
    const ButtonSet &set = buttonSetOf(style);
    box.setStandardButtons(set.buttons);
    box.setDefaultButton(set.defaultButton);
    box.setEscapeButton(set.escapeButton);
    box.exec(); // application-modal
    return answerOf(box.standardButton(box.clickedButton()));
}

void MessageBox::setNextAnswer(int answer)
{
    nextAnswer = answer;
}

MessageBox::Record MessageBox::last()
{
    return lastBox;
}

int MessageBox::shownCount()
{
    return boxCount;
}
