#pragma once

#include "fileerror.h"

#include <QByteArray>

#include <memory>

namespace platform {

// A folder held open from the read that filled the lists: a run renames in it through this
// descriptor, never through its path found again, and only while that path still leads to it.
// A card swapped for another at the same place, or a folder renamed away and replaced, is then
// another folder, whose files the user never saw. Copies share the one descriptor, which the last
// of them closes; they may go to another thread.
class HeldFolder
{
public:
    HeldFolder() = default;

    // Opens and holds the folder at path; on failure nothing is held.
    FileError open(const QByteArray &path);
    bool isHeld() const { return m_held != nullptr; }
    int descriptor() const { return m_held ? m_held->fd : -1; }
    // The path it was opened by, as the lists show it.
    QByteArray path() const { return m_held ? m_held->path : QByteArray(); }

    // Nothing when the path still leads to this very folder. Otherwise: 68 when the volume it
    // is on is no longer mounted (a card taken out, or swapped for another), the error of the
    // path's open where that is not a missing path, and 76 when the path leads to another folder
    // or none (the folder was moved away, and another folder or a link stands in its place).
    FileError stillAtItsPath() const;

private:
    struct Held
    {
        explicit Held(int descriptor, QByteArray folderPath) : fd(descriptor), path(std::move(folderPath)) {}
        ~Held();
        Held(const Held &) = delete;
        Held &operator=(const Held &) = delete;
        int fd;
        QByteArray path;
    };
    std::shared_ptr<const Held> m_held;
};

} // namespace platform
