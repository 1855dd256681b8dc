#pragma once

#include "fileerror.h"
#include "folder.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QLocale;

namespace platform {

// One entry of a folder listing: the name's bytes as the file system holds them, and the text
// shown for it (decodedName).
struct Name
{
    QByteArray bytes;
    QString text;
};

// File names are bytes. A new name is written as UTF-8, which is also what Qt uses for file
// names on Linux whatever the locale; a name read from disk keeps its bytes, and its text is
// decoded as UTF-8 with replacement characters where the bytes are not valid.
QByteArray encodedName(const QString &text);
QString decodedName(const QByteArray &bytes);

// A mounted volume a user works in: one entry of the drive list.
struct Volume
{
    QByteArray mountPoint;
    QString label;               // may be empty
    QString displayText() const; // "/media/usb [LABEL]" or "/"
};

// The volumes, read anew on each call from the mount table alone (no mount point is touched, so
// a hung network mount cannot block it), sorted by mount point, "/" first. Pseudo and system
// file systems and bind mounts of single folders or files are left out; the label comes from
// /dev/disk/by-label.
std::vector<Volume> volumes();

// The volume that holds a folder: the deepest mount point above it.
Volume volumeOf(const QByteArray &folder);

// The folder the program was started in (its working directory at start).
QByteArray startFolder();

// A volume's current folder: the start folder for the volume that holds it, its mount point for
// every other. Fails (71, 68, 76 ...) when that folder cannot be opened now; folder is then left
// as it was.
FileError currentFolderOf(const Volume &volume, QByteArray &folder);

// folder + exactly one separator + name ("/" + "a" gives "/a").
QByteArray joinPath(const QByteArray &folder, const QByteArray &name);

// The parent of a folder; "/" for "/".
QByteArray parentFolder(const QByteArray &folder);

// Wildcards as a file list takes them: "*" any run, "?" one character, case-insensitive,
// several patterns separated by ";"; "*.*" and "*" match every name, with or without a dot.
// See PatternMatcher to try one pattern on many names.
bool matchesPattern(const QString &name, const QString &pattern);

// Desktop order: names as the collation locale sorts them, without regard to case, runs of
// digits by their value (IMG_2 before IMG_10, "émile" beside "emile"); names that collate
// alike by their bytes, so the order is total. A name that is not valid UTF-8 sorts by its shown
// text, where the replacement characters come after every letter.
bool naturalLess(const Name &a, const Name &b);
void sortNaturally(std::vector<Name> &names);

// The locale whose collation that order follows. At first the one the environment names for
// collation (LC_ALL, LC_COLLATE, LANG); English, the collator's root order, where that is C or
// POSIX. Setting C gives English too. Like the order itself, for the user-interface thread.
QLocale collationLocale();
void setCollationLocale(const QLocale &locale);

// The regular files (and links to them) of a folder whose names match the pattern, hidden
// (dot) files left out, in natural order.
FileError listFiles(const QByteArray &folder, const QString &pattern, std::vector<Name> &names);

// The subfolders of a folder (and links to folders), hidden ones left out, in natural order.
FileError listSubfolders(const QByteArray &folder, std::vector<Name> &names);

} // namespace platform
