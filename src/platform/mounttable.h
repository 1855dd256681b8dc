#pragma once

#include <QByteArray>

#include <sys/types.h>
#include <vector>

namespace platform {

// One line of the mount table.
struct Mount
{
    QByteArray mountPoint;
    QByteArray root; // the folder of its file system that is mounted there; "/" for the whole
    QByteArray type; // as the table writes it: "ext4", "vfat", "fuse.exfat", "fuseblk" ...
    QByteArray source;
    QByteArray superOptions;
    dev_t device = 0;
};

// The mount table as the OS gives it now (OsCalls::mountInfo), in mount order; read from the
// table alone, no mount point is touched.
std::vector<Mount> mountTable();

// Whether path is folder or lies below it ("/" holds every absolute path).
bool isAtOrUnder(const QByteArray &path, const QByteArray &folder);

// The type of the file system that holds an open folder: the mount of the device that fstat gives
// for it, or, where the device is not in the table (btrfs subvolumes), the deepest mount point
// above its path. Empty when neither is known.
QByteArray fileSystemTypeOf(int folder, const QByteArray &path);

// The FAT family, kernel or FUSE: vfat, msdos, exfat, fusefat ...
bool isFatFamily(const QByteArray &type);

// How a volume of this type counts a name's length against its longest name (statfs's f_namemax):
// in bytes, in UTF-16 units (FAT long names, exFAT, NTFS), or not known.
enum class NameUnit { Unknown, Byte, Utf16 };
NameUnit nameUnitOf(const QByteArray &type);

// Whether a second link of a file shows, under the file's inode number or in its link count; not
// on sshfs, whose protocol tells no link count and which numbers each name's inode of its own.
bool showsLinks(const QByteArray &type);

// Whether a folder's link count on a volume of this type is always 2 and one for each folder in
// it, so that a count of 2 proves it holds no folder (btrfs counts 1; ext4 counts 1 past 65,000).
bool countsSubfolders(const QByteArray &type);

} // namespace platform
