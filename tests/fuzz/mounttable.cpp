// The mount table and the label links as the OS could write them. A first byte of 0 takes the
// rest as the table itself; any other makes one mount of a volume from the pieces of the rest
// (root, mount point, source, label; 0xFF between them), escaped as the kernel and udev escape
// them, and reads it back.

#include "mounttable.h"
#include "fakeos.h"
#include "filesystem.h"
#include "fuzzcheck.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

namespace {

// The kernel writes a blank, a tab, a newline and a backslash of a path as \ooo; a path holds no
// NUL.
QByteArray kernelEscaped(QByteArrayView path)
{
    QByteArray out;
    for (const char c : path) {
        if (c == '\0')
            continue;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
            const unsigned char u = static_cast<unsigned char>(c);
            out += '\\';
            out += char('0' + (u >> 6));
            out += char('0' + ((u >> 3) & 7));
            out += char('0' + (u & 7));
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray withoutNul(QByteArrayView path)
{
    QByteArray out = path.toByteArray();
    out.replace('\0', QByteArray());
    return out;
}

// udev keeps letters, digits, "#+-.:=@_" and valid UTF-8 of a label; anything else is \xHH.
QByteArray udevEscaped(QByteArrayView label)
{
    QByteArray out;
    for (const char c : label) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || (c != '\0' && std::strchr("#+-.:=@_", c))) {
            out += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        }
    }
    return out;
}

void checkVolumes()
{
    const std::vector<platform::Volume> volumes = platform::volumes();
    FUZZ_CHECK(!volumes.empty() && volumes.front().mountPoint == "/");
    std::set<QByteArray> seen;
    for (const platform::Volume &volume : volumes)
        FUZZ_CHECK(seen.insert(volume.mountPoint).second);
}

// The mount table and the label links as data, and a folder whose device is the one given.
struct Os
{
    FakeOsScope fake;
    MemoryFolder folder;
    Os()
    {
        fake->setMemory(&folder);
        fake->setBlockFileSystem("exfat");
    }
};

void readTable(Os &os, QByteArrayView text)
{
    os.fake->setMountInfo(text.toByteArray());
    os.folder.device = makedev(8, 1);
    const std::vector<platform::Mount> mounts = platform::mountTable();
    for (const platform::Mount &mount : mounts) {
        // Nothing read is made longer by unescaping.
        FUZZ_CHECK(mount.mountPoint.size() <= text.size() && mount.root.size() <= text.size());
        FUZZ_CHECK(!mount.type.contains(' ') && !mount.type.contains('\n'));
    }
    checkVolumes();
    platform::fileSystemTypeOf(0, "/media/x");
}

void readBack(Os &os, const std::vector<QByteArrayView> &parts)
{
    const auto part = [&](size_t i) { return i < parts.size() ? parts[i] : QByteArrayView(); };
    const QByteArray root = "/" + withoutNul(part(0));
    const QByteArray mountPoint = "/media/" + withoutNul(part(1));
    const QByteArray source = "/dev/fuzz-" + withoutNul(part(2)); // a device that is not there
    const QByteArrayView label = part(3);

    os.fake->setMountInfo("1 0 8:1 / / rw - ext4 /dev/root rw\n"
                          "36 1 8:17 " +
                          kernelEscaped(root) + ' ' + kernelEscaped(mountPoint) + " rw,nosuid shared:7 - ext4 " +
                          kernelEscaped(source) + " rw,errors=remount-ro\n");
    os.fake->setLabelLinks({{udevEscaped(label), source}});
    os.folder.device = makedev(8, 17);

    const std::vector<platform::Mount> mounts = platform::mountTable();
    FUZZ_CHECK(mounts.size() == 2);
    const platform::Mount &mount = mounts[1];
    FUZZ_CHECK(mount.root == root);
    FUZZ_CHECK(mount.mountPoint == mountPoint);
    FUZZ_CHECK(mount.source == source);
    FUZZ_CHECK(mount.type == "ext4");
    FUZZ_CHECK(mount.superOptions == "rw,errors=remount-ro");
    FUZZ_CHECK(mount.device == makedev(8, 17));
    FUZZ_CHECK(platform::fileSystemTypeOf(0, mountPoint) == "ext4");

    checkVolumes();
    if (root == "/") {
        // A whole volume, in the drive list under its mount point with its label.
        const std::vector<platform::Volume> volumes = platform::volumes();
        const auto found = std::find_if(volumes.begin(), volumes.end(), [&](const platform::Volume &volume) {
            return volume.mountPoint == mountPoint;
        });
        FUZZ_CHECK(found != volumes.end());
        FUZZ_CHECK(found->label == QString::fromUtf8(label));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    Os os;
    if (data[0] == 0)
        readTable(os, QByteArrayView(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    else
        readBack(os, fuzzPieces(data + 1, size - 1, '\xff', 4));
    return 0;
}
