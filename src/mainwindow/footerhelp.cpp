#include "footerhelp.h"

#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QWidget>

namespace {

constexpr int None = -1;

// Control, then the text for: taking the focus, a mouse movement over it, a mouse press on it.
// The drive list has no mouse text, the number column no focus text.
constexpr struct
{
    const char *control;
    int focus;
    int mouseMove;
    int press;
} Bindings[] = {
    {"Drive1", 1, None, None},  {"Dir1", 2, 2, None},         {"NameList", 3, 3, None},  {"Cancelar", 4, 4, None},
    {"FiltSt", 5, 5, None},     {"FinalPreffix", 6, 6, None}, {"StNumber", 7, 7, None},  {"IncrementValue", 8, 8, None},
    {"Accept", 9, 9, None},     {"Desmarcar", 10, 10, None},  {"List1", None, 11, None}, {"RenFiles", 12, 12, None},
    {"Renomear", 13, 13, None}, {"Rodape", None, None, 14},
};

// Focus the user moves: by Tab, an access key, a click, or the program at the user's word. The
// focus that only comes back, with the window's activation or after a popup closes, is none.
bool movedByTheUser(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::MouseFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:
        return false;
    }
}

} // namespace

FooterHelp::FooterHelp(QWidget *window) : QObject(window)
{
    for (const auto &binding : Bindings) {
        auto *control = window->findChild<QWidget *>(QLatin1String(binding.control), Qt::FindDirectChildrenOnly);
        Q_ASSERT(control);
        // A list takes the focus itself but sees the mouse through its viewport.
        auto *area = qobject_cast<QAbstractScrollArea *>(control);
        QWidget *surface = area ? area->viewport() : control;
        if (binding.focus != None)
            textsOf(control).focus = binding.focus;
        if (binding.mouseMove != None) {
            textsOf(surface).mouseMove = binding.mouseMove;
            surface->setMouseTracking(true);
        }
        if (binding.press != None)
            textsOf(surface).press = binding.press;
    }
}

FooterHelp::Texts &FooterHelp::textsOf(QWidget *widget)
{
    // One filter per watched widget, however many texts it has.
    if (!m_texts.contains(widget))
        widget->installEventFilter(this);
    return m_texts[widget];
}

bool FooterHelp::eventFilter(QObject *watched, QEvent *event)
{
    int text = None;
    if (auto it = m_texts.constFind(watched); it != m_texts.constEnd()) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // The first focus of all is where the window puts it when it is first shown.
            if (!std::exchange(m_focusSeen, true) || movedByTheUser(static_cast<QFocusEvent *>(event)->reason()))
                text = it->focus;
            break;
        case QEvent::MouseMove:
            if (static_cast<QWidget *>(watched)->isEnabled())
                text = it->mouseMove;
            break;
        case QEvent::MouseButtonPress:
            // A click where the pointer came without a movement (the window came up under it)
            // points at the control all the same.
            text = it->press != None ? it->press : it->mouseMove;
            break;
        default:
            break;
        }
    }
    if (text != None)
        emit helpAsked(text);
    return QObject::eventFilter(watched, event);
}
