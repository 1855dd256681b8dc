// A run of renames in a folder whose volume answers each call as the input says: carried out or
// not, reported as failed or not with any errno, a look through stale names, the daemon gone from
// any call on; the volume has or lacks the no-replace flag and links, and may hide an open file
// removed. Checked after every rename: every file still has a name, among its old and its new
// one, with its own content; nothing is removed that the program did not make; and where every
// answer was true and fresh, the number reported is the table's for the one failure.
//   byte 0: the volume (bit 0 no no-replace flag, 1 no links, 2 hides open removed files), the
//           number of files (bits 3-4, 1 to 4), and a file under a new name already (bits 5-7)
//   byte 1: the call from which the daemon is gone (255: never)
//   byte 2: the increment (0 to 3: new names that clash with each other)
//   then a byte for each call: bits 0-1 true / failed without acting / carried out and reported
//   as failed / not carried out and reported as done; bits 2-6 the errno; bit 7 a stale look.

#include "fakeos.h"
#include "folder.h"
#include "fuzzcheck.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <set>

using platform::FileError;
using Call = FakeOs::Call;

namespace {

const int Errnos[] = {EIO,    ENOENT,    EEXIST,  EINVAL,       EPERM,  EACCES,     ENOSPC, ENOTCONN,
                      ENODEV, ESTALE,    EBADMSG, ECONNABORTED, ENOSYS, EOPNOTSUPP, EMLINK, EXDEV,
                      EROFS,  ENOTEMPTY, EBUSY,   ETIMEDOUT,    EINTR,  EAGAIN,     ENOMEM, EDQUOT};

int errnoOf(unsigned selector)
{
    constexpr unsigned listed = sizeof Errnos / sizeof Errnos[0];
    return selector < listed ? Errnos[selector] : int(selector - listed + 1); // any errno besides
}

struct Script
{
    const std::uint8_t *bytes;
    std::size_t size;
    std::size_t next = 0;
    int call = 0;
    int goneFrom = -1;
    // What the rename in hand was answered.
    bool allTrue = true;     // every answer was the truth, and fresh, from the run's start on
    int failures = 0;        // calls that answered with a failure
    int failure = 0;         // the errno of the last one
    bool lookFailed = false; // that one was a look
    bool gone = false;       // a call that mattered met the daemon gone
    bool firstRename = true;

    FakeOs::Answer answer(Call kind, MemoryFolder &folder, const QByteArray &name, const QByteArray &newName)
    {
        const int index = call++;
        if (goneFrom >= 0 && index >= goneFrom) {
            gone = gone || kind != Call::Close;
            return {false, ENOTCONN, false, false};
        }
        const std::uint8_t byte = next < size ? bytes[next++] : 0;
            fprintf(stderr, "call %d kind %d name %s new %s byte %02x\n", index, int(kind), name.constData(),
                    newName.constData(), byte);
        FakeOs::Answer result;
        const int injected = errnoOf((byte >> 2) & 0x1f);
        switch (byte & 3) {
        case 0:
            break;
        case 1:
            result = {false, injected};
            break;
        case 2:
            result = {true, injected};
            break;
        default:
            result = {false, 0};
            break;
        }
        if (kind == Call::FstatAt || kind == Call::Fstat || kind == Call::Close || kind == Call::OpenFolder ||
            kind == Call::Fsync) {
            // A look either answers or fails: it has nothing to carry out.
            if (!result.act && result.err == 0)
                result = {};
            result.act = true;
        }
        // A look is fresh or stale, or fails; it never says a name is free that is taken: no
        // proof stands against that.
        if ((kind == Call::FstatAt || kind == Call::Fstat) && result.err == ENOENT)
            result.err = EIO;
        if (kind == Call::CreateExclusive && !result.act && result.err == 0)
            result = {}; // a descriptor of nothing is no answer a volume gives
        result.stale = kind == Call::FstatAt && (byte & 0x80) && !name.isEmpty();
        // What is true: the answer the volume itself gives, where the script adds nothing.
        // "Not found" of a file that is there is no true answer either.
        const bool lies = (byte & 3) == 2 || (byte & 3) == 3 || result.stale || result.err == ENOENT;
        if (lies)
            allTrue = false;
        // A failure is what the script makes one, or the volume's own refusal.
        const int err = result.act && result.err == 0 ? refusal(kind, folder, name, newName) : result.err;
        if (err != 0 && kind != Call::Close && !discovers(kind, err)) {
            ++failures;
            failure = err;
            lookFailed = kind == Call::FstatAt || kind == Call::Fstat;
        }
        return result;
    }

    // What the volume itself answers to a call carried out; a look of a free name is no failure.
    static int refusal(Call kind, const MemoryFolder &folder, const QByteArray &name, const QByteArray &newName)
    {
        const bool there = folder.names.count(name) > 0;
        const bool taken = folder.names.count(newName) > 0;
        switch (kind) {
        case Call::CreateExclusive:
            return there ? EEXIST : 0;
        case Call::RenameNoReplace:
            return !folder.noReplace ? EINVAL : !there ? ENOENT : taken ? EEXIST : 0;
        case Call::Link:
            return !folder.links ? EPERM : !there ? ENOENT : taken ? EEXIST : 0;
        case Call::Rename:
        case Call::Unlink:
            return there ? 0 : ENOENT;
        default:
            return 0;
        }
    }

    // The answers by which the first rename finds how the volume renames without replacing.
    bool discovers(Call kind, int err) const
    {
        if (!firstRename)
            return false;
        if (kind == Call::RenameNoReplace)
            return err == EINVAL || err == ENOSYS;
        return kind == Call::Link &&
               (err == EPERM || err == EOPNOTSUPP || err == EMLINK || err == EXDEV || err == ENOSYS);
    }
};

struct Listed
{
    QByteArray oldName;
    QByteArray newName;
    QByteArray content;
    ino_t inode;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    MemoryFolder memory;
    memory.noReplace = !(data[0] & 1);
    memory.links = !(data[0] & 2);
    memory.hidesOpenRemoved = data[0] & 4;
    const int count = 1 + ((data[0] >> 3) & 3);
    const int taken = (data[0] >> 5) & 7; // a file that holds the new name of file `taken`, 0 for none
    const int increment = data[2] & 3;

    std::vector<Listed> listed;
    for (int i = 0; i < count; ++i) {
        const QByteArray name = "f" + QByteArray::number(i) + ".TXT";
        const QByteArray content = "content of " + name;
        listed.push_back(
            {name, "N" + QByteArray::number(1 + i * increment) + ".TXT", content, memory.add(name, content)});
    }
    // Another file of the folder's, in the way of one new name: never the program's to touch.
    std::map<QByteArray, ino_t> others;
    if (taken >= 1 && taken <= count && !memory.names.count(listed[size_t(taken - 1)].newName)) {
        const QByteArray name = listed[size_t(taken - 1)].newName;
        others[name] = memory.add(name, taken & 1 ? QByteArray("theirs") : QByteArray());
    }
    memory.earlier = memory.names;

    Script script{data + 3, size - 3};
    script.goneFrom = data[1] == 255 ? -1 : data[1];
    FakeOsScope os;
    os->setMountInfo("30 1 0:99 / /fuzz rw - fuse.lying none rw\n");
    os->setMemory(&memory);
    os->setScript([&](Call call, const QByteArray &name, const QByteArray &newName) {
        return script.answer(call, memory, name, newName);
    });

    platform::Folder folder;
    if (folder.open("/fuzz"))
        return 0;
    const std::set<ino_t> before = [&] {
        std::set<ino_t> inodes;
        for (const auto &[name, inode] : memory.names)
            inodes.insert(inode);
        return inodes;
    }();

    for (size_t i = 0; i < listed.size(); ++i) {
        const Listed &file = listed[i];
        script.failures = 0;
        script.gone = false;
        const FileError error = folder.rename(file.oldName, file.newName);
        script.firstRename = false;
        // (allTrue is not reset: what the program learnt from an earlier answer counts.)

        // Every file has a name, and only its own: the old one, or the new one of this run.
        std::map<ino_t, std::vector<QByteArray>> namesOf;
        for (const auto &[name, inode] : memory.names)
            namesOf[inode].push_back(name);
        for (size_t j = 0; j < listed.size(); ++j) {
            const Listed &each = listed[j];
            FUZZ_CHECK(memory.files.count(each.inode) && memory.files.at(each.inode).content == each.content);
            FUZZ_CHECK(!namesOf[each.inode].empty());
            for (const QByteArray &name : namesOf[each.inode])
                FUZZ_CHECK(name == each.oldName || (j <= i && name == each.newName));
        }
        // Another's file keeps its name and content; the program leaves only empty files of its
        // own besides, under the new name in hand or a driver's hidden name.
        for (const auto &[name, inode] : others)
            FUZZ_CHECK(memory.names.count(name) && memory.names.at(name) == inode);
        for (const auto &entry : memory.names) {
            const QByteArray &name = entry.first;
            if (before.count(entry.second))
                continue;
            FUZZ_CHECK(memory.files.at(entry.second).content.isEmpty());
            // (Under an earlier new name where the volume reported a rename done that it did not do.)
            const bool ownName = std::any_of(listed.begin(), listed.begin() + qsizetype(i) + 1,
                                             [&](const Listed &each) { return each.newName == name; });
            FUZZ_CHECK(ownName || name.startsWith(".fuse_hidden"));
        }

        const auto &at = namesOf[file.inode];
        const bool atOld = std::find(at.begin(), at.end(), file.oldName) != at.end();
        const bool atNew = std::find(at.begin(), at.end(), file.newName) != at.end();
        if (error.unproven) {
            FUZZ_CHECK(error.name == file.oldName);
            FUZZ_CHECK(error.description.contains(QString::fromLatin1(file.newName)));
        }
        if (script.gone) {
            FUZZ_CHECK(error.number == platform::DeviceUnavailable);
        } else if (script.allTrue) {
            bool leftOwn = false; // an empty file of the program's under the new name
            const auto held = memory.names.find(file.newName);
            leftOwn = held != memory.names.end() && !before.count(held->second);
            if (!error) {
                FUZZ_CHECK(atNew && !atOld);
            } else if (script.failures == 1) {
                // The one failure, proved to have done nothing; a look that failed may leave the
                // proof unmade instead, which the box says.
                const bool undone =
                    atOld && !atNew && !leftOwn &&
                    error.number == FileError::fromErrno(script.failure, FileError::Subject::File).number;
                FUZZ_CHECK(undone || (script.lookFailed && error.unproven));
            }
            // Never "not found" for a file that has its new name.
            if (error.number == platform::FileNotFound)
                FUZZ_CHECK(!atNew);
        }
        if (error)
            break;
    }
    (void)folder.close();
    return 0;
}
