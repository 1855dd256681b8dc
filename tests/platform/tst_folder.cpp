#include "folder.h"
#include "tempfolder.h"

#include <QTest>

#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using platform::FileError;
using platform::Folder;

Q_DECLARE_METATYPE(Folder::Method)

namespace {

// What each entry of a folder is: a file with its content, a link with its target, or a folder
// with its entries; enough to see that a failed rename left everything as it was.
using Snapshot = std::map<QByteArray, QByteArray>;

Snapshot snapshot(const QByteArray &folder)
{
    Snapshot entries;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return entries;
    while (dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat st;
        ::lstat(path.constData(), &st);
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t size = ::readlink(path.constData(), target, sizeof target);
            entries[name] = "link:" + QByteArray(target, int(size));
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

const QByteArray LongName = QByteArray(252, 'x') + ".txt";

} // namespace

class TestFolder : public QObject
{
    Q_OBJECT

private slots:
    void rename_data();
    void rename();
    void removedFolderIsPathNotFound_data();
    void removedFolderIsPathNotFound();
    void readOnlyFolderIsPermissionDenied();
    void openMissingFolder();
};

void TestFolder::rename_data()
{
    QTest::addColumn<Folder::Method>("method");
    QTest::addColumn<QByteArray>("oldName");
    QTest::addColumn<QByteArray>("newName");
    QTest::addColumn<int>("number");

    const std::pair<const char *, Folder::Method> methods[] = {
        {"no-replace", Folder::Method::NoReplace},
        {"link-unlink", Folder::Method::LinkUnlink},
        {"check-then-rename", Folder::Method::CheckThenRename},
    };
    for (const auto &[label, method] : methods) {
        auto row = [&](const char *what, const QByteArray &from, const QByteArray &to, int number) {
            QTest::addRow("%s: %s", label, what) << method << from << to << number;
        };
        row("plain rename", "a.txt", "c.txt", platform::NoError);
        row("target exists", "a.txt", "b.txt", platform::FileAlreadyExists);
        row("target is a dangling link", "a.txt", "dangling", platform::FileAlreadyExists);
        row("target is a folder", "a.txt", "sub", platform::FileAlreadyExists);
        row("same name", "a.txt", "a.txt", platform::FileAlreadyExists);
        row("source missing", "missing.txt", "c.txt", platform::FileNotFound);
        row("separator in new name", "a.txt", "sub/c.txt", platform::BadFileName);
        row("separator in old name", "sub/inner.txt", "c.txt", platform::BadFileName);
        row("new name ..", "a.txt", "..", platform::BadFileName);
        row("new name .", "a.txt", ".", platform::BadFileName);
        row("empty new name", "a.txt", "", platform::BadFileName);
        row("NUL in new name", "a.txt", QByteArray("c\0.txt", 6), platform::BadFileName);
        row("new name over 255 bytes", "a.txt", LongName, platform::BadFileName);
        row("invalid UTF-8 to invalid UTF-8", "caf\xe9.txt", "\xff\xfe.txt", platform::NoError);
        row("symbolic link renamed as the link", "link", "moved-link", platform::NoError);
    }
}

void TestFolder::rename()
{
    QFETCH(Folder::Method, method);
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
    const Snapshot before = snapshot(temp.path());

    Folder folder;
    QVERIFY(!folder.open(temp.path()));
    folder.forceMethod(method);
    const FileError error = folder.rename(oldName, newName);

    QCOMPARE(error.number, number);
    QCOMPARE(error.failed(), number != platform::NoError);
    if (error)
        QVERIFY(!error.description.isEmpty());

    Snapshot expected = before;
    if (number == platform::NoError) {
        expected[newName] = expected[oldName];
        expected.erase(oldName);
    }
    QCOMPARE(snapshot(temp.path()), expected);
}

void TestFolder::removedFolderIsPathNotFound_data()
{
    QTest::addColumn<Folder::Method>("method");
    QTest::newRow("no-replace") << Folder::Method::NoReplace;
    QTest::newRow("link-unlink") << Folder::Method::LinkUnlink;
    QTest::newRow("check-then-rename") << Folder::Method::CheckThenRename;
}

void TestFolder::removedFolderIsPathNotFound()
{
    QFETCH(Folder::Method, method);
    TempFolder temp;
    const QByteArray gone = temp.makeFolder("gone");
    Folder folder;
    QVERIFY(!folder.open(gone));
    folder.forceMethod(method);
    QCOMPARE(::rmdir(gone.constData()), 0);

    QCOMPARE(folder.rename("a.txt", "b.txt").number, int(platform::PathNotFound));
}

void TestFolder::readOnlyFolderIsPermissionDenied()
{
    if (::geteuid() == 0)
        QSKIP("running as root, which may rename in a folder without write permission");
    TempFolder temp;
    temp.makeFiles({"a.txt"});
    QCOMPARE(::chmod(temp.path().constData(), 0555), 0);
    Folder folder;
    QVERIFY(!folder.open(temp.path()));
    const FileError error = folder.rename("a.txt", "b.txt");
    ::chmod(temp.path().constData(), 0755);

    QCOMPARE(error.number, int(platform::PermissionDenied));
    QCOMPARE(error.osError, EACCES);
    QCOMPARE(temp.entries(), std::vector<QByteArray>{"a.txt"});
}

void TestFolder::openMissingFolder()
{
    TempFolder temp;
    temp.makeFiles({"file"});
    Folder folder;
    QCOMPARE(folder.open(temp.filePath("missing")).number, int(platform::PathNotFound));
    QCOMPARE(folder.open(temp.filePath("file")).number, int(platform::PathNotFound));
    QVERIFY(!folder.isOpen());
    QCOMPARE(folder.rename("a", "b").number, int(platform::PathFileAccessError));
}

QTEST_GUILESS_MAIN(TestFolder)
#include "tst_folder.moc"
