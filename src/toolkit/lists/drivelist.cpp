#include "drivelist.h"

#include "flatface.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace {

constexpr int MountPointRole = Qt::UserRole;
constexpr int LabelRole = Qt::UserRole + 1;

} // namespace

DriveList::DriveList(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus); // the wheel gives no focus
    // Entries drawn as list rows on the list's own colours, not as a menu's items.
    setItemDelegate(new QStyledItemDelegate(this));
    reload();
    // The open list's keys come to its view, or to the popup around it.
    view()->installEventFilter(this);
    view()->window()->installEventFilter(this);
    // A choice by the user, even of the entry already shown, is a drive change; the program's
    // own changes of the choice are none.
    connect(this, &QComboBox::activated, this, &DriveList::driveChanged);
}

void DriveList::setCurrentVolume(const platform::Volume &volume)
{
    int index = indexOf(volume.mountPoint);
    if (index < 0) {
        reload();
        index = indexOf(volume.mountPoint);
    }
    if (index < 0)
        index = addVolume(volume);
    setCurrentIndex(index);
}

platform::Volume DriveList::currentVolume() const
{
    if (currentIndex() < 0)
        return {};
    return {currentData(MountPointRole).toByteArray(), currentData(LabelRole).toString()};
}

void DriveList::selectFolder(const QByteArray &folder)
{
    setCurrentVolume(platform::volumeOf(folder));
}

void DriveList::showPopup()
{
    reload();
    // Open, the list shows the colours it shows closed, as the other lists do: the style would
    // give it a menu's.
    QPalette open = view()->window()->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Text, QPalette::WindowText})
            open.setColor(group, role, palette().color(group, role));
    }
    view()->window()->setPalette(open);
    QComboBox::showPopup();
}

void DriveList::wheelEvent(QWheelEvent *event)
{
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

bool DriveList::eventFilter(QObject *watched, QEvent *event)
{
    const bool ofTheOpenList = watched == view() || watched == view()->window();
    if (ofTheOpenList && event->type() == QEvent::ShortcutOverride && view()->isVisible()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            m_keyOfTheOpenList = key->key();
    } else if (ofTheOpenList && event->type() == QEvent::KeyPress) {
        // The open list took the key itself: there is nothing to keep from the closed one.
        m_keyOfTheOpenList = 0;
    }
    return QComboBox::eventFilter(watched, event);
}

bool DriveList::event(QEvent *event)
{
    // Any other key that comes to the closed list is a new one: what the open list took is over.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyRelease)
        m_keyOfTheOpenList = 0;
    return QComboBox::event(event);
}

void DriveList::keyPressEvent(QKeyEvent *event)
{
    // The press whose override closed the open list comes here next; it did its work there.
    const int closing = std::exchange(m_keyOfTheOpenList, 0);
    if (event->key() == closing && !view()->isVisible()) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DriveList::focusOutEvent(QFocusEvent *event)
{
    m_keyOfTheOpenList = 0;
    QComboBox::focusOutEvent(event);
}

void DriveList::paintEvent(QPaintEvent *)
{
    // Closed, the list shows its Base colour flat, as the open list and the other lists do; the
    // style would shade the button colour instead.
    QStylePainter p(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    paintFlatFace(p, option, palette().color(QPalette::Base));
    QStyleOption arrow(option);
    arrow.rect = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    p.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrow);
    p.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void DriveList::reload()
{
    const platform::Volume current = currentVolume();
    clear();
    for (const platform::Volume &volume : platform::volumes())
        addVolume(volume);
    if (current.mountPoint.isEmpty())
        return;
    int index = indexOf(current.mountPoint);
    if (index < 0)
        index = addVolume(current);
    setCurrentIndex(index);
}

int DriveList::indexOf(const QByteArray &mountPoint) const
{
    return findData(mountPoint, MountPointRole);
}

int DriveList::addVolume(const platform::Volume &volume)
{
    // In mount-point order, as volumes() gives them.
    int at = 0;
    while (at < count() && itemData(at, MountPointRole).toByteArray() < volume.mountPoint)
        ++at;
    insertItem(at, volume.displayText());
    setItemData(at, volume.mountPoint, MountPointRole);
    setItemData(at, volume.label, LabelRole);
    return at;
}
