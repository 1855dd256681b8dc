// The checks of a new name before the OS is asked, on names of any bytes: a byte of choices, then
// the old name, the prefix, the number text and the extension text, separated by 0xFF.

#include "fakeos.h"
#include "folder.h"
#include "fuzzcheck.h"
#include "targetnames.h"

#include <QByteArray>

#include <algorithm>
#include <string_view>

namespace {

bool fitsAnyFolder(const QByteArray &name)
{
    return !name.isEmpty() && !name.contains('/') && !name.contains('\0') && name != "." && name != "..";
}

bool isFatCharacter(char c)
{
    constexpr std::string_view refused = "\\:*?\"<>|";
    return static_cast<unsigned char>(c) < 0x20 || refused.find(c) != std::string_view::npos;
}

bool fitsFat(const QByteArray &name)
{
    return std::none_of(name.begin(), name.end(), isFatCharacter) && !name.endsWith(' ') && !name.endsWith('.');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool fat = data[0] & 1;
    const std::vector<QByteArrayView> parts = fuzzPieces(data + 1, size - 1, '\xff', 4);
    const auto part = [&](size_t i) { return i < parts.size() ? parts[i] : QByteArrayView(); };
    const QByteArray oldName = part(0).toByteArray();
    const QByteArrayView prefix = part(1), numberText = part(2), extensionText = part(3);
    QByteArray newName;
    NewName(newName, prefix, numberText, extensionText, oldName);

    // An empty folder in memory: the OS is asked, and nothing real is renamed.
    FakeOsScope os;
    MemoryFolder memory;
    os->setMemory(&memory);
    os->setMountInfo("30 1 0:99 / /fuzz rw - " + QByteArray(fat ? "vfat" : "ext4") + " none rw\n");
    platform::Folder folder;
    FUZZ_CHECK(!folder.open("/fuzz").failed());
    const auto askedSince = [&](size_t from) {
        return std::vector<QByteArray>(os->names().begin() + qsizetype(from), os->names().end());
    };
    const size_t opened = os->names().size();

    for (const QByteArrayView piece : {prefix, numberText, extensionText, ExtractExtension(oldName)}) {
        if (folder.isCleanPart(piece)) {
            FUZZ_CHECK(!piece.contains('/') && !piece.contains('\0'));
            FUZZ_CHECK(!fat || std::none_of(piece.begin(), piece.end(), isFatCharacter));
        }
    }

    // Whatever the names, the OS sees only names that stay in the folder (and that the volume
    // can hold); a name refused is refused as a bad file name, naming the old name.
    const platform::FileError error = folder.rename(oldName, newName);
    const size_t renamed = os->names().size();
    const bool asked = renamed > opened;
    if (asked) {
        FUZZ_CHECK(fitsAnyFolder(oldName) && fitsAnyFolder(newName));
        FUZZ_CHECK(!fat || fitsFat(newName));
        for (const QByteArray &name : askedSince(opened))
            FUZZ_CHECK(name == oldName || name == newName);
    } else {
        FUZZ_CHECK(error.number == platform::BadFileName);
        FUZZ_CHECK(error.name == oldName);
    }

    // A run that has checked the parts as a run does comes to the same answer.
    const bool ownExtension = extensionText == "*";
    const bool clean = folder.isCleanPart(prefix) && folder.isCleanPart(numberText) &&
                       folder.isCleanPart(ownExtension ? ExtractExtension(oldName) : extensionText);
    if (clean) {
        const platform::FileError checked = folder.rename(oldName, newName, platform::Folder::NewNameParts::Clean);
        FUZZ_CHECK(checked.number == error.number);
        FUZZ_CHECK((os->names().size() > renamed) == asked);
    }
    return 0;
}
