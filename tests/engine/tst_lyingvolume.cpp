// The rename run on a volume that lies, as shares and dying drivers do: a call carried out and
// then reported as failed, links and the no-replace flag refused, a folder's sync that fails, a
// daemon that dies at any moment of a run. The volume keeps an open file removed under a hidden
// name, as the FAT and exFAT drivers do, or removes it at once. Whatever the volume does, every
// file is there afterwards with its own content, under its old or its new name.
#include "fakeos.h"
#include "lyingvolume.h"
#include "renamerun.h"
#include "tempfolder.h"
#include "warnings.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <functional>

using Files = std::map<QByteArray, QByteArray>;
using OpenRemoved = LyingVolume::OpenRemoved;

Q_DECLARE_METATYPE(OpenRemoved)

namespace {

// The three files of every case, renamed in this order to UNTITLED0001.TXT and so on.
const Files Three{{"f1.TXT", "one"}, {"f2.TXT", "two"}, {"f3.TXT", "three"}};

QByteArray oldName(int i)
{
    return "f" + QByteArray::number(i) + ".TXT";
}

QByteArray newName(int i)
{
    return "UNTITLED000" + QByteArray::number(i) + ".TXT";
}

// "name=content" lines as the volume's control files.
using Controls = QStringList;

// What a case's run leaves, by inode: Three with the first `renamed` files under their new names,
// and the second file under its new name where moved is true; an empty second new name where
// left.
QStringList after(int renamed, bool moved = false, bool emptyLeft = false)
{
    QStringList files;
    for (int i = 1; i <= 3; ++i) {
        const bool isNew = i <= renamed + (moved ? 1 : 0);
        files << QFile::decodeName((isNew ? newName(i) : oldName(i)) + '=' + Three.at(oldName(i)) + " (" + oldName(i) +
                                   ')');
    }
    if (emptyLeft)
        files << QStringLiteral("UNTITLED0002.TXT= (new)");
    files.sort();
    return files;
}

const char *modeName(OpenRemoved mode)
{
    return mode == OpenRemoved::Hidden ? "hidden names" : "hard_remove";
}

const QString LinkPath = QStringLiteral("no-noreplace=");
const QString PlaceholderPath = QStringLiteral("no-links=");

} // namespace

#ifndef TALLYO_LYINGFS
#define TALLYO_LYINGFS ""
#endif

class TestLyingVolume : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void run_data();
    void run();
    void daemonDiesAtEveryMoment_data();
    void daemonDiesAtEveryMoment();

private:
    LyingVolume &volume(OpenRemoved mode) { return m_volumes[mode == OpenRemoved::Hidden ? 0 : 1]; }
    // Makes the three files in a fresh folder of the volume, sets its controls, and runs there.
    // The folder is held as the lists' read holds it, before the run and before beforeRun.
    RenameOutcome runOn(LyingVolume &on, const Controls &controls, const std::function<void()> &beforeRun = {});

    LyingVolume m_volumes[2];
    QString m_skip;
    TempFolder::Inodes m_before; // of the case in hand, in the backing folder
};

void TestLyingVolume::initTestCase()
{
    m_skip = volume(OpenRemoved::Hidden).mount(TALLYO_LYINGFS, OpenRemoved::Hidden);
    if (m_skip.isEmpty())
        m_skip = volume(OpenRemoved::Gone).mount(TALLYO_LYINGFS, OpenRemoved::Gone);
}

void TestLyingVolume::cleanupTestCase()
{
    for (LyingVolume &each : m_volumes)
        each.unmount();
}

void TestLyingVolume::init()
{
    failOnUnexpectedWarnings();
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
}

void TestLyingVolume::cleanup()
{
    // A volume whose daemon a case ended is mounted again for the next.
    for (const OpenRemoved mode : {OpenRemoved::Hidden, OpenRemoved::Gone}) {
        if (m_skip.isEmpty() && !volume(mode).isServing())
            QCOMPARE(volume(mode).mount(TALLYO_LYINGFS, mode), QString());
    }
}

RenameOutcome TestLyingVolume::runOn(LyingVolume &on, const Controls &controls, const std::function<void()> &beforeRun)
{
    const QByteArray folder = on.makeCase(Three);
    m_before = TempFolder::inodesIn(on.caseBacking());
    on.setControls(controls);
    platform::Names names;
    for (const auto &[file, content] : Three)
        names.append(file);
    const platform::HeldFolder held = heldFolder(folder);
    if (beforeRun)
        beforeRun();
    return runRenames({{QStringLiteral("UNTITLED"), QStringLiteral("0001"), QStringLiteral("1"), QStringLiteral("*")},
                       held,
                       names,
                       {}});
}

void TestLyingVolume::run_data()
{
    QTest::addColumn<OpenRemoved>("mode");
    QTest::addColumn<Controls>("controls");
    QTest::addColumn<int>("number"); // of the run's failure, 0 for none
    QTest::addColumn<QStringList>("files");

    const int unproven = 75; // the box shows the number, the reason and the file
    for (const OpenRemoved mode : {OpenRemoved::Hidden, OpenRemoved::Gone}) {
        const auto row = [&](const char *name, const Controls &controls, int number, const QStringList &files) {
            QTest::addRow("%s, %s", modeName(mode), name) << mode << controls << number << files;
        };
        row("no-replace: rename carried out, reported EIO", {"lie-rename=5 f2.TXT"}, unproven, after(1, true));
        row("no-replace: rename carried out, reported EEXIST", {"lie-rename=17 f2.TXT"}, unproven, after(1, true));
        row("no-replace: rename carried out, reported ENOENT", {"lie-rename=2 f2.TXT"}, unproven, after(1, true));
        row("no-replace: rename not carried out, EIO", {"fail-rename=5 f2.TXT"}, 57, after(1));
        // The first rename's EINVAL is what a volume without the flag answers: the links are tried.
        row("no-replace: first rename carried out, reported EINVAL", {"lie-rename=22 f1.TXT"}, unproven, after(1));

        row("link-unlink: link carried out, reported EIO", {LinkPath, "lie-link=5 f2.TXT"}, 57, after(1));
        row("link-unlink: link carried out, reported EEXIST", {LinkPath, "lie-link=17 f2.TXT"}, 58, after(1));
        row("link-unlink: link not carried out, EIO", {LinkPath, "fail-link=5 f2.TXT"}, 57, after(1));
        row("link-unlink: unlink carried out, reported EIO", {LinkPath, "lie-unlink=5 f2.TXT"}, unproven,
            after(1, true));
        row("link-unlink: unlink carried out, reported ENOENT", {LinkPath, "lie-unlink=2 f2.TXT"}, unproven,
            after(1, true));
        row("link-unlink: unlink not carried out, EIO", {LinkPath, "fail-unlink=5 f2.TXT"}, 57, after(1));

        const Controls placeholder{LinkPath, PlaceholderPath};
        row("placeholder: rename carried out, reported EIO", placeholder + Controls{"lie-rename=5 f2.TXT"}, unproven,
            after(1, true));
        row("placeholder: rename carried out, reported ENOENT", placeholder + Controls{"lie-rename=2 f2.TXT"}, unproven,
            after(1, true));
        // An honest failure gets its own number, also where the driver has hidden the placeholder.
        row("placeholder: rename not carried out, EIO", placeholder + Controls{"fail-rename=5 f2.TXT"}, 57, after(1));
        row("placeholder: rename not carried out, ENOSPC", placeholder + Controls{"fail-rename=28 f2.TXT"}, 61,
            after(1));
        row("placeholder: rename refused, EACCES", placeholder + Controls{"fail-rename=13 f2.TXT"}, 70, after(1));
        row("placeholder: create carried out, reported EIO", placeholder + Controls{"lie-create=5 UNTITLED0002.TXT"},
            unproven, after(1, false, true));
        row("placeholder: create carried out, reported EEXIST",
            placeholder + Controls{"lie-create=17 UNTITLED0002.TXT"}, unproven, after(1, false, true));
        row("placeholder: create not carried out, EEXIST", placeholder + Controls{"fail-create=17 UNTITLED0002.TXT"},
            58, after(1));

        for (const auto &[path, controls] : {std::pair{"no-replace", Controls{}},
                                             {"link-unlink", Controls{LinkPath}},
                                             {"placeholder", Controls{LinkPath, PlaceholderPath}}}) {
            QTest::addRow("%s, %s: sync fails, EIO", modeName(mode), path)
                << mode << (controls + Controls{QStringLiteral("fail-fsyncdir=5")}) << 57 << after(3);
            QTest::addRow("%s, %s: sync impossible, EINVAL", modeName(mode), path)
                << mode << (controls + Controls{QStringLiteral("fail-fsyncdir=22")}) << 0 << after(3);
            QTest::addRow("%s, %s: clean run", modeName(mode), path) << mode << controls << 0 << after(3);
        }
    }
}

void TestLyingVolume::run()
{
    QFETCH(OpenRemoved, mode);
    QFETCH(Controls, controls);
    QFETCH(int, number);
    QFETCH(QStringList, files);

    LyingVolume &on = volume(mode);
    const RenameOutcome outcome = runOn(on, controls);
    QCOMPARE(outcome.error.number, number);
    QCOMPARE(outcome.complete(), number == 0);
    const QByteArray stoppedAt = controls.join(u' ').contains(u"f1.TXT") ? "f1.TXT" : "f2.TXT";
    if (number != 0 && number != 57) {
        // Where a rename failed, the box names its file; only the sync has none.
        QCOMPARE(outcome.error.name, stoppedAt);
    }
    if (number == 75) {
        QVERIFY(outcome.error.unproven);
        const QString lookUnder =
            stoppedAt == "f1.TXT" ? QStringLiteral("UNTITLED0001.TXT") : QStringLiteral("UNTITLED0002.TXT");
        QVERIFY2(outcome.error.description.contains(lookUnder), qPrintable(outcome.error.description));
    }
    // A hidden placeholder goes once the driver has handled its close.
    QTRY_COMPARE(TempFolder::census(on.caseBacking(), m_before), files);
}

void TestLyingVolume::daemonDiesAtEveryMoment_data()
{
    // The daemon dies before each call the run makes, in turn, and in the middle of each call
    // that acts on the volume: carried out, never answered.
    QTest::addColumn<OpenRemoved>("mode");
    QTest::addColumn<Controls>("controls");
    QTest::addColumn<int>("beforeCall"); // -1: in the middle of the call of dieAfter
    QTest::addColumn<QString>("dieAfter");
    for (const OpenRemoved mode : {OpenRemoved::Hidden, OpenRemoved::Gone}) {
        for (const auto &[path, controls] :
             {std::pair{"link-unlink", Controls{LinkPath}}, {"placeholder", Controls{LinkPath, PlaceholderPath}}}) {
            // Every call of the run: opening the folder, three renames and the sync, under 40.
            for (int call = 0; call < 40; ++call)
                QTest::addRow("%s, %s: before call %d", modeName(mode), path, call)
                    << mode << controls << call << QString();
            // The calls that act: a link and an unlink, or a create and a rename, for each file.
            const QStringList acting = controls.size() == 1
                                           ? QStringList{QStringLiteral("link"), QStringLiteral("unlink")}
                                           : QStringList{QStringLiteral("create"), QStringLiteral("rename")};
            for (int i = 1; i <= 3; ++i) {
                for (const QString &op : acting) {
                    const QByteArray name = op == u"create" ? newName(i) : oldName(i);
                    QTest::addRow("%s, %s: in the middle of the %s of %s", modeName(mode), path, qPrintable(op),
                                  name.constData())
                        << mode << controls << -1 << QStringLiteral("die-after-%1=%2").arg(op, name);
                }
            }
        }
    }
}

void TestLyingVolume::daemonDiesAtEveryMoment()
{
    QFETCH(OpenRemoved, mode);
    QFETCH(Controls, controls);
    QFETCH(int, beforeCall);
    QFETCH(QString, dieAfter);

    LyingVolume &on = volume(mode);
    FakeOsScope os;
    bool killed = false;
    const auto armKill = [&] {
        if (beforeCall >= 0) {
            os->beforeAny(
                [&] {
                    on.kill();
                    killed = true;
                },
                beforeCall);
        }
    };
    const RenameOutcome outcome = runOn(on, dieAfter.isEmpty() ? controls : controls + Controls{dieAfter}, armKill);
    // The rows cover every call: the last comes after the run.
    QVERIFY2(beforeCall != 39 || !killed, "the run makes more calls than the rows cover");
    if (beforeCall >= 0 && !killed) {
        QVERIFY(outcome.complete()); // the run made fewer calls
    } else {
        // "That device appears unavailable.", naming the file in hand and where else to look.
        QVERIFY2(outcome.error.number == 68, qPrintable(outcome.error.description));
        if (!outcome.error.name.isEmpty()) {
            const int i = int(outcome.failedIndex) + 1;
            QCOMPARE(outcome.error.name, oldName(i));
            QVERIFY(outcome.error.unproven);
            QVERIFY2(outcome.error.description.contains(QFile::decodeName(newName(i))),
                     qPrintable(outcome.error.description));
        }
    }
    // Every file is there with its own content, under one of its names or both (a link left);
    // besides them at most the program's empty placeholder, or the driver's hidden copy of it.
    const QStringList files = TempFolder::census(on.caseBacking(), m_before);
    int originals = 0;
    for (int i = 1; i <= 3; ++i) {
        const QString tail = QFile::decodeName('=' + Three.at(oldName(i)) + " (" + oldName(i) + ')');
        const bool atOld = files.contains(QFile::decodeName(oldName(i)) + tail);
        const bool atNew = files.contains(QFile::decodeName(newName(i)) + tail);
        QVERIFY2(atOld || atNew, qPrintable(files.join(u", ")));
        originals += int(atOld) + int(atNew);
    }
    for (const QString &file : files) {
        if (!file.endsWith(u" (new)"))
            continue;
        QVERIFY2(file.startsWith(u"UNTITLED000") || file.startsWith(u".fuse_hidden"), qPrintable(file));
        QVERIFY2(file.contains(u"= (new)"), qPrintable(file)); // empty
        ++originals;
    }
    QCOMPARE(originals, files.size());
}

QTEST_GUILESS_MAIN(TestLyingVolume)
#include "tst_lyingvolume.moc"
