#include "fileerrorpolicy.h"

#include "diskerrorbox.h"

#include <QPointer>
#include <QWidget>

bool reportFileError(const platform::FileError &error, QWidget *parent)
{
    // The window may go while the first box is up; a second box is then not parented to it.
    const QPointer<QWidget> window = parent;
    if (isHandled(DiskError(error, parent)))
        return true;
    if (parent && !window)
        return false;
    showUnknownFileError(error, parent);
    return false;
}
