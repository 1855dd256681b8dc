#pragma once

#include "fileerror.h"
#include "folder.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace platform {

// One entry of a folder listing: the name's bytes as the file system holds them, and the text
// shown for it (decoded with the locale's file-name encoding, replacement characters where the
// bytes are not valid).
struct Name
{
    QByteArray bytes;
    QString text;
};

// A mounted volume a user works in (the "drives" of the program).
struct Volume
{
    QByteArray mountPoint;
    QString label;               // may be empty
    QString displayText() const; // "/media/usb [LABEL]" or "/"
};

// The volumes, pseudo file systems left out, sorted by mount point; read anew on each call.
std::vector<Volume> volumes();

// The same, from the text of a mountinfo table (the format of /proc/self/mountinfo).
std::vector<Volume> volumesFromMountInfo(const QByteArray &mountInfo);

// The volume that holds a folder (the longest mount point that is a prefix of it).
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

// Desktop order: case-insensitive, runs of digits by their value (IMG_2 before IMG_10).
bool naturalLess(const Name &a, const Name &b);
void sortNaturally(std::vector<Name> &names);

// The regular files (and links to them) of a folder whose names match the pattern, hidden
// (dot) files left out, in natural order.
FileError listFiles(const QByteArray &folder, const QString &pattern, std::vector<Name> &names);

// The subfolders of a folder (and links to folders), hidden ones left out, in natural order.
FileError listSubfolders(const QByteArray &folder, std::vector<Name> &names);

} // namespace platform
