#pragma once

#include "fileerror.h"
#include "heldfolder.h"
#include "names.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>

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
    platform::FileError error;      // why it stopped, or the folder's sync that failed at its end
    bool stopped = false;           // a stop was asked (RunStop) before every file was renamed
    bool numbersOutOfRange = false; // nothing renamed: a number of the run cannot be counted exactly

    // Every file renamed and on the device: only then is the folder read again as it now is.
    bool complete() const { return !error && !stopped && !numbersOutOfRange; }
};

// A stop asked of runs from outside, as when the program is ending: once asked it holds for the
// run in hand and for every run after it. Copies share one latch; safe from any thread.
class RunStop
{
public:
    void request() { m_asked->store(true, std::memory_order_relaxed); }
    bool requested() const { return m_asked->load(std::memory_order_relaxed); }

private:
    std::shared_ptr<std::atomic<bool>> m_asked = std::make_shared<std::atomic<bool>>(false);
};

// One run as the window asks for it when the dialog's RENAME is pressed: the target parameters,
// the folder the lists show, and the rename list's names (the entries' bytes as the folder holds
// them), in list order.
struct RenameRequest
{
    RenameParameters parameters;
    platform::HeldFolder folder; // the one the lists were read from
    platform::Names names;
    RunStop stop; // looked at before each file
};

// Renames the request's files in list order, each to its new name in its folder, never replacing
// a file; stops at the first failure, or before the next file when a stop is asked. The renames go
// through the held folder, and only if its path still leads to it: otherwise, or if it cannot be
// opened, the run stops at the first entry, nothing renamed. An empty list does nothing at all,
// and nor does a run whose numbers cannot all be counted exactly. The folder is synced at the
// end, and a failed sync is the run's error (after a failed rename, that rename's error is kept).
RenameOutcome runRenames(const RenameRequest &request);
