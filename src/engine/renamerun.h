#pragma once

#include "fileerror.h"
#include "names.h"

#include <QByteArray>
#include <QString>

// What a rename run is asked to do: the target parameters as typed.
struct RenameParameters
{
    QString prefix;
    QString startText;
    QString incrementText;
    QString extensionText;
};

struct RenameOutcome
{
    qsizetype renamed = 0;          // files renamed, from the first on
    qsizetype failedIndex = -1;     // the entry that stopped the run, -1 when none did
    platform::FileError error;      // why it stopped
    bool numbersOutOfRange = false; // nothing renamed: a number of the run cannot be counted exactly
};

// Renames the files of one folder in list order, each to its new name, never replacing a file;
// stops at the first failure. names are the entries' bytes as the folder holds them. A folder
// that cannot be opened stops the run at the first entry; an empty list does nothing at all, and
// nor does a run whose numbers cannot all be counted exactly.
RenameOutcome runRenames(const QByteArray &folder, const platform::Names &names, const RenameParameters &parameters);
