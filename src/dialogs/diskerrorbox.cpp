#include "diskerrorbox.h"

#include "messagebox.h"

namespace {
const QString Title = QStringLiteral("DISK ERROR");
}

DiskErrorResult DiskError(const platform::FileError &error, QWidget *parent)
{
    const QString message = DiskErrorMessage(error.number);
    if (message.isEmpty())
        return DiskErrorResult::Unknown;
    return diskErrorResult(MessageBox::show(parent, message, Title, MessageBox::OkOnly, MessageBox::Exclamation));
}

void showUnknownFileError(const platform::FileError &error, QWidget *parent)
{
    MessageBox::show(parent, QStringLiteral("Error %1: %2").arg(error.number).arg(error.description), Title,
                     MessageBox::OkOnly, MessageBox::Exclamation);
}
