#pragma once

#include "fileerror.h"
#include "folder.h"
#include "heldfolder.h"
#include "names.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QLocale;

namespace platform {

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

// The folder the program was started in (its working directory at start); empty when that
// folder has no path (it was removed before the program started), startFolderError telling why.
QByteArray startFolder();
FileError startFolderError();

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
void sortNaturally(Names &names);

// The locale whose collation that order follows. At first the one the environment names for
// collation (LC_ALL, LC_COLLATE, LANG); English, the collator's root order, where that is C or
// POSIX. Setting C gives English too. Like the order itself, for the user-interface thread.
QLocale collationLocale();
void setCollationLocale(const QLocale &locale);

// What a folder shows, read in one pass: its regular files (and links to them) and its subfolders
// (and links to folders), hidden (dot) entries left out, in the order the folder gives them, and
// the folder they were read from, held. On failure all are left empty.
struct FolderEntries
{
    Names files;
    Names subfolders;
    HeldFolder folder;
};
FileError readFolder(const QByteArray &folder, FolderEntries &entries);

// What a file list shows of the files read: those whose names match the pattern, in natural order.
void keepMatchingSorted(Names &files, const QString &pattern);

// The regular files (and links to them) of a folder whose names match the pattern, hidden
// (dot) files left out, in natural order; held, if asked, is the folder they were read from.
FileError listFiles(const QByteArray &folder, const QString &pattern, Names &names, HeldFolder *held = nullptr);

// The subfolders of a folder (and links to folders), hidden ones left out, in natural order.
FileError listSubfolders(const QByteArray &folder, Names &names);

} // namespace platform
