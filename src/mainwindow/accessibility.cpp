#include "accessibility.h"

#include "drivelist.h"
#include "textorodape.h"
#include "transferbutton.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMouseEvent>

namespace {

// SELECT and UNSELECT: the press action is a release of the left button without Shift; a plain
// button's press would be a click, to which these two do not react. The release goes through the
// event queue like the mouse's own, so that during a rename run it waits with the rest of the
// user's input.
class TransferButtonInterface : public QAccessibleWidget
{
public:
    explicit TransferButtonInterface(TransferButton *button) : QAccessibleWidget(button, QAccessible::Button) {}

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction()) {
            const QPointF centre = QRectF(widget()->rect()).center();
            QCoreApplication::postEvent(widget(), new QMouseEvent(QEvent::MouseButtonRelease, centre,
                                                                  widget()->mapToGlobal(centre), Qt::LeftButton,
                                                                  Qt::NoButton, Qt::NoModifier));
        } else
            QAccessibleWidget::doAction(actionName);
    }

    QStringList keyBindingsForAction(const QString &actionName) const override
    {
        return actionName == pressAction() ? QStringList() : QAccessibleWidget::keyBindingsForAction(actionName);
    }
};

// The drive list: its name says what it is, its text is the chosen drive, and its one child is
// the list it drops down. Qt's own combo box gives its text as its name instead.
class DriveListInterface : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit DriveListInterface(DriveList *list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return list()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = list()->view()->isVisible();
        return s;
    }

    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == list()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &actionName) override
    {
        if (actionName == showMenuAction() || actionName == pressAction()) {
            if (list()->view()->isVisible())
                list()->hidePopup();
            else
                list()->showPopup();
        } else {
            QAccessibleWidget::doAction(actionName);
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    // The chosen drive as a text that can be read but not changed.
    QString text(int startOffset, int endOffset) const override
    {
        return list()->currentText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(list()->currentText().size()); }
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    DriveList *list() const { return static_cast<DriveList *>(widget()); }
};

QAccessibleInterface *interfaceFor(const QString &key, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (key == QLatin1String(TransferButton::staticMetaObject.className()))
        return new TransferButtonInterface(static_cast<TransferButton *>(widget));
    if (key == QLatin1String(DriveList::staticMetaObject.className()))
        return new DriveListInterface(static_cast<DriveList *>(widget));
    // The program's own top-level windows are plain widgets, which Qt announces as
    // a filler inside nothing.
    const QMetaObject *type = object->metaObject();
    if (widget->isWindow() && key == QLatin1String(type->className()) &&
        type->superClass() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(interfaceFor);
        installed = true;
    }
}

void nameForScreenReaders(QWidget *window)
{
    // The words that name the groups exist only in the background picture; a screen reader gets
    // them as names, and the footer's help as descriptions.
    const struct
    {
        const char *control;
        const char *name;
        int help;
    } names[] = {
        {"Drive1", "SOURCE FILES: drive", 1},
        {"Dir1", "SOURCE FILES: folder", 2},
        {"NameList", "SOURCE FILES: files", 3},
        {"FiltSt", "filter", 5},
        {"FinalPreffix", "TARGET PARAMETERS: prefix", 6},
        {"StNumber", "TARGET PARAMETERS: starting number", 7},
        {"IncrementValue", "TARGET PARAMETERS: increment", 8},
        {"Accept", "SELECT", 9},
        {"Desmarcar", "UNSELECT", 10},
        {"Renomear", "RENAME", 13},
        {"Cancelar", "QUIT", 4},
        {"List1", "TARGET FILES & NUMBERS: numbers", 11},
        {"RenFiles", "TARGET FILES & NUMBERS: files", 12},
        {"Rodape", "help", 14},
    };
    for (const auto &entry : names) {
        auto *control = window->findChild<QWidget *>(QLatin1String(entry.control), Qt::FindDirectChildrenOnly);
        if (!control)
            continue;
        control->setAccessibleName(QLatin1String(entry.name));
        control->setAccessibleDescription(TextoRodape(entry.help));
    }
    if (auto *drives = window->findChild<DriveList *>(QStringLiteral("Drive1"), Qt::FindDirectChildrenOnly))
        drives->view()->setAccessibleName(QStringLiteral("SOURCE FILES: drives"));
}

// Before the first window is made, so that the splash is announced as a window too.
Q_COREAPP_STARTUP_FUNCTION(installAccessibleInterfaces)
