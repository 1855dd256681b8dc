#include "fileerrorpolicy.h"

#include "diskerrorbox.h"

bool reportFileError(const platform::FileError &error, QWidget *parent)
{
    if (isHandled(DiskError(error, parent)))
        return true;
    showUnknownFileError(error, parent);
    return false;
}
