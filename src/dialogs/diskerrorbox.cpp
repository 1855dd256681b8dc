#include "diskerrorbox.h"

#include "filesystem.h"
#include "messagebox.h"

namespace {

const QString Title = QStringLiteral("DISK ERROR");

// The file that stopped the run, so that the user can find it; empty for a folder's error.
QString fileLine(const platform::FileError &error)
{
    return error.name.isEmpty() ? QString() : QStringLiteral("\nFile: ") + platform::shownName(error.name);
}

} // namespace

DiskErrorResult DiskError(const platform::FileError &error, QWidget *parent)
{
    QString message = DiskErrorMessage(error.number);
    if (message.isEmpty())
        return DiskErrorResult::Unknown;
    // Where the volume could not say what became of the file, where to look for it, and the file.
    if (error.unproven)
        message += QStringLiteral("\n\n") + error.description + fileLine(error);
    return diskErrorResult(MessageBox::show(parent, message, Title, MessageBox::OkOnly, MessageBox::Exclamation));
}

void showUnknownFileError(const platform::FileError &error, QWidget *parent)
{
    const QString text =
        QStringLiteral("Error %1: %2").arg(QString::number(error.number), error.description) + fileLine(error);
    MessageBox::show(parent, text, Title, MessageBox::OkOnly, MessageBox::Exclamation);
}
