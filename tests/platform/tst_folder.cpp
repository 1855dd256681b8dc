/*
 * Tests renaming inside an opened folder without ever replacing what already has the new name. The
 * files are real ones in a temporary folder, while a fake operating system layer refuses chosen
 * calls, counts them, or runs an action just before one. That makes one file system act like
 * others, so the same cases run through a no-replace rename, a hard link followed by an unlink,
 * and an exclusive placeholder that is renamed over. A test opens the folder, sets up the
 * refusals, renames, and then compares the error and the folder's contents. Further tests cover
 * names that FAT-like volumes refuse, the sync when a run ends, and names as UTF-8.
 */
#include "fakeos.h"
#include "filesystem.h"
#include "folder.h"
#include "tempfolder.h"
#include "warnings.h"

#include <QTest>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using platform::FileError;
using platform::Folder;

namespace {

// What each entry of a folder is: a file with its content, a link with its target, or a folder
// with its entries; enough to see that a failed rename left everything as it was.
using Snapshot = std::map<QByteArray, QByteArray>;

// Calls itself for subfolders, so a folder's text holds its whole contents: sub with inner.txt in
// it becomes "folder:inner.txt=file:I;". The map is sorted by name, which keeps that text the same
// whatever order readdir gives.
Snapshot snapshot(const QByteArray &folder)
{
    Snapshot entries;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return entries;
    while (dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        // Without this the recursion would enter the same folder again and again, and climb to the
        // parent.
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat st;
        // lstat looks at the link itself. With stat, a link to a.txt would look like a file, and a
        // dangling one would fail.
        if (::lstat(path.constData(), &st) != 0) {
            entries[name] = "unreadable"; // gone between readdir and lstat; st holds nothing
            continue;
        }
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t size = ::readlink(path.constData(), target, sizeof target);
            // readlink adds no terminating NUL, so the length it returns decides where the target
            // ends.
            entries[name] = size < 0 ? QByteArray("link:?") : "link:" + QByteArray(target, int(size));
        } else if (S_ISDIR(st.st_mode)) {
            QByteArray inside = "folder:";
            for (const auto &[innerName, what] : snapshot(path))
                inside += innerName + '=' + what + ';';
            entries[name] = inside;
        } else {
            QByteArray content;
            const int fd = ::open(path.constData(), O_RDONLY);
            char buffer[256];
            for (ssize_t size; fd >= 0 && (size = ::read(fd, buffer, sizeof buffer)) > 0;)
                content.append(buffer, qsizetype(size));
            ::close(fd);
            entries[name] = "file:" + content;
        }
    }
    ::closedir(dir);
    return entries;
}

// 252 bytes and the 4 of the ending make 256, one more than the 255 that Linux file systems
// commonly allow.
const QByteArray LongName = QByteArray(252, 'x') + ".txt";

// How the volume renames without replacing, as the chain finds it: each method is reached by
// making the ones before it fail as the file systems that lack them do.
enum class Method { NoReplace, LinkUnlink, Placeholder };

// Belongs before the first rename, since that is where the folder settles on its method. For the
// placeholder both earlier methods have to be refused, for the link only the first.
void refuseMethodsBefore(FakeOs *os, Method method)
{
    if (method != Method::NoReplace)
        os->fail(FakeOs::Call::RenameNoReplace, EINVAL); // FUSE, NFS, SMB: no such flag
    if (method == Method::Placeholder)
        os->fail(FakeOs::Call::Link, EPERM); // exFAT, FAT: no hard links
}

// The labels begin the names of the data rows, so a failure shows which method it came from.
const std::pair<const char *, Method> Methods[] = {
    {"no-replace", Method::NoReplace},
    {"link-unlink", Method::LinkUnlink},
    {"placeholder", Method::Placeholder},
};

// The flags decide what the other writer does. O_CREAT with O_EXCL demands that the name is free;
// no flags demand that the file exists, and write into it from the start without truncating it.
void writeFile(const QByteArray &path, const QByteArray &content, int flags)
{
    const int fd = ::open(path.constData(), O_WRONLY | flags, 0644);
    QVERIFY2(fd >= 0, path.constData());
    QCOMPARE(::write(fd, content.constData(), size_t(content.size())), ssize_t(content.size()));
    ::close(fd);
}

} // namespace

// Needed for test data columns of these types. The macro specialises a Qt template, so it has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Method)
Q_DECLARE_METATYPE(FakeOs::Call)

class TestFolder : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each data row as well, so refusals and call counts are set up anew
    // for each case.
    void init();
    void cleanup();

    void rename_data();
    void rename();
    void methodIsFoundOnceAtTheFirstFile_data();
    void methodIsFoundOnceAtTheFirstFile();
    void refusedCalls_data();
    void refusedCalls();
    void anotherWriterKeepsItsFile_data();
    void anotherWriterKeepsItsFile();
    void fatFamilyNamesRefusedFirst_data();
    void fatFamilyNamesRefusedFirst();
    void syncedOnceWhenTheRunEnds();
    void removedFolderIsPathNotFound_data();
    void removedFolderIsPathNotFound();
    void openMissingFolder();
    void newNamesAreUtf8();

private:
    // Valid from init to cleanup.
    FakeOs *m_os = nullptr;
};

void TestFolder::init()
{
    failOnUnexpectedWarnings();
    m_os = FakeOs::setup();
}

void TestFolder::cleanup()
{
    // Runs after the test function has returned, so folders local to it have already been closed,
    // and any sync they made went through the fake layer.
    FakeOs::teardown();
}

// Each case runs once per method, 45 rows in all, because the caller must get the same answer
// whichever way the volume renames.
void TestFolder::rename_data()
{
    QTest::addColumn<Method>("method");
    QTest::addColumn<QByteArray>("oldName");
    QTest::addColumn<QByteArray>("newName");
    QTest::addColumn<int>("number");

    for (const auto &[label, method] : Methods) {
        auto row = [&](const char *what, const QByteArray &from, const QByteArray &to, int number) {
            QTest::addRow("%s: %s", label, what) << method << from << to << number;
        };
        row("plain rename", "a.txt", "c.txt", platform::NoError);
        row("target exists", "a.txt", "b.txt", platform::FileAlreadyExists);
        // The name is taken although its target does not exist. A check that followed the link
        // would call the name free.
        row("target is a dangling link", "a.txt", "dangling", platform::FileAlreadyExists);
        row("target is a folder", "a.txt", "sub", platform::FileAlreadyExists);
        // Reported as taken, not as a rename that had nothing to do.
        row("same name", "a.txt", "a.txt", platform::FileAlreadyExists);
        row("source missing", "missing.txt", "c.txt", platform::FileNotFound);
        row("separator in new name", "a.txt", "sub/c.txt", platform::BadFileName);
        // The file inside sub does exist, so the error comes from the separator and not from a
        // missing source.
        row("separator in old name", "sub/inner.txt", "c.txt", platform::BadFileName);
        row("new name ..", "a.txt", "..", platform::BadFileName);
        row("new name .", "a.txt", ".", platform::BadFileName);
        row("empty new name", "a.txt", "", platform::BadFileName);
        // The length is given because a plain literal would end at the NUL and leave the valid
        // name "c".
        row("NUL in new name", "a.txt", QByteArray("c\0.txt", 6), platform::BadFileName);
        row("new name over 255 bytes", "a.txt", LongName, platform::BadFileName);
        // These bytes are not valid UTF-8 and must pass through untouched, or files with such
        // names could not be renamed.
        row("invalid UTF-8 to invalid UTF-8", "caf\xe9.txt", "\xff\xfe.txt", platform::NoError);
        row("symbolic link renamed as the link", "link", "moved-link", platform::NoError);
    }
}

void TestFolder::rename()
{
    QFETCH(Method, method);
    QFETCH(QByteArray, oldName);
    QFETCH(QByteArray, newName);
    QFETCH(int, number);

    TempFolder temp;
    temp.makeFiles({"a.txt"}, "A");
    temp.makeFiles({"b.txt"}, "B");
    temp.makeFiles({"caf\xe9.txt"}, "E");
    temp.makeFolder("sub");
    temp.makeFiles({"sub/inner.txt"}, "I");
    QCOMPARE(::symlink("a.txt", temp.filePath("link").constData()), 0);
    QCOMPARE(::symlink("nowhere", temp.filePath("dangling").constData()), 0);
    // Taken before the refusals are set and the folder is opened, as the state that a failed
    // rename must leave behind.
    const Snapshot before = snapshot(temp.path());

    Folder folder;
    QVERIFY(!folder.open(temp.path()));
    refuseMethodsBefore(m_os, method);
    const FileError error = folder.rename(oldName, newName);

    QCOMPARE(error.number, number);
    // The number and failed() have to agree, since callers may test either.
    QCOMPARE(error.failed(), number != platform::NoError);
    if (error) {
        QVERIFY(!error.description.isEmpty());
        // The error carries the old name, the file that the user knows, even when the new name was
        // at fault.
        QCOMPARE(error.name, oldName);
    }

    // Nothing else changed: no placeholder, no second link left behind.
    Snapshot expected = before;
    if (number == platform::NoError) {
        // The entry moves with its content or link target, so a rename that followed the link, or
        // copied nothing but the name, would show.
        expected[newName] = expected[oldName];
        expected.erase(oldName);
    }
    // A forgotten placeholder would appear as an extra empty file, and a forgotten link as the
    // same content under both names.
    QCOMPARE(snapshot(temp.path()), expected);
}

// Three files are renamed. A refused method is tried once, at the first file, and the one that
// works is called for all three: with placeholders that is one no-replace call, one link and three
// exclusive creations.
void TestFolder::methodIsFoundOnceAtTheFirstFile_data()
{
    QTest::addColumn<Method>("method");
    QTest::addColumn<int>("noReplaceCalls");
    QTest::addColumn<int>("linkCalls");
    QTest::addColumn<int>("placeholders");
    QTest::newRow("no-replace") << Method::NoReplace << 3 << 0 << 0;
    QTest::newRow("link-unlink") << Method::LinkUnlink << 1 << 3 << 0;
    QTest::newRow("placeholder") << Method::Placeholder << 1 << 1 << 3;
}

void TestFolder::methodIsFoundOnceAtTheFirstFile()
{
    QFETCH(Method, method);
    QFETCH(int, noReplaceCalls);
    QFETCH(int, linkCalls);
    QFETCH(int, placeholders);
    TempFolder temp;
    temp.makeFiles({"a", "b", "c"});
    // One folder object serves the three renames, as it is what remembers the method found.
    Folder folder;
    QVERIFY(!folder.open(temp.path()));
    refuseMethodsBefore(m_os, method);
    for (const QByteArray name : {"a", "b", "c"})
        QVERIFY(!folder.rename(name, name + ".new"));

    QCOMPARE(m_os->count(FakeOs::Call::RenameNoReplace), noReplaceCalls);
    QCOMPARE(m_os->count(FakeOs::Call::Link), linkCalls);
    QCOMPARE(m_os->count(FakeOs::Call::CreateExclusive), placeholders);
    QCOMPARE(temp.entries(), (std::vector<QByteArray>{"a.new", "b.new", "c.new"}));
}

// These errors must end the rename with a matching number. The errors that mean a method is
// lacking, which send the chain on to the next, are set apart in refuseMethodsBefore.
void TestFolder::refusedCalls_data()
{
    QTest::addColumn<Method>("method");
    QTest::addColumn<FakeOs::Call>("call");
    QTest::addColumn<int>("err");
    QTest::addColumn<int>("number");

    QTest::newRow("no-replace: folder may not be written")
        << Method::NoReplace << FakeOs::Call::RenameNoReplace << EACCES << int(platform::PermissionDenied);
    QTest::newRow("no-replace: read-only volume")
        << Method::NoReplace << FakeOs::Call::RenameNoReplace << EROFS << int(platform::PermissionDenied);
    QTest::newRow("no-replace: medium gone")
        << Method::NoReplace << FakeOs::Call::RenameNoReplace << ENOMEDIUM << int(platform::DiskNotReady);
    QTest::newRow("no-replace: share gone")
        << Method::NoReplace << FakeOs::Call::RenameNoReplace << ENOTCONN << int(platform::DeviceUnavailable);
    QTest::newRow("link-unlink: link refused")
        << Method::LinkUnlink << FakeOs::Call::Link << EACCES << int(platform::PermissionDenied);
    // At this point the file has both names. Leaving it so would show one file twice, so the new
    // link has to go again.
    QTest::newRow("link-unlink: old name cannot go, the new link is taken back")
        << Method::LinkUnlink << FakeOs::Call::Unlink << EACCES << int(platform::PermissionDenied);
    // The same error reads differently by call. EINVAL from the no-replace rename means that the
    // flag is unknown and the chain goes on; from link it means that the name was refused.
    QTest::newRow("link-unlink: name refused")
        << Method::LinkUnlink << FakeOs::Call::Link << EINVAL << int(platform::BadFileName);
    QTest::newRow("placeholder: folder may not be written")
        << Method::Placeholder << FakeOs::Call::CreateExclusive << EACCES << int(platform::PermissionDenied);
    QTest::newRow("placeholder: disk full")
        << Method::Placeholder << FakeOs::Call::CreateExclusive << ENOSPC << int(platform::DiskFull);
    // The exclusive creation has succeeded by then, so an empty b.txt would stay behind if the
    // failed rename did not clear it away.
    QTest::newRow("placeholder: rename fails, placeholder removed")
        << Method::Placeholder << FakeOs::Call::Rename << EIO << int(platform::DeviceIOError);
    QTest::newRow("placeholder: rename refused, placeholder removed")
        << Method::Placeholder << FakeOs::Call::Rename << EACCES << int(platform::PermissionDenied);
}

void TestFolder::refusedCalls()
{
    QFETCH(Method, method);
    QFETCH(FakeOs::Call, call);
    QFETCH(int, err);
    QFETCH(int, number);
    TempFolder temp;
    temp.makeFiles({"a.txt"}, "A");
    const Snapshot before = snapshot(temp.path());
    Folder folder;
    QVERIFY(!folder.open(temp.path()));
    refuseMethodsBefore(m_os, method);
    // One refusal is asked for, no more: after a refused unlink of the old name, the unlink that
    // takes back the new link has to work.
    m_os->fail(call, err, 1);

    const FileError error = folder.rename("a.txt", "b.txt");
    QCOMPARE(error.number, number);
    // The system's own error is kept next to the translated number, which several errors share:
    // EACCES and EROFS both become PermissionDenied.
    QCOMPARE(error.osError, err);
    QCOMPARE(error.name, QByteArray("a.txt"));
    // Also shows that no other method was tried after the refusal, since that would have moved the
    // file.
    QCOMPARE(snapshot(temp.path()), before);
}

void TestFolder::anotherWriterKeepsItsFile_data()
{
    // What another program does to the new name while the placeholder path renames onto it.
    QTest::addColumn<FakeOs::Call>("when");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("number");
    QTest::newRow("creates the name exclusively before the placeholder")
        << FakeOs::Call::CreateExclusive << u"create"_s << int(platform::FileAlreadyExists);
    // The placeholder is made empty, so content in it shows that somebody else has begun to use
    // the name.
    QTest::newRow("opens the placeholder and writes into it")
        << FakeOs::Call::FstatAt << u"write"_s << int(platform::FileAlreadyExists);
    // The name then leads to another file than the one created, which has to be noticed before
    // renaming over it.
    QTest::newRow("puts its own file in the placeholder's place")
        << FakeOs::Call::FstatAt << u"replace"_s << int(platform::FileAlreadyExists);
    // Here the rename's own error is reported, but the cleanup must leave the file alone, as it is
    // no longer an empty placeholder.
    QTest::newRow("writes into it while the rename fails")
        << FakeOs::Call::Rename << u"write"_s << int(platform::DeviceIOError);
}

// The two contents tell the files apart: in each case a.txt must still hold OURS and b.txt THEIRS,
// whatever moment the other program picks.
void TestFolder::anotherWriterKeepsItsFile()
{
    QFETCH(FakeOs::Call, when);
    QFETCH(QString, what);
    QFETCH(int, number);
    TempFolder temp;
    temp.makeFiles({"a.txt"}, "OURS");
    Folder folder;
    QVERIFY(!folder.open(temp.path()));
    refuseMethodsBefore(m_os, Method::Placeholder);
    // Just this case needs a failing rename; in the others the folder must give up before it gets
    // that far.
    if (when == FakeOs::Call::Rename)
        m_os->fail(FakeOs::Call::Rename, EIO, 1);

    const QByteArray name = temp.filePath("b.txt");
    // A look: the first one after the placeholder is made.
    const std::function<void()> act = [&] {
        if (what == u"create")
            writeFile(name, "THEIRS", O_CREAT | O_EXCL);
        else if (what == u"write")
            writeFile(name, "THEIRS", 0);
        else {
            // Written under another name and moved into place, so b.txt becomes a different file,
            // not the placeholder with new content.
            writeFile(temp.filePath("theirs.tmp"), "THEIRS", O_CREAT | O_EXCL);
            QCOMPARE(::rename(temp.filePath("theirs.tmp").constData(), name.constData()), 0);
        }
    };
    // The inner hook is set when the placeholder is about to be made. Set directly, it could fire
    // at an earlier look, when there is no placeholder to write into or to replace.
    if (when == FakeOs::Call::FstatAt)
        m_os->before(FakeOs::Call::CreateExclusive, [&] { m_os->before(FakeOs::Call::FstatAt, act); });
    else
        m_os->before(when, act);

    QCOMPARE(folder.rename("a.txt", "b.txt").number, number);
    QCOMPARE(temp.entries(), (std::vector<QByteArray>{"a.txt", "b.txt"}));
    QCOMPARE(temp.read("a.txt"), QByteArray("OURS"));
    QCOMPARE(temp.read("b.txt"), QByteArray("THEIRS"));
}

void TestFolder::fatFamilyNamesRefusedFirst_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("newName");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("byParts"); // as a run checks: the parts once, then what is left

    // Besides the forbidden characters there is a control character, the tab, and a blank or a dot
    // at the very end.
    const QByteArray bad[] = {"a:b", "a*b",  "a?b",  "a\"b",           "a<b",         "a>b",
                              "a|b", "a\\b", "a\tb", "ends in blank ", "ends in dot."};
    // Blanks and dots inside a name are fine, as are letters beyond ASCII and the byte 7f. That
    // literal is split because "\x7fb" would be read as one longer escape.
    const QByteArray good[] = {"IMG 0001.final.jpg", "\xc3\xa9t\xc3\xa9.txt",
                               "a\x7f"
                               "b"};
    // "fuseblk" alone, as exfat-fuse mounts: the device holds exFAT.
    for (const bool byParts : {false, true}) {
        const char *how = byParts ? ", by parts" : "";
        for (const char *type : {"vfat", "msdos", "exfat", "fuse.exfat", "fuseblk", "fuse.fusefat"}) {
            for (const QByteArray &name : bad)
                QTest::addRow("%s: %s%s", type, name.constData(), how) << QByteArray(type) << name << true << byParts;
            for (const QByteArray &name : good)
                QTest::addRow("%s: %s%s", type, name.constData(), how) << QByteArray(type) << name << false << byParts;
        }
        // The last label is no real mount type: the test turns it into fuseblk on a device that
        // holds NTFS, where a colon has to pass.
        for (const char *type : {"ext4", "tmpfs", "fuse", "fuseblk as ntfs-3g mounts"})
            QTest::addRow("%s: a:b%s", type, how) << QByteArray(type) << QByteArray("a:b") << false << byParts;
    }
}

void TestFolder::fatFamilyNamesRefusedFirst()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, newName);
    QFETCH(bool, refused);
    QFETCH(bool, byParts);
    TempFolder temp;
    temp.makeFiles({"a.txt"}, "A");
    const bool ntfs = type.endsWith("as ntfs-3g mounts");
    // The temporary folder gets a mount line of its own below an ext4 root, so the type must come
    // from the mount that holds the folder and not from the first line.
    m_os->setMountInfo(FakeOs::mountLine("/", "ext4") + FakeOs::mountLineFor(temp.path(), ntfs ? "fuseblk" : type));
    // The type fuseblk does not tell what the device holds, so this answer decides: with exfat the
    // name a:b is refused, with ntfs it goes through.
    m_os->setBlockFileSystem(ntfs ? "ntfs" : "exfat");
    Folder folder;
    QVERIFY(!folder.open(temp.path()));

    using Parts = Folder::NewNameParts;
    // The second way passes on whether the name has already been checked as a part. Both ways must
    // give the same result, so a name that ends in a dot is refused either way.
    const FileError error =
        byParts ? folder.rename("a.txt", newName, folder.isCleanPart(newName) ? Parts::Clean : Parts::Unchecked)
                : folder.rename("a.txt", newName);
    if (refused) {
        QCOMPARE(error.number, int(platform::BadFileName));
        // Zero, because the refusal comes from the name check and not from a failed system call.
        QCOMPARE(error.osError, 0);
        QCOMPARE(m_os->count(FakeOs::Call::RenameNoReplace), 0); // the driver never saw it
        QCOMPARE(temp.entries(), std::vector<QByteArray>{"a.txt"});
    } else {
        QCOMPARE(error.number, int(platform::NoError));
        QCOMPARE(temp.read(newName), QByteArray("A"));
    }
}

// Syncing is put off to the end of a run, so its cost does not grow with the number of files. The
// count is followed over several runs: one after the first, two after the second, and still two
// after a run that renamed nothing.
void TestFolder::syncedOnceWhenTheRunEnds()
{
    TempFolder temp;
    temp.makeFiles({"a", "b", "taken"});
    {
        Folder folder;
        QVERIFY(!folder.open(temp.path()));
        QVERIFY(!folder.rename("a", "a.new"));
        QCOMPARE(m_os->count(FakeOs::Call::Fsync), 0); // not file by file
        // A rename that fails in the middle of a run neither syncs nor cancels the sync owed for
        // the earlier one.
        QCOMPARE(folder.rename("b", "taken").number, int(platform::FileAlreadyExists));
        QVERIFY(!folder.close());
        QCOMPARE(m_os->count(FakeOs::Call::Fsync), 1);
        QVERIFY(!folder.isOpen());
    }
    QCOMPARE(m_os->count(FakeOs::Call::Fsync), 1); // closed once, synced once

    {
        Folder folder; // a run that ends without a close() of its own
        QVERIFY(!folder.open(temp.path()));
        // The destructor has to do what close() does, or this rename would never be synced. It
        // also gives the file its old name back for the last run.
        QVERIFY(!folder.rename("a.new", "a"));
    }
    QCOMPARE(m_os->count(FakeOs::Call::Fsync), 2);

    {
        Folder folder; // nothing renamed, nothing to sync
        QVERIFY(!folder.open(temp.path()));
    }
    QCOMPARE(m_os->count(FakeOs::Call::Fsync), 2);

    Folder folder;
    QVERIFY(!folder.open(temp.path()));
    QVERIFY(!folder.rename("a", "a.new"));
    m_os->fail(FakeOs::Call::Fsync, EIO, 1);
    // An error of the sync can be reported here and nowhere else: the renames have already
    // returned success, and a destructor returns nothing.
    QCOMPARE(folder.close().number, int(platform::DeviceIOError));
}

void TestFolder::removedFolderIsPathNotFound_data()
{
    QTest::addColumn<Method>("method");
    for (const auto &[label, method] : Methods)
        QTest::newRow(label) << method;
}

// A missing source usually means FileNotFound, as in the rename cases. When the folder itself has
// gone, the same system error has to be told apart and reported as PathNotFound, with each method.
void TestFolder::removedFolderIsPathNotFound()
{
    QFETCH(Method, method);
    TempFolder temp;
    const QByteArray gone = temp.makeFolder("gone");
    Folder folder;
    QVERIFY(!folder.open(gone));
    refuseMethodsBefore(m_os, method);
    // Linux lets an open folder be removed when it is empty. The handle stays valid, but nothing
    // can be found or made in it any more.
    QCOMPARE(::rmdir(gone.constData()), 0);

    QCOMPARE(folder.rename("a.txt", "b.txt").number, int(platform::PathNotFound));
}

void TestFolder::openMissingFolder()
{
    TempFolder temp;
    temp.makeFiles({"file"});
    Folder folder;
    QCOMPARE(folder.open(temp.filePath("missing")).number, int(platform::PathNotFound));
    // A path that leads to a file counts as a missing folder too.
    QCOMPARE(folder.open(temp.filePath("file")).number, int(platform::PathNotFound));
    m_os->fail(FakeOs::Call::OpenFolder, EACCES, 1);
    QCOMPARE(folder.open(temp.path()).number, int(platform::PermissionDenied));
    // Three failed attempts on the same object must leave it closed.
    QVERIFY(!folder.isOpen());
    // Without an open folder the rename reports an error of its own and does not look for the
    // names elsewhere, such as in the current directory.
    QCOMPARE(folder.rename("a", "b").number, int(platform::PathFileAccessError));
}

void TestFolder::newNamesAreUtf8()
{
    // Whatever the locale: Qt and every desktop program on Linux read names as UTF-8.
    const QString text = u"\u00c9t\u00e9 \U0001F600.txt"_s;
    // The two accented letters take two bytes each and the emoji four, so the text reaches beyond
    // Latin-1 and beyond 16-bit characters.
    const QByteArray bytes = "\xc3\x89t\xc3\xa9 \xf0\x9f\x98\x80.txt";
    QCOMPARE(platform::encodedName(text), bytes);
    QCOMPARE(platform::decodedName(bytes), text);
    // A stray byte becomes the replacement character, so decoding cannot be undone. A name read
    // from disk must therefore be kept as bytes if its file is to be found again.
    QCOMPARE(platform::decodedName("caf\xe9"), u"caf\ufffd"_s);

    TempFolder temp;
    temp.makeFiles({"a"});
    Folder folder;
    QVERIFY(!folder.open(temp.path()));
    QVERIFY(!folder.rename("a", platform::encodedName(text)));
    QCOMPARE(temp.entries(), std::vector<QByteArray>{bytes});
}

// Nothing here needs a window, so the test runs without a display.
QTEST_GUILESS_MAIN(TestFolder)
#include "tst_folder.moc"
