// The run renames only in the folder whose files the lists show: a card swapped for another at
// the same mount point, a card taken out, or a folder renamed away with another folder or a link
// in its place between SELECT and RENAME renames nothing, keeps the lists and says why.
#include "mainwindowtest.h"

#include "dirlist.h"
#include "diskerror.h"
#include "extension.h"
#include "filelist.h"
#include "filesystem.h"
#include "nextbox.h"
#include "tempfolder.h"
#include "uidriver.h"

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why this test cannot mount, empty where it can.
QString mountRefusal;

bool writeFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

// A mount namespace of the test's own, whose mounts nobody else sees and which go with the test;
// where the test is not root, inside a user namespace of its own. Only while the process has one
// thread, so before the application is made.
QString ownMountNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return QStringLiteral("neither a mount namespace nor a user namespace may be made here (%1)")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (!writeFile("/proc/self/setgroups", "deny") ||
            !writeFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
            !writeFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return QStringLiteral("the user namespace's ids cannot be set");
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("the mounts cannot be made private (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

// What a folder holds, by name: each file's inode and content, read through a descriptor, so that
// a volume no longer mounted can still be looked at.
struct FileState
{
    ino_t inode;
    QByteArray content;
    bool operator==(const FileState &other) const = default;
};
using State = std::map<QByteArray, FileState>;

State stateOf(int folder)
{
    State state;
    DIR *dir = ::fdopendir(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    if (!dir)
        return state;
    ::rewinddir(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat st;
        FileState file{0, {}};
        if (::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            file.inode = st.st_ino;
        const int fd = ::openat(folder, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0) {
            char buffer[256];
            ssize_t size;
            while ((size = ::read(fd, buffer, sizeof buffer)) > 0)
                file.content.append(buffer, size);
            ::close(fd);
        }
        state[name] = file;
    }
    ::closedir(dir);
    return state;
}

State stateAt(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    State state = stateOf(fd);
    ::close(fd);
    return state;
}

void makeFiles(const QByteArray &folder, const QByteArray &content)
{
    for (const char *name : {"IMG_0001.JPG", "IMG_0002.JPG"}) {
        const int fd =
            ::open(platform::joinPath(folder, name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, content.constData(), size_t(content.size())), content.size());
        ::close(fd);
    }
}

bool mountVolume(const QByteArray &at)
{
    return ::mount("tmpfs", at.constData(), "tmpfs", 0, "size=1m,mode=0755") == 0;
}

} // namespace

class TestHeldFolder : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(QDir::setCurrent(QDir::tempPath())); }
    void replacedBetweenSelectAndRename_data();
    void replacedBetweenSelectAndRename();
};

void TestHeldFolder::replacedBetweenSelectAndRename_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("number"); // of the box shown
    QTest::newRow("a card swapped for another at its mount point") << "swap" << 68;
    QTest::newRow("the card taken out") << "out" << 68;
    QTest::newRow("renamed away, another folder in its place") << "folder" << 76;
    QTest::newRow("renamed away, a link to a folder elsewhere in its place") << "link" << 76;
}

void TestHeldFolder::replacedBetweenSelectAndRename()
{
    QFETCH(QString, how);
    QFETCH(int, number);
    const bool mounts = how == u"swap" || how == u"out";
    if (mounts && !mountRefusal.isEmpty())
        QSKIP(qPrintable(mountRefusal));

    TempFolder temp;
    const QByteArray shown = temp.makeFolder("shown");
    const QByteArray elsewhere = temp.makeFolder("elsewhere");
    if (mounts)
        QVERIFY(mountVolume(shown));
    makeFiles(shown, "seen");
    // The folder the lists are read from, as the test keeps it in view whatever becomes of its path.
    const int seen = ::open(shown.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(seen >= 0);
    const State seenBefore = stateOf(seen);

    QVERIFY(!m_form->Dir1->setPath(shown).failed());
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    const QStringList listed{"IMG_0001.JPG", "IMG_0002.JPG"};
    QTest::mouseClick(m_form->Renomear, Qt::LeftButton);
    QPointer<Extension> dialog = m_form->extensionDialog();
    QVERIFY(dialog && QTest::qWaitForWindowExposed(dialog));

    // Between SELECT and the dialog's RENAME, the path comes to lead elsewhere.
    QByteArray other; // the folder the path leads to now, whose files the user never saw
    if (mounts) {
        QCOMPARE(::umount2(shown.constData(), MNT_DETACH), 0);
        if (how == u"swap") {
            QVERIFY(mountVolume(shown));
            makeFiles(shown, "another card");
        }
        other = shown;
    } else {
        QCOMPARE(::rename(shown.constData(), (temp.path() + "/away").constData()), 0);
        if (how == u"folder") {
            QVERIFY(!temp.makeFolder("shown").isEmpty());
            makeFiles(shown, "another folder");
        } else {
            makeFiles(elsewhere, "elsewhere");
            QCOMPARE(::symlink(elsewhere.constData(), shown.constData()), 0);
        }
        other = shown;
    }
    const State otherBefore = stateAt(other);

    NextBox box(Qt::Key_Return);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QTRY_VERIFY(runEnded());

    QVERIFY(box.seen);
    QCOMPARE(box.title, QStringLiteral("DISK ERROR"));
    QCOMPARE(box.text, DiskErrorMessage(number));
    // Nothing renamed, in either folder, and the lists as they were.
    QCOMPARE(stateAt(other), otherBefore);
    QCOMPARE(stateOf(seen), seenBefore);
    if (how == u"link")
        QCOMPARE(stateAt(elsewhere), otherBefore);
    QTRY_VERIFY(dialog.isNull());
    const auto column = [](QAbstractItemView *view) {
        QStringList rows;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            rows << view->model()->index(row, 0).data().toString();
        return rows;
    };
    QCOMPARE(column(m_form->NameList), listed);
    QCOMPARE(column(m_form->RenFiles), listed);
    ::close(seen);
    if (how == u"swap")
        QCOMPARE(::umount2(shown.constData(), MNT_DETACH), 0);
}

int main(int argc, char *argv[])
{
    mountRefusal = ownMountNamespace();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestHeldFolder test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_heldfolder.moc"
