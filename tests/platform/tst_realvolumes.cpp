// The same runs of renames on every kind of volume a user renames on, mounted for real from small
// images: no file may ever be overwritten or lost, whatever the volume lacks.
#include "fakeos.h"
#include "folder.h"
#include "tempfolder.h"
#include "warnings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <map>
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

Files filesIn(const QByteArray &folder)
{
    return TempFolder::filesIn(folder);
}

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

private:
    QString mount(const Kind &kind, const QString &at);

    TempFolder m_work;
    std::map<QString, QString> m_mounted; // kind -> mount point
    std::map<QString, QString> m_skipped; // kind -> why it is not mounted
    QStringList m_unmount;                // mount points, last mounted first
    QStringList m_loops;                  // loop devices to free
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
        if (!root) {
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
        command(u"umount"_s, {at});
    for (const QString &device : m_loops)
        command(u"losetup"_s, {u"-d"_s, device});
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
    QCOMPARE(error.number, number);
    if (number == platform::BadFileName && fatNames)
        QCOMPARE(error.osError, 0); // refused before the driver saw it
    // Every file is there with its own content, under its new name up to the failing one.
    Files expected = files;
    for (int i = 0; i < 3 && i != stopsAt; ++i) {
        expected[targets[i]] = expected[sources[i]];
        expected.erase(sources[i]);
    }
    QCOMPARE(filesIn(folder), expected);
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

    FakeOsScope os; // the real calls, with the other program's act slipped in
    // Newer drivers of these volumes give the no-replace flag or links: there the seam refuses
    // them as the volumes without do, so that the rename still goes onto a placeholder.
    const QString offers = offeredMethod(folder);
    if (!offers.isEmpty()) {
        qInfo("%s offers %s here: refused through the seam", qPrintable(kind), qPrintable(offers));
        os->fail(FakeOs::Call::RenameNoReplace, EINVAL);
        os->fail(FakeOs::Call::Link, EPERM);
    }
    Folder target;
    QVERIFY(!target.open(folder));
    // The link path looks at the old name twice before the placeholder is made.
    os->before(
        when,
        [&] {
            const QByteArray file = what == u"replace" ? folder + "/theirs.tmp" : name;
            const int fd = ::open(file.constData(), O_WRONLY | (what == u"write" ? 0 : O_CREAT | O_EXCL), 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, "THEIRS", 6), ssize_t(6));
            ::close(fd);
            if (what == u"replace")
                QCOMPARE(::rename(file.constData(), name.constData()), 0);
        },
        when == FakeOs::Call::FstatAt ? 2 : 0);
    QCOMPARE(target.rename("A.TXT", "UNTITLED0001.TXT").number, int(platform::FileAlreadyExists));
    QVERIFY(!target.close());
    QCOMPARE(os->count(FakeOs::Call::CreateExclusive), 1);
    QCOMPARE(filesIn(folder), (Files{{"A.TXT", "OURS"}, {"UNTITLED0001.TXT", "THEIRS"}}));
}

QTEST_GUILESS_MAIN(TestRealVolumes)
#include "tst_realvolumes.moc"
