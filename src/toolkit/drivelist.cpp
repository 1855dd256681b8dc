/*
 * A combo box of mounted volumes, each row holding its mount point and label as item data. The
 * rows are read afresh when the popup opens or a wanted volume is not found, and the mount point
 * identifies the selection across such a reload. Changes made by these methods run under m_quiet,
 * so that driveChanged() is not emitted for them.
 */
#include "drivelist.h"

#include "flatface.h"

#include <QScopedValueRollback>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

namespace {

constexpr int MountPointRole = Qt::UserRole;
constexpr int LabelRole = Qt::UserRole + 1;

} // namespace

DriveList::DriveList(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setFocusPolicy(Qt::StrongFocus); // the wheel gives no focus
    reload();
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_quiet)
            emit driveChanged();
    });
}

void DriveList::setCurrentVolume(const platform::Volume &volume)
{
    // The rollback restores the earlier value, so the nested reload() leaves the flag true for
    // setCurrentIndex() below.
    QScopedValueRollback quiet(m_quiet, true);
    int index = indexOf(volume.mountPoint);
    if (index < 0) {
        reload();
        index = indexOf(volume.mountPoint);
    }
    // A volume that even a fresh read does not list gets a row of its own.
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
    QComboBox::showPopup();
}

void DriveList::wheelEvent(QWheelEvent *event)
{
    // Without focus the wheel event goes on to the parent, and scrolling past does not change the
    // drive.
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

void DriveList::paintEvent(QPaintEvent *)
{
    // Closed, the list shows its Base colour flat, as the open list and the other lists do; the
    // style would shade the button colour instead.
    QStylePainter p(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The face fills the whole rect, so it comes before the arrow and the label.
    paintFlatFace(p, option, palette().color(QPalette::Base));
    QStyleOption arrow(option);
    arrow.rect = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    p.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrow);
    p.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void DriveList::reload()
{
    QScopedValueRollback quiet(m_quiet, true);
    // Copied before clear(), which drops the item data it is read from.
    const platform::Volume current = currentVolume();
    clear();
    for (const platform::Volume &volume : platform::volumes())
        addVolume(volume);
    if (current.mountPoint.isEmpty())
        return;
    int index = indexOf(current.mountPoint);
    // The selected volume keeps a row even when it is no longer mounted, so a reload does not
    // switch drives silently.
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
    // Compared byte by byte: with rows "/", "/home" and "/mnt", "/media" goes in at 2.
    while (at < count() && itemData(at, MountPointRole).toByteArray() < volume.mountPoint)
        ++at;
    insertItem(at, volume.displayText());
    setItemData(at, volume.mountPoint, MountPointRole);
    setItemData(at, volume.label, LabelRole);
    return at;
}
