/*
 * Gives a test a temporary folder and the means to fill, list and compare it. Names are handled as
 * raw bytes where files are made, read and removed, because a name that is not valid UTF-8 would
 * be changed by decoding. The QString variants convert and hand over to the byte versions or to
 * their results. inodesIn() and census() work as a pair: the first is taken before an operation,
 * the second afterwards, to tell which file ended up under which name.
 */
#include "tempfolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// In memory where the machine has a tmpfs for it that holds the largest test folder (100,000
// files): making them there costs no disk.
QString temporaryTemplate()
{
    struct statvfs fs;
    // Both limits must hold: 200,000 free inodes, twice the largest folder, and 64 MiB of free
    // space, which is 16,384 blocks of 4096 bytes. Otherwise the system's temporary folder is
    // used.
    if (::access("/dev/shm", W_OK | X_OK) == 0 && ::statvfs("/dev/shm", &fs) == 0 && fs.f_favail >= 200000 &&
        fs.f_bavail * fs.f_frsize >= 64u << 20)
        return QStringLiteral("/dev/shm/tallyo-test-XXXXXX");
    return QDir(QDir::tempPath()).filePath(QStringLiteral("tallyo-test-XXXXXX"));
}

} // namespace

TempFolder::TempFolder() : m_dir(temporaryTemplate())
{
    QVERIFY2(m_dir.isValid(), "cannot make a temporary folder");
}

// QTemporaryDir removes through decoded names and leaves behind entries whose bytes do not
// survive decoding; remove by bytes first.
static void removeTree(int parent, const char *name)
{
    // O_NOFOLLOW keeps the removal inside the tree: a symbolic link is never entered, only
    // unlinked by the caller's loop.
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fchmod(fd, 0755);
    // From here the stream owns fd and closedir() closes it; only when fdopendir() fails must fd
    // be closed by hand.
    if (DIR *dir = ::fdopendir(fd)) {
        while (dirent *entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            // Without AT_REMOVEDIR this fails on a folder, which is then emptied by the recursion
            // and removed as a folder.
            if (::unlinkat(fd, entry->d_name, 0) != 0) {
                removeTree(fd, entry->d_name);
                ::unlinkat(fd, entry->d_name, AT_REMOVEDIR);
            }
        }
        ::closedir(dir);
    } else {
        ::close(fd);
    }
}

TempFolder::~TempFolder()
{
    // This runs before m_dir is destroyed, so QTemporaryDir finds the folder already emptied and
    // has only the top one left to remove.
    if (m_dir.isValid())
        removeTree(AT_FDCWD, path().constData());
}

QByteArray TempFolder::path() const
{
    return QFile::encodeName(m_dir.path());
}

QString TempFolder::pathText() const
{
    return m_dir.path();
}

QByteArray TempFolder::filePath(const QByteArray &name) const
{
    return path() + '/' + name;
}

void TempFolder::makeFilesIn(const QByteArray &folder, const std::vector<QByteArray> &names)
{
    for (const QByteArray &name : names) {
        // O_EXCL makes a name that exists already, or is listed twice, fail the test instead of
        // reusing the file.
        const int fd = ::open((folder + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY2(fd >= 0, name.constData());
        ::close(fd);
    }
}

void TempFolder::makeFiles(const std::vector<QByteArray> &names, const QByteArray &content) const
{
    for (const QByteArray &name : names) {
        const int fd = ::open(filePath(name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY2(fd >= 0, name.constData());
        if (!content.isEmpty())
            QVERIFY(::write(fd, content.constData(), size_t(content.size())) == content.size());
        ::close(fd);
    }
}

void TempFolder::makeFiles(const QStringList &names) const
{
    std::vector<QByteArray> bytes;
    for (const QString &name : names)
        bytes.push_back(QFile::encodeName(name));
    makeFiles(bytes);
}

void TempFolder::makeFiles(std::initializer_list<const char *> names, const QByteArray &content) const
{
    makeFiles(std::vector<QByteArray>(names.begin(), names.end()), content);
}

QByteArray TempFolder::makeFolder(const QByteArray &relative) const
{
    const QByteArray full = filePath(relative);
    // Makes one level only, so the parent must exist. A failure just warns, and the path is
    // returned all the same.
    if (::mkdir(full.constData(), 0755) != 0)
        qWarning("cannot make folder %s", full.constData());
    return full;
}

std::vector<QByteArray> TempFolder::entries() const
{
    std::vector<QByteArray> names;
    DIR *dir = ::opendir(path().constData());
    if (!dir)
        return names;
    while (dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    // readdir() promises no order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

QStringList TempFolder::entryTexts() const
{
    QStringList texts;
    for (const QByteArray &name : entries())
        texts << QFile::decodeName(name);
    return texts;
}

std::map<QByteArray, QByteArray> TempFolder::filesIn(const QByteArray &folder)
{
    std::map<QByteArray, QByteArray> files;
    QDir dir(QFile::decodeName(folder));
    // Hidden also brings in dot names, among them the .fuse_hidden files that census() shows.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files[QFile::encodeName(name)] = file.readAll();
    }
    return files;
}

TempFolder::Inodes TempFolder::inodesIn(const QByteArray &folder)
{
    Inodes inodes;
    for (const auto &[name, content] : filesIn(folder)) {
        struct stat st;
        if (::lstat((folder + '/' + name).constData(), &st) == 0)
            inodes[st.st_ino] = name;
    }
    return inodes;
}

QStringList TempFolder::census(const QByteArray &folder, const Inodes &before)
{
    QStringList files;
    for (const auto &[name, content] : filesIn(folder)) {
        struct stat st = {};
        ::lstat((folder + '/' + name).constData(), &st);
        const auto was = before.find(st.st_ino);
        // A FUSE driver's hidden name for an open file removed meanwhile varies from run to run.
        const QByteArray shown = name.startsWith(".fuse_hidden") ? QByteArray(".fuse_hidden*") : name;
        // If a.jpg holding x was renamed to b.jpg, the line is "b.jpg=x (a.jpg)"; an inode absent
        // from before gives "(new)".
        files << QFile::decodeName(shown + '=' + content + " (" + (was == before.end() ? "new" : was->second) + ')');
    }
    return files;
}

QByteArray TempFolder::read(const QByteArray &name) const
{
    // By bytes: a name that is not valid UTF-8 does not survive QFile's decoding.
    const int fd = ::open(filePath(name).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray content;
    char buffer[4096];
    ssize_t size;
    // Ends at the end of the file and on an error alike, keeping what was read so far. A missing
    // file and an empty one both give an empty result.
    while ((size = ::read(fd, buffer, sizeof buffer)) > 0)
        content.append(buffer, qsizetype(size));
    ::close(fd);
    return content;
}

platform::HeldFolder heldFolder(const QByteArray &path)
{
    platform::HeldFolder folder;
    // A failure to open is not reported here: the folder is returned either way.
    [[maybe_unused]] const platform::FileError unopened = folder.open(path);
    return folder;
}
