#pragma once

#include "fileerror.h"
#include "heldfolder.h"
#include "mounttable.h"

#include <QByteArray>

struct stat;

namespace platform {

// A folder opened once for a run of renames inside it. The run ends when it is closed (or
// destroyed): if anything was renamed, the folder is synced first, so every rename the run
// reported is on the device before the program says anything about it.
class Folder
{
public:
    Folder() = default;
    ~Folder();
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    FileError open(const QByteArray &path);
    // Opens the held folder for the run, through its own descriptor, only if its path still
    // leads to it (HeldFolder::stillAtItsPath gives the error otherwise).
    FileError open(const HeldFolder &folder);
    bool isOpen() const { return m_fd >= 0; }

    // Gives the file oldName the name newName in this folder. Never replaces a file: a newName
    // that is taken (on a volume that ignores case, taken in any case) fails with 58. Refused
    // with 64 before the OS is asked: a name holding a separator or a NUL, "." or "..", on a
    // FAT-family volume a name that volume cannot hold, and a name longer than the volume holds
    // as it counts names. An oldName that is a folder now is not renamed (53, as for a file that
    // has gone). A failure names oldName; where the volume could not say what the
    // failed call did, the error is unproven (75, or 68 where the volume has gone) and tells
    // where else to look.
    FileError rename(const QByteArray &oldName, const QByteArray &newName);

    // What a run knows of a new name because it has checked its parts: Clean when no part holds a
    // separator, a NUL, or a character this volume refuses (isCleanPart), so that only the
    // checks of the whole name are left; the result is the same as rename()'s.
    enum class NewNameParts { Unchecked, Clean };
    FileError rename(const QByteArray &oldName, const QByteArray &newName, NewNameParts parts);
    // True when a part of a name holds nothing that this volume refuses wherever it stands.
    bool isCleanPart(QByteArrayView part) const;

    // Syncs the folder when a rename reached it, then closes it; the sync's failure is returned.
    FileError close();

private:
    FileError adopt(int fd, const QByteArray &path);

    // How this volume renames without replacing; found at the first rename of the run.
    enum class Method { Unknown, NoReplace, LinkUnlink, Placeholder };

    int firstRename(const char *oldName, const char *newName);
    int renameNoReplace(const char *oldName, const char *newName);
    int linkThenUnlink(const char *oldName, const char *newName);
    int linkSeen(const char *oldName, const char *newName, const struct stat &file, bool freeBefore);
    void takeBackLink(const char *oldName, const char *newName, const struct stat &file, bool linked);
    int renameOntoPlaceholder(const char *oldName, const char *newName);
    void takeBackPlaceholder(int placeholder, const char *oldName, const char *newName, const struct stat &file,
                             const struct stat &made);
    int placeholderCheck(int placeholder, const char *name, struct stat &made);
    // Gives a call's answer back, noting a volume that has gone.
    int asked(int err);
    FileError unproven(int err, const QByteArray &oldName, const QByteArray &newName) const;

    int m_fd = -1;
    QByteArray m_path;
    bool m_fatNames = false; // the volume refuses what FAT refuses
    qsizetype m_nameMax = 0; // the longest name the volume holds, counted in m_nameUnit; 0 when unknown
    NameUnit m_nameUnit = NameUnit::Unknown;
    bool m_countsSubfolders = false; // a folder's link count is 2 + its subfolders, exactly
    bool m_changed = false; // a rename reached the folder since it was opened
    Method m_method = Method::Unknown;
    bool m_linksUnseen = false; // a link made shows neither under the file's inode nor in its link count
    bool m_unproven = false;    // the rename in hand failed, and what it left could not be proved
    int m_gone = 0;             // the errno by which the volume answered that it has gone, in this rename
};

} // namespace platform
