#include "messagebox.h"

#include "freshinput.h"
#include "owneractivation.h"

#include <QMessageBox>
#include <QPointer>

#include <iterator>
#include <utility>

namespace {

BoxAnswer nextAnswer = BoxAnswer::None;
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

// Indexed by the button set.
const ButtonSet buttonSets[] = {
    {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok},
    {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel},
    {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Abort, QMessageBox::Abort},
    {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::Cancel},
    {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, QMessageBox::No},
    {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry, QMessageBox::Cancel},
};

const ButtonSet &buttonSetOf(MessageBox::Buttons buttons)
{
    const int set = int(buttons);
    return set >= 0 && set < int(std::size(buttonSets)) ? buttonSets[set] : buttonSets[MessageBox::OkOnly];
}

QMessageBox::Icon iconOf(MessageBox::Icon icon)
{
    switch (icon) {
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

BoxAnswer answerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return BoxAnswer::Ok;
    case QMessageBox::Cancel:
        return BoxAnswer::Cancel;
    case QMessageBox::Abort:
        return BoxAnswer::Abort;
    case QMessageBox::Retry:
        return BoxAnswer::Retry;
    case QMessageBox::Ignore:
        return BoxAnswer::Ignore;
    case QMessageBox::Yes:
        return BoxAnswer::Yes;
    case QMessageBox::No:
        return BoxAnswer::No;
    default:
        return BoxAnswer::None; // closed without a button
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

BoxAnswer MessageBox::show(QWidget *parent, const QString &text, const QString &title, Buttons buttons, Icon icon)
{
    lastBox = {text, title, buttons, icon};
    ++boxCount;
    if (nextAnswer != BoxAnswer::None)
        return std::exchange(nextAnswer, BoxAnswer::None);

    // The parent can go while the box is up (the desktop closes its window, say), taking the box
    // with it: the box is held by a guarded pointer, not on this stack.
    const QPointer<QMessageBox> box = new QMessageBox(parent);
    takeOnlyFreshInput(box);
    activateOwnerWhenGone(box);
    box->setWindowTitle(title);
    box->setTextFormat(Qt::PlainText); // the text as given, even when it looks like markup
    box->setText(displayText(text));
    box->setIcon(iconOf(icon));
    const ButtonSet &set = buttonSetOf(buttons);
    box->setStandardButtons(set.buttons);
    box->setDefaultButton(set.defaultButton);
    box->setEscapeButton(set.escapeButton);
    box->exec(); // application-modal
    if (!box)
        return BoxAnswer::None;
    const BoxAnswer answer = answerOf(box->standardButton(box->clickedButton()));
    delete box;
    return answer;
}

void MessageBox::setNextAnswer(BoxAnswer answer)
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
