/*
 * Turns a file error into a box with one OK button, either with the text known for its number or,
 * failing that, with the bare number and description.
 */
#include "diskerrorbox.h"

#include "filesystem.h"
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
    // Both values go in through one arg call, so a "%1" inside the description stays as it is.
    QString text = QStringLiteral("Error %1: %2").arg(QString::number(error.number), error.description);
    // The file that stopped the run, so that the user can find it.
    if (!error.name.isEmpty())
        text += QStringLiteral("\nFile: ") + platform::shownName(error.name);
    MessageBox::show(parent, text, Title, MessageBox::OkOnly, MessageBox::Exclamation);
}
