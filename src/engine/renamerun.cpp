#include "renamerun.h"

#include "endingsignals.h"
#include "filesystem.h"
#include "folder.h"
#include "targetnames.h"

#include <algorithm>

namespace {

// The run's result includes the folder's sync; the rename's own failure comes first.
RenameOutcome synced(RenameOutcome outcome, platform::Folder &target)
{
    platform::FileError error = target.close();
    if (error && !outcome.error)
        outcome.error = std::move(error);
    return outcome;
}
} // namespace

RenameOutcome runRenames(const RenameRequest &request)
{
    const platform::Names &names = request.names;
    const RenameParameters &parameters = request.parameters;
    RenameOutcome outcome;
    if (names.empty())
        return outcome;
    // Every number of the run is known to be exact before the first file is touched.
    NumberSequence sequence(parameters.startText, parameters.incrementText, names.size());
    if (!sequence.inRange()) {
        outcome.numbersOutOfRange = true;
        return outcome;
    }
    // A signal that ends the program is the user-interface thread's to handle: the rename in
    // hand is never cut short by it.
    const platform::EndingSignalsHeld held;

    platform::Folder target;
    if (platform::FileError error = target.open(request.folder)) {
        outcome.failedIndex = 0;
        outcome.error = std::move(error);
        return outcome;
    }

    // What stays the same from file to file is encoded once; only the number text changes.
    const QByteArray prefix = platform::encodedName(parameters.prefix);
    const QByteArray extensionText = platform::encodedName(parameters.extensionText);
    QByteArray oldName, newName; // the OS takes names ending in NUL: each one is copied here
    // The prefix and a common extension are the same in every new name: their characters are
    // checked once for the run; per file only the number text and a kept extension are left.
    const bool keepOwnExtension = extensionText == "*";
    const bool fixedPartsClean = target.isCleanPart(prefix) && (keepOwnExtension || target.isCleanPart(extensionText));

    for (qsizetype i = 0; i < names.size(); ++i) {
        if (request.stop.requested()) {
            outcome.stopped = true;
            break;
        }
        if (i > 0)
            sequence.advance();
        const QByteArrayView bytes = names.bytes(i);
        oldName.resize(bytes.size());
        std::copy(bytes.begin(), bytes.end(), oldName.data());
        NewName(newName, prefix, sequence.bytes(), extensionText, oldName);
        const bool clean = fixedPartsClean && target.isCleanPart(sequence.bytes()) &&
                           (!keepOwnExtension || target.isCleanPart(ExtractExtension(oldName)));
        using Parts = platform::Folder::NewNameParts;
        if (platform::FileError error = target.rename(oldName, newName, clean ? Parts::Clean : Parts::Unchecked)) {
            // The number is not advanced: the failing file and those after it keep their names.
            outcome.failedIndex = i;
            outcome.error = std::move(error);
            return synced(std::move(outcome), target);
        }
        ++outcome.renamed;
    }
    return synced(std::move(outcome), target);
}
