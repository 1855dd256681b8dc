// The same runs of renames on every kind of volume a user renames on, mounted for real from small
// images, and a network share (sshfs to an sshd of the test's own): no file may ever be
// overwritten or lost, whatever the volume lacks.
#include "fakeos.h"
#include "folder.h"
#include "fusemount.h"
#include "tempfolder.h"
#include "warnings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using platform::FileError;
using platform::Folder;

Q_DECLARE_METATYPE(FakeOs::Call)

namespace {

struct Kind
{
    const char *name;
    bool fuse;
    bool ignoresCase;
    bool fatNames; // refuses what FAT refuses
};

const Kind Kinds[] = {
    {"ext4", false, false, false}, {"xfs", false, false, false},  {"exfat", true, true, true},
    {"ntfs", true, false, false},  {"fusefat", true, true, true}, {"bindfs", true, false, false},
    {"sshfs", true, false, false},
};

// Runs a command; an empty answer means it worked, else why not.
QString command(const QString &program, const QStringList &arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty() &&
        QStandardPaths::findExecutable(program, {u"/usr/sbin"_s, u"/sbin"_s}).isEmpty())
        return program + u" is not installed (tools/install-deps installs it)"_s;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + u" failed: "_s + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return {};
}

QString image(const QString &path, const char *size)
{
    return command(u"truncate"_s, {u"-s"_s, QString::fromLatin1(size), path});
}

// What a folder holds: each name with its content.
using Files = std::map<QByteArray, QByteArray>;

// What a volume offers that never replaces a file, tried on a file of its own in folder: "the
// no-replace flag", "hard links", or nothing (an empty text).
QString offeredMethod(const QByteArray &folder)
{
    const QByteArray probe = folder + "/probe";
    const QByteArray moved = folder + "/probe.moved";
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return {}; // the case fails on its own files
    ::close(fd);
    QString offers;
    if (::renameat2(AT_FDCWD, probe.constData(), AT_FDCWD, moved.constData(), RENAME_NOREPLACE) == 0)
        offers = u"the no-replace flag"_s;
    else if (::link(probe.constData(), moved.constData()) == 0)
        offers = u"hard links"_s;
    ::unlink(probe.constData());
    ::unlink(moved.constData());
    return offers;
}

// Newer drivers of the FAT family give the no-replace flag or links: there the seam refuses them
// as the volumes without do, so that renames still go onto placeholders.
void onPlaceholders(const FakeOsScope &os, const QString &kind, const QByteArray &folder)
{
    const QString offers = offeredMethod(folder);
    if (!offers.isEmpty()) {
        qInfo("%s offers %s here: refused through the seam", qPrintable(kind), qPrintable(offers));
        os->fail(FakeOs::Call::RenameNoReplace, EINVAL);
        os->fail(FakeOs::Call::Link, EPERM);
    }
}

// A folder of its own on a mounted volume for each case, with these files in it.
QByteArray makeCase(const QString &mountPoint, const Files &files)
{
    static int serial = 0;
    const QByteArray folder = QFile::encodeName(mountPoint) + "/made" + QByteArray::number(++serial);
    if (!QDir().mkpath(QFile::decodeName(folder)))
        return {};
    for (const auto &[name, content] : files) {
        QFile file(QFile::decodeName(folder + '/' + name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return {};
    }
    return folder;
}

// A port on 127.0.0.1 that nothing listens on, or 0.
int freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

bool listening(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    const bool answered = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return answered;
}

// An sshd of the test's own, for a network share: on 127.0.0.1 only, on a free port, with a
// throwaway host key and user key in a folder of the test's. It lets in that one key of this
// user, for SFTP alone, and ends with the test, even when the test crashes.
class LoopbackSshd
{
public:
    ~LoopbackSshd() { stop(); }

    // Empty when it answers on its port, else why not.
    QString start(const QString &folder)
    {
        const QString sshd = QStandardPaths::findExecutable(u"sshd"_s, {u"/usr/sbin"_s, u"/sbin"_s});
        if (sshd.isEmpty())
            return u"sshd is not installed (tools/install-deps installs openssh-server)"_s;
        const passwd *user = ::getpwuid(::geteuid());
        if (!user)
            return u"this user has no name"_s;
        m_user = QString::fromLocal8Bit(user->pw_name);
        m_userKey = folder + u"/user_key"_s;
        const QString hostKey = folder + u"/host_key"_s;
        for (const QString &key : {m_userKey, hostKey}) {
            if (const QString why =
                    command(u"ssh-keygen"_s, {u"-q"_s, u"-t"_s, u"ed25519"_s, u"-N"_s, {}, u"-f"_s, key});
                !why.isEmpty())
                return why;
        }
        if (!QFile::copy(m_userKey + u".pub"_s, folder + u"/authorized_keys"_s))
            return u"cannot write the authorized keys"_s;
        // As root, sshd wants its privilege separation folder, which its service makes at boot.
        if (::geteuid() == 0 && !QDir().mkpath(u"/run/sshd"_s))
            return u"no /run/sshd for sshd"_s;
        m_port = freeLoopbackPort();
        if (m_port == 0)
            return u"no free port on 127.0.0.1"_s;
        QFile config(folder + u"/sshd_config"_s);
        if (!config.open(QIODevice::WriteOnly))
            return u"cannot write the sshd configuration"_s;
        const QStringList lines{
            u"ListenAddress 127.0.0.1:%1"_s.arg(m_port),
            u"HostKey %1"_s.arg(hostKey),
            u"PidFile %1/sshd.pid"_s.arg(folder),
            u"AuthorizedKeysFile %1/authorized_keys"_s.arg(folder),
            u"AllowUsers %1"_s.arg(m_user),
            u"AuthenticationMethods publickey"_s,
            u"PasswordAuthentication no"_s,
            u"KbdInteractiveAuthentication no"_s,
            u"PermitRootLogin prohibit-password"_s,
            u"UsePAM no"_s,
            u"StrictModes no"_s, // the keys live in a temporary folder
            u"Subsystem sftp internal-sftp"_s,
            u"ForceCommand internal-sftp"_s,
            u"AllowTcpForwarding no"_s,
            u"AllowAgentForwarding no"_s,
            u"X11Forwarding no"_s,
            u"PermitTTY no"_s,
            u"MaxStartups 4"_s,
            u"MaxAuthTries 2"_s,
            u"LoginGraceTime 20"_s,
        };
        config.write(lines.join(u'\n').toUtf8() + '\n');
        config.close();
        // In the foreground, logging to its standard error; gone when this process goes.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process.start(sshd, {u"-D"_s, u"-e"_s, u"-f"_s, config.fileName()});
        const int port = m_port;
        const bool settled =
            QTest::qWaitFor([&] { return listening(port) || m_process.state() == QProcess::NotRunning; }, 10000);
        if (!settled || m_process.state() == QProcess::NotRunning || !listening(port)) {
            const QString why = QString::fromLocal8Bit(m_process.readAllStandardError()).trimmed();
            stop();
            return u"sshd does not start here: "_s + why;
        }
        return {};
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // sshfs's arguments for a share of folder on this sshd, mounted at at.
    QStringList share(const QString &folder, const QString &at) const
    {
        return {u"-F"_s,
                u"/dev/null"_s,
                u"-p"_s,
                QString::number(m_port),
                u"-o"_s,
                u"IdentityFile=%1,IdentitiesOnly=yes,BatchMode=yes,StrictHostKeyChecking=no,"
                u"UserKnownHostsFile=/dev/null,LogLevel=ERROR"_s.arg(m_userKey),
                m_user + u"@127.0.0.1:"_s + folder,
                at};
    }

private:
    QProcess m_process;
    QString m_user;
    QString m_userKey;
    int m_port = 0;
};

} // namespace

class TestRealVolumes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { failOnUnexpectedWarnings(); }
    void cleanupTestCase();
    void renames_data();
    void renames();
    void anotherWriterKeepsItsFile_data();
    void anotherWriterKeepsItsFile();
    void namesCountedAsTheVolumeCounts_data();
    void namesCountedAsTheVolumeCounts();
    void hiddenPlaceholder_data();
    void hiddenPlaceholder();
    void shareDaemonDiesAtEveryCall();

private:
    QString mount(const Kind &kind, const QString &at);

    TempFolder m_work;
    std::map<QString, QString> m_mounted; // kind -> mount point
    std::map<QString, QString> m_skipped; // kind -> why it is not mounted
    QStringList m_unmount;                // mount points, last mounted first
    QStringList m_loops;                  // loop devices to free
    LoopbackSshd m_sshd;                  // serves the network share
};

QString TestRealVolumes::mount(const Kind &kind, const QString &at)
{
    const QString name = QString::fromLatin1(kind.name);
    const QString file = m_work.pathText() + u"/"_s + name + u".img"_s;
    QString why;
    auto loop = [&]() -> QString {
        QProcess process;
        process.start(u"losetup"_s, {u"--find"_s, u"--show"_s, file});
        process.waitForFinished(60000);
        const QString device = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
        if (process.exitCode() != 0 || device.isEmpty())
            return {};
        m_loops.prepend(device);
        return device;
    };
    if (name == u"ext4") {
        if ((why = image(file, "16M")).isEmpty() && (why = command(u"mkfs.ext4"_s, {u"-q"_s, u"-F"_s, file})).isEmpty())
            why = command(u"mount"_s, {u"-o"_s, u"loop"_s, file, at});
    } else if (name == u"xfs") {
        // xfs wants 300 MB at least; the image is sparse and holds a few MB.
        if ((why = image(file, "300M")).isEmpty() && (why = command(u"mkfs.xfs"_s, {u"-q"_s, u"-f"_s, file})).isEmpty())
            why = command(u"mount"_s, {u"-o"_s, u"loop"_s, file, at});
    } else if (name == u"exfat") {
        if ((why = image(file, "8M")).isEmpty() && (why = command(u"mkfs.exfat"_s, {file})).isEmpty()) {
            const QString device = loop();
            why = device.isEmpty() ? u"no loop device"_s : command(u"mount.exfat-fuse"_s, {device, at});
        }
    } else if (name == u"ntfs") {
        if ((why = image(file, "8M")).isEmpty() &&
            (why = command(u"mkntfs"_s, {u"-q"_s, u"-F"_s, u"-Q"_s, file})).isEmpty()) {
            const QString device = loop();
            why = device.isEmpty() ? u"no loop device"_s : command(u"ntfs-3g"_s, {device, at});
        }
    } else if (name == u"fusefat") {
        if ((why = image(file, "8M")).isEmpty() && (why = command(u"mkfs.vfat"_s, {file})).isEmpty())
            why = command(u"fusefat"_s, {u"-o"_s, u"rw+"_s, file, at});
    } else if (name == u"bindfs") {
        const QString source = m_work.pathText() + u"/bindfs-source"_s;
        QDir().mkpath(source);
        why = command(u"bindfs"_s, {source, at});
    } else if (name == u"sshfs") {
        const QString keys = m_work.pathText() + u"/sshd"_s;
        const QString source = m_work.pathText() + u"/sshfs-source"_s;
        QDir().mkpath(keys);
        QDir().mkpath(source);
        if ((why = m_sshd.start(keys)).isEmpty())
            why = command(u"sshfs"_s, m_sshd.share(source, at));
    }
    if (why.isEmpty())
        m_unmount.prepend(at);
    return why;
}

void TestRealVolumes::initTestCase()
{
    const bool root = ::geteuid() == 0;
    const bool fuse = ::access("/dev/fuse", R_OK | W_OK) == 0;
    for (const Kind &kind : Kinds) {
        const QString name = QString::fromLatin1(kind.name);
        if (!root && name != u"sshfs") {
            m_skipped[name] = u"mounting images needs root (CI runs as root)"_s;
        } else if (kind.fuse && !fuse) {
            m_skipped[name] = u"no /dev/fuse on this machine"_s;
        } else {
            const QString at = m_work.pathText() + u"/"_s + name;
            QDir().mkpath(at);
            if (const QString why = mount(kind, at); !why.isEmpty())
                m_skipped[name] = why;
            else
                m_mounted[name] = at;
        }
    }
}

void TestRealVolumes::cleanupTestCase()
{
    for (const QString &at : m_unmount)
        if (!command(u"umount"_s, {at}).isEmpty())
            command(u"fusermount3"_s, {u"-u"_s, at}); // a share a user mounted
    for (const QString &device : m_loops)
        command(u"losetup"_s, {u"-d"_s, device});
    m_sshd.stop();
}

void TestRealVolumes::renames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("ignoresCase");
    QTest::addColumn<bool>("fatNames");
    QTest::addColumn<QString>("test");
    for (const Kind &kind : Kinds) {
        for (const char *test : {"clean run", "collision with a file there", "collision with a file of the run",
                                 "collision in case only", "refused name"})
            QTest::addRow("%s: %s", kind.name, test)
                << QString::fromLatin1(kind.name) << kind.ignoresCase << kind.fatNames << QString::fromLatin1(test);
    }
}

void TestRealVolumes::renames()
{
    QFETCH(QString, kind);
    QFETCH(bool, ignoresCase);
    QFETCH(bool, fatNames);
    QFETCH(QString, test);
    if (m_skipped.count(kind))
        QSKIP(qPrintable(kind + u" not mounted: "_s + m_skipped[kind]));

    // A folder of its own on the volume for each case, with three files to rename in this order.
    static int serial = 0;
    const QByteArray folder = QFile::encodeName(m_mounted[kind]) + "/case" + QByteArray::number(++serial);
    QVERIFY(QDir().mkpath(QFile::decodeName(folder)));
    Files files{{"A.TXT", "first"}, {"B.TXT", "second"}, {"C.TXT", "third"}};
    QByteArray targets[] = {"UNTITLED0001.TXT", "UNTITLED0002.TXT", "UNTITLED0003.TXT"};
    int stopsAt = -1; // the file whose rename must fail, -1 for none
    int number = platform::NoError;
    if (test == u"collision with a file there") {
        files["UNTITLED0002.TXT"] = "was there";
        stopsAt = 1;
        number = platform::FileAlreadyExists;
    } else if (test == u"collision with a file of the run") {
        targets[1] = targets[0]; // increment 0
        stopsAt = 1;
        number = platform::FileAlreadyExists;
    } else if (test == u"collision in case only") {
        files["untitled0002.txt"] = "was there";
        if (ignoresCase) {
            stopsAt = 1;
            number = platform::FileAlreadyExists;
        }
    } else if (test == u"refused name") {
        targets[1] = fatNames ? QByteArray("UNTITLED:0002.TXT") : QByteArray(300, 'N');
        stopsAt = 1;
        number = platform::BadFileName;
    }
    for (const auto &[name, content] : files) {
        QFile file(QFile::decodeName(folder + '/' + name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }

    // A share and bindfs number each name's inode of their own: their source folder tells the truth.
    const QByteArray truth =
        kind == u"sshfs" || kind == u"bindfs"
            ? QFile::encodeName(m_work.pathText() + u"/"_s + kind + u"-source"_s) + folder.mid(folder.lastIndexOf('/'))
            : folder;
    const TempFolder::Inodes before = TempFolder::inodesIn(truth);

    // The run: in list order, stopped by the first failure.
    Folder target;
    QVERIFY(!target.open(folder));
    const QByteArray sources[] = {"A.TXT", "B.TXT", "C.TXT"};
    FileError error;
    int failed = -1;
    for (int i = 0; i < 3 && failed < 0; ++i) {
        error = target.rename(sources[i], targets[i]);
        if (error)
            failed = i;
    }
    QVERIFY(!target.close());

    QCOMPARE(failed, stopsAt);
    QVERIFY2(error.number == number, qPrintable(QString::number(error.number) + u": "_s + error.description));
    if (number == platform::BadFileName && fatNames)
        QCOMPARE(error.osError, 0); // refused before the driver saw it
    // Every file is there with its own content, under its new name up to the failing one.
    QStringList expected;
    for (const auto &[name, content] : files) {
        QByteArray now = name;
        for (int i = 0; i < 3 && i != stopsAt; ++i) {
            if (sources[i] == name)
                now = targets[i];
        }
        expected << QFile::decodeName(now + '=' + content + " (" + name + ')');
    }
    expected.sort();
    QCOMPARE(TempFolder::census(truth, before), expected);
}

void TestRealVolumes::anotherWriterKeepsItsFile_data()
{
    // On the volumes where a rename goes onto a placeholder, another program acts on the new
    // name in the middle of it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<FakeOs::Call>("when");
    QTest::addColumn<QString>("what");
    for (const char *kind : {"exfat", "fusefat"}) {
        QTest::addRow("%s: creates the name first", kind)
            << QString::fromLatin1(kind) << FakeOs::Call::CreateExclusive << u"create"_s;
        QTest::addRow("%s: writes into the placeholder", kind)
            << QString::fromLatin1(kind) << FakeOs::Call::FstatAt << u"write"_s;
        QTest::addRow("%s: puts its own file in its place", kind)
            << QString::fromLatin1(kind) << FakeOs::Call::FstatAt << u"replace"_s;
    }
}

void TestRealVolumes::anotherWriterKeepsItsFile()
{
    QFETCH(QString, kind);
    QFETCH(FakeOs::Call, when);
    QFETCH(QString, what);
    if (m_skipped.count(kind))
        QSKIP(qPrintable(kind + u" not mounted: "_s + m_skipped[kind]));
    static int serial = 0;
    const QByteArray folder = QFile::encodeName(m_mounted[kind]) + "/race" + QByteArray::number(++serial);
    QVERIFY(QDir().mkpath(QFile::decodeName(folder)));
    const QByteArray name = folder + "/UNTITLED0001.TXT";
    QFile ours(QFile::decodeName(folder + "/A.TXT"));
    QVERIFY(ours.open(QIODevice::WriteOnly) && ours.write("OURS") == 4);
    ours.close();
    const TempFolder::Inodes before = TempFolder::inodesIn(folder);

    FakeOsScope os; // the real calls, with the other program's act slipped in
    onPlaceholders(os, kind, folder);
    Folder target;
    QVERIFY(!target.open(folder));
    // A look: the first one after the placeholder is made.
    const std::function<void()> act = [&] {
        const QByteArray file = what == u"replace" ? folder + "/theirs.tmp" : name;
        const int fd = ::open(file.constData(), O_WRONLY | (what == u"write" ? 0 : O_CREAT | O_EXCL), 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "THEIRS", 6), ssize_t(6));
        ::close(fd);
        if (what == u"replace")
            QCOMPARE(::rename(file.constData(), name.constData()), 0);
    };
    if (when == FakeOs::Call::FstatAt)
        os->before(FakeOs::Call::CreateExclusive, [&] { os->before(FakeOs::Call::FstatAt, act); });
    else
        os->before(when, act);
    QCOMPARE(target.rename("A.TXT", "UNTITLED0001.TXT").number, int(platform::FileAlreadyExists));
    QVERIFY(!target.close());
    QCOMPARE(os->count(FakeOs::Call::CreateExclusive), 1);
    QCOMPARE(TempFolder::census(folder, before), (QStringList{"A.TXT=OURS (A.TXT)", "UNTITLED0001.TXT=THEIRS (new)"}));
}

void TestRealVolumes::namesCountedAsTheVolumeCounts_data()
{
    // exFAT and NTFS hold names of up to 255 UTF-16 units, whatever their UTF-8 bytes; FAT's
    // driver takes ASCII long names only; ext4 counts 255 bytes.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("renamed");
    const QString e(255, u'\u00e9'), euro(255, u'\u20ac'), ascii(255, u'N');
    QString emoji; // 127 characters of four bytes, two units each, and one more unit
    for (int i = 0; i < 127; ++i)
        emoji += QString::fromUcs4(U"\U0001F600", 1);
    emoji += u'X';
    for (const char *kind : {"exfat", "ntfs"}) {
        const QString name = QString::fromLatin1(kind);
        QTest::addRow("%s: 255 units of two bytes", kind) << name << e << true;
        QTest::addRow("%s: 256 units of two bytes", kind) << name << e + u'\u00e9' << false;
        QTest::addRow("%s: 255 units of three bytes", kind) << name << euro << true;
        QTest::addRow("%s: 256 units of three bytes", kind) << name << euro + u'\u20ac' << false;
        QTest::addRow("%s: 255 units, pairs of four bytes", kind) << name << emoji << true;
        QTest::addRow("%s: 256 units, pairs of four bytes", kind) << name << emoji + u'X' << false;
    }
    for (const char *kind : {"exfat", "ntfs", "fusefat", "ext4"}) {
        QTest::addRow("%s: 255 ASCII", kind) << QString::fromLatin1(kind) << ascii << true;
        QTest::addRow("%s: 256 ASCII", kind) << QString::fromLatin1(kind) << ascii + u'N' << false;
    }
    QTest::addRow("ext4: 255 bytes of two-byte characters") << u"ext4"_s << QString(127, u'\u00e9') + u'X' << true;
    QTest::addRow("ext4: 256 bytes of two-byte characters") << u"ext4"_s << QString(128, u'\u00e9') << false;
}

void TestRealVolumes::namesCountedAsTheVolumeCounts()
{
    QFETCH(QString, kind);
    QFETCH(QString, newName);
    QFETCH(bool, renamed);
    if (m_skipped.count(kind))
        QSKIP(qPrintable(kind + u" not mounted: "_s + m_skipped[kind]));
    const QByteArray folder = makeCase(m_mounted[kind], {{"A.TXT", "first"}});
    QVERIFY(!folder.isEmpty());
    const TempFolder::Inodes before = TempFolder::inodesIn(folder);
    FakeOsScope os;
    if (kind == u"exfat" || kind == u"fusefat")
        onPlaceholders(os, kind, folder);

    Folder target;
    QVERIFY(!target.open(folder));
    const FileError error = target.rename("A.TXT", newName.toUtf8());
    QVERIFY(!target.close());
    QVERIFY2(error.number == (renamed ? 0 : 64),
             qPrintable(QString::number(error.number) + u": "_s + error.description));
    const QString now = renamed ? newName : u"A.TXT"_s;
    QCOMPARE(TempFolder::census(folder, before), QStringList{now + u"=first (A.TXT)"_s});
}

void TestRealVolumes::hiddenPlaceholder_data()
{
    // The FAT and exFAT drivers keep an open file renamed over under a hidden name, and before
    // their rename onto the held placeholder they move it there: it then counts no link.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("err");
    QTest::addColumn<bool>("carriedOut"); // by the driver, before the failure is reported
    QTest::addColumn<int>("number");
    for (const char *kind : {"exfat", "fusefat"}) {
        const QString name = QString::fromLatin1(kind);
        QTest::addRow("%s: fails, EIO", kind) << name << EIO << false << 57;
        QTest::addRow("%s: fails, ENOSPC", kind) << name << ENOSPC << false << 61;
        QTest::addRow("%s: refused, EACCES", kind) << name << EACCES << false << 70;
        QTest::addRow("%s: carried out, reported EIO", kind) << name << EIO << true << 75;
    }
}

void TestRealVolumes::hiddenPlaceholder()
{
    QFETCH(QString, kind);
    QFETCH(int, err);
    QFETCH(bool, carriedOut);
    QFETCH(int, number);
    if (m_skipped.count(kind))
        QSKIP(qPrintable(kind + u" not mounted: "_s + m_skipped[kind]));
    const QByteArray folder = makeCase(m_mounted[kind], {{"A.TXT", "OURS"}});
    QVERIFY(!folder.isEmpty());
    const TempFolder::Inodes before = TempFolder::inodesIn(folder);
    const QByteArray placeholder = folder + "/UNTITLED0001.TXT";

    FakeOsScope os;
    onPlaceholders(os, kind, folder);
    if (carriedOut) {
        os->lie(FakeOs::Call::Rename, err, 1);
    } else {
        // A rename that fails in the driver, after the driver has hidden the placeholder as its
        // own rename does first: its hidden name, and no link counted.
        os->fail(FakeOs::Call::Rename, err, 1);
        os->before(FakeOs::Call::Rename, [&] {
            QCOMPARE(::unlink(placeholder.constData()), 0);
            const QStringList hidden = TempFolder::census(folder, before);
            QCOMPARE(hidden, (QStringList{u".fuse_hidden*= (new)"_s, u"A.TXT=OURS (A.TXT)"_s}));
            QDir dir(QFile::decodeName(folder));
            const QString name = dir.entryList({u".fuse_hidden*"_s}, QDir::Files | QDir::Hidden).value(0);
            // Asked of the driver, as the program asks of the placeholder it holds.
            struct statx st = {};
            QCOMPARE(::statx(AT_FDCWD, QFile::encodeName(dir.filePath(name)).constData(),
                             AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_NLINK, &st),
                     0);
            QCOMPARE(st.stx_nlink, 0u);
        });
    }
    Folder target;
    QVERIFY(!target.open(folder));
    const FileError error = target.rename("A.TXT", "UNTITLED0001.TXT");
    QVERIFY(!target.close());
    QVERIFY2(error.number == number, qPrintable(QString::number(error.number) + u": "_s + error.description));
    // The hidden placeholder goes once the driver has handled its close.
    QTRY_COMPARE(TempFolder::census(folder, before),
                 QStringList{carriedOut ? u"UNTITLED0001.TXT=OURS (A.TXT)"_s : u"A.TXT=OURS (A.TXT)"_s});
}

void TestRealVolumes::shareDaemonDiesAtEveryCall()
{
    // sshfs's daemon killed before each call of a run of three renames in turn, on a share of its
    // own each time: "That device appears unavailable." naming the file and where to look.
    if (m_skipped.count(u"sshfs"_s))
        QSKIP(qPrintable(u"sshfs not mounted: "_s + m_skipped[u"sshfs"_s]));
    const QByteArray sources[] = {"A.TXT", "B.TXT", "C.TXT"};
    const QByteArray targets[] = {"UNTITLED0001.TXT", "UNTITLED0002.TXT", "UNTITLED0003.TXT"};
    bool killed = true;
    for (int call = 0; killed; ++call) {
        const QString source = m_work.pathText() + u"/dies-source"_s + QString::number(call);
        const QString at = m_work.pathText() + u"/dies"_s + QString::number(call);
        QVERIFY(QDir().mkpath(source) && QDir().mkpath(at));
        const QByteArray folder = makeCase(source, {{"A.TXT", "first"}, {"B.TXT", "second"}, {"C.TXT", "third"}});
        const TempFolder::Inodes before = TempFolder::inodesIn(folder);
        FuseMount share;
        QCOMPARE(share.start(u"sshfs"_s, m_sshd.share(source, at) << u"-f"_s, QFile::encodeName(at)), QString());

        FakeOsScope os;
        killed = false;
        os->beforeAny(
            [&] {
                share.kill();
                killed = true;
            },
            call);
        Folder target;
        FileError error = target.open(QFile::encodeName(at) + folder.mid(folder.lastIndexOf('/')));
        int failed = -1;
        for (int i = 0; i < 3 && !error; ++i) {
            error = target.rename(sources[i], targets[i]);
            failed = error ? i : -1;
        }
        if (const FileError synced = target.close(); !error)
            error = synced;
        if (!killed) {
            QVERIFY2(!error, qPrintable(error.description));
        } else {
            QVERIFY2(error.number == 68, qPrintable(u"call %1: %2 "_s.arg(call).arg(error.number) + error.description));
            if (failed >= 0) {
                QCOMPARE(error.name, sources[failed]);
                QVERIFY2(error.description.contains(QFile::decodeName(targets[failed])), qPrintable(error.description));
            }
        }
        // Every file is there with its own content: under its old name, its new one, or both.
        const QStringList files = TempFolder::census(folder, before);
        int found = 0;
        for (int i = 0; i < 3; ++i) {
            const QString tail = u"="_s + QString::fromLatin1(QByteArrayList{"first", "second", "third"}[i]) + u" ("_s +
                                 QFile::decodeName(sources[i]) + u")"_s;
            const int names = int(files.contains(QFile::decodeName(sources[i]) + tail)) +
                              int(files.contains(QFile::decodeName(targets[i]) + tail));
            QVERIFY2(names >= 1, qPrintable(files.join(u", "_s)));
            found += names;
        }
        QCOMPARE(found, files.size());
    }
}

QTEST_GUILESS_MAIN(TestRealVolumes)
#include "tst_realvolumes.moc"
