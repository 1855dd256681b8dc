/*
 * Hands invented mount tables and label links to the platform code through a FakeOs and checks
 * which volumes come out, in what order and with what text. It also checks which volume holds a
 * folder and which folder a volume opens on. Each test first sets the table it needs on m_os, then
 * asks the platform functions, which read it through the fake. The tests on folders also use real
 * temporary folders, so they depend on the process's working directory as well.
 */
#include "fakeos.h"
#include "filesystem.h"
#include "tempfolder.h"
#include "warnings.h"

#include <QTest>

#include <cerrno>
#include <unistd.h>

using namespace Qt::StringLiterals;

using platform::FileError;
using platform::Volume;

namespace {

// Keeps the order of the list, so comparing the result checks sorting as well as membership.
std::vector<QByteArray> mountPoints(const std::vector<Volume> &volumes)
{
    std::vector<QByteArray> points;
    for (const Volume &volume : volumes)
        points.push_back(volume.mountPoint);
    return points;
}

} // namespace

// Volumes are read from a mount table given as data: what a machine mounts changes nothing here.
class TestVolumes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void volumesFromTheMountTable();
    void labelsFromTheLabelLinks();
    void volumeOf_data();
    void volumeOf();
    void currentFolderOf();
    void startFolderIsKeptFromTheFirstCall();
    void displayText();

private:
    // Set by init() before each test and data row and given up through FakeOs::teardown(); tests
    // borrow it and must not delete it.
    FakeOs *m_os = nullptr;
};

void TestVolumes::init()
{
    failOnUnexpectedWarnings();
    m_os = FakeOs::setup();
}

void TestVolumes::cleanup()
{
    FakeOs::teardown();
}

void TestVolumes::volumesFromTheMountTable()
{
    // The optional fields before " - " vary from none to "shared:2 master:3", so the type can't be
    // read at a fixed column. /home is mounted twice but listed once. /data shows its whole
    // subvolume (root and subvol are both /@data) and stays, while /mnt/photos shows a folder
    // inside it and goes, as do /mnt/bound and /etc/hosts. tmpfs counts at /tmp but not at
    // /dev/shm or /run/user/1000. The answer is in byte order, so "My Disk" comes before "a\fb".
    m_os->setMountInfo("22 28 0:21 / /proc rw,relatime - proc proc rw\n"
                       "28 1 0:40 / / rw,relatime - overlay overlay rw,lowerdir=/l\n"
                       "23 28 0:22 / /sys rw - sysfs sysfs rw\n"
                       "45 23 0:60 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
                       "24 28 0:6 / /dev rw - devtmpfs devtmpfs rw\n"
                       "26 24 0:24 / /dev/shm rw - tmpfs tmpfs rw\n"
                       "41 28 0:50 / /run/user/1000 rw - tmpfs tmpfs rw\n"
                       "40 28 8:17 / /media/ana/My\\040Disk rw,nosuid shared:1 - vfat /dev/sdb1 rw\n"
                       "49 28 8:33 / /run/media/ana/USB rw shared:2 master:3 - exfat /dev/sdc1 rw\n"
                       "42 28 0:51 / /mnt/share rw - cifs //server/share rw\n"
                       "43 28 8:2 / /home rw - ext4 /dev/sda2 rw\n"
                       "47 43 8:3 / /home rw - ext4 /dev/sda3 rw\n"
                       "44 28 254:0 /containers/x/hosts /etc/hosts rw - ext4 /dev/vda rw\n"
                       "51 28 254:0 /srv/projects /mnt/bound rw - ext4 /dev/vda rw\n"
                       "52 28 0:45 /@data /data rw - btrfs /dev/sdd1 rw,subvolid=257,subvol=/@data\n"
                       "53 28 0:45 /@data/photos /mnt/photos rw - btrfs /dev/sdd1 rw,subvolid=257,subvol=/@data\n"
                       "46 28 0:61 / /tmp rw - tmpfs tmpfs rw\n"
                       "48 28 7:1 / /snap/core/1 ro - squashfs /dev/loop1 ro\n"
                       "50 28 0:62 / /proc/sys/fs/binfmt_misc rw - binfmt_misc binfmt_misc rw\n"
                       "54 28 8:49 / /media/ana/a\fb rw - ext4 /dev/sde1 rw\n"
                       "55 28 8:50 / relative rw - ext4 /dev/sde2 rw\n"
                       "not a mountinfo line\n");
    // None of these mount points exists here: the table alone decides, nothing is looked at. The
    // kernel escapes no form feed: it is part of the path.
    QCOMPARE(mountPoints(platform::volumes()),
             (std::vector<QByteArray>{"/", "/data", "/home", "/media/ana/My Disk", "/media/ana/a\fb", "/mnt/share",
                                      "/run/media/ana/USB", "/tmp"}));

    // Without a root entry (an unusual table) the root is still there.
    m_os->setMountInfo("");
    QCOMPARE(mountPoints(platform::volumes()), std::vector<QByteArray>{"/"});
}

void TestVolumes::labelsFromTheLabelLinks()
{
    m_os->setMountInfo("28 1 8:1 / / rw - ext4 /dev/sdx1 rw\n"
                       "40 28 8:17 / /media/a rw - vfat /dev/sdx2 rw\n"
                       "41 28 8:33 / /media/b rw - exfat /dev/sdx3 rw\n"
                       "42 28 0:51 / /mnt/share rw - cifs //server/share rw\n");
    // Labels reach a volume through the device its link points to. In a link's name \x20 becomes a
    // space and \x2f a slash, while the cut-off \x2 is kept as it stands. UNPLUGGED names a device
    // that isn't mounted, so it shows up nowhere.
    m_os->setLabelLinks({{"My\\x20Disk", "/dev/sdx2"},
                         {"CAF\xc3\x89\\x2fPHOTOS", "/dev/sdx3"},
                         {"NOT\\x2", "/dev/sdx1"},
                         {"UNPLUGGED", "/dev/sdx9"}});
    QStringList texts;
    for (const Volume &volume : platform::volumes())
        texts << volume.displayText();
    QCOMPARE(texts, (QStringList{u"/ [NOT\\x2]"_s, u"/media/a [My Disk]"_s, u"/media/b [CAF\u00c9/PHOTOS]"_s,
                                 u"/mnt/share"_s}));
}

void TestVolumes::volumeOf_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("mountPoint");
    QTest::newRow("root") << QByteArray("/") << QByteArray("/");
    QTest::newRow("the mount point itself") << QByteArray("/media/usb") << QByteArray("/media/usb");
    QTest::newRow("below a mount point") << QByteArray("/media/usb/DCIM/100") << QByteArray("/media/usb");
    QTest::newRow("the deepest mount point") << QByteArray("/media/usb/inner/x") << QByteArray("/media/usb/inner");
    // /media/usb is a prefix of /media/usb2 as text, but the next byte is "2" and not a slash, so
    // the match must end at a whole path component.
    QTest::newRow("a name that only begins alike") << QByteArray("/media/usb2/x") << QByteArray("/");
    // /proc is in the table, but its type keeps it from being a volume, so the folder falls to the
    // root.
    QTest::newRow("below a left-out mount") << QByteArray("/proc/1") << QByteArray("/");
}

void TestVolumes::volumeOf()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, mountPoint);
    m_os->setMountInfo(FakeOs::mountLine("/", "ext4") + FakeOs::mountLine("/media/usb", "vfat") +
                       FakeOs::mountLine("/media/usb/inner", "ext4") + FakeOs::mountLine("/proc", "proc"));
    QCOMPARE(platform::volumeOf(folder).mountPoint, mountPoint);
}

void TestVolumes::currentFolderOf()
{
    // The volume of the start folder starts there, any other at its mount point.
    TempFolder temp;
    const QByteArray start = platform::startFolder();
    // Only a path: no folder is made there, which is what makes opening it fail below although the
    // table lists it.
    const QByteArray unplugged = temp.filePath("unplugged");
    m_os->setMountInfo(FakeOs::mountLine("/", "ext4") + FakeOs::mountLine(start, "ext4") +
                       FakeOs::mountLine(temp.path(), "vfat") + FakeOs::mountLine(unplugged, "vfat"));
    QByteArray folder;
    QVERIFY(!platform::currentFolderOf(platform::volumeOf(start), folder));
    QCOMPARE(folder, start);
    QVERIFY(!platform::currentFolderOf(Volume{temp.path(), {}}, folder));
    QCOMPARE(folder, temp.path());

    // Failures leave the folder as it was.
    QCOMPARE(platform::currentFolderOf(Volume{unplugged, {}}, folder).number, int(platform::PathNotFound));
    // The folder really exists, so the error has to be injected: EACCES must come back as
    // PermissionDenied, and ENOMEDIUM below as DiskNotReady.
    m_os->fail(FakeOs::Call::OpenFolder, EACCES, 1, temp.path());
    const FileError refused = platform::currentFolderOf(Volume{temp.path(), {}}, folder);
    QCOMPARE(refused.number, int(platform::PermissionDenied));
    QVERIFY(!refused.description.isEmpty());
    m_os->fail(FakeOs::Call::OpenFolder, ENOMEDIUM, 1, temp.path());
    QCOMPARE(platform::currentFolderOf(Volume{temp.path(), {}}, folder).number, int(platform::DiskNotReady));
    // The last success left temp.path() here, so this one comparison covers all three failures.
    QCOMPARE(folder, temp.path());
}

void TestVolumes::startFolderIsKeptFromTheFirstCall()
{
    // Must come before chdir(): if this test runs alone, this may be the first call of the
    // process, the one whose answer is kept.
    const QByteArray start = platform::startFolder();
    TempFolder temp;
    QCOMPARE(::chdir(temp.path().constData()), 0);
    const QByteArray later = platform::startFolder();
    // Goes back before comparing, because a failed QCOMPARE returns at once and would leave later
    // tests in a temporary folder that is about to be removed.
    QCOMPARE(::chdir(start.constData()), 0);
    QCOMPARE(later, start);
}

void TestVolumes::displayText()
{
    QCOMPARE((Volume{"/", {}}).displayText(), u"/"_s);
    QCOMPARE((Volume{"/media/usb", u"HOLIDAYS"_s}).displayText(), u"/media/usb [HOLIDAYS]"_s);
    // A lone byte e9 is not valid UTF-8, so it shows as the replacement character. The newline and
    // tab below are valid but are replaced too, one for one, which keeps the text on a single
    // line.
    QCOMPARE((Volume{"/media/caf\xe9", {}}).displayText(), u"/media/caf\ufffd"_s);
    QCOMPARE((Volume{"/media/two\nlines", u"A\tB"_s}).displayText(), u"/media/two\ufffdlines [A\ufffdB]"_s);
}

// Runs the tests with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestVolumes)
#include "tst_volumes.moc"
