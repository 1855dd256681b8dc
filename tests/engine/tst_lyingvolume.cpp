// The rename run on a volume that lies, as shares and dying drivers do: a call carried out and
// then reported as failed, links and the no-replace flag refused, a folder's sync that fails, a
// daemon that dies in the middle of a run. Whatever the volume does, every file is there once
// afterwards, under its old or its new name, with its own content.
#include "lyingvolume.h"
#include "renamerun.h"
#include "tempfolder.h"
#include "warnings.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>

using Files = std::map<QByteArray, QByteArray>;

namespace {

// The three files of every case, renamed in this order to UNTITLED0001.TXT and so on.
const Files Three{{"f1.TXT", "one"}, {"f2.TXT", "two"}, {"f3.TXT", "three"}};

// "name=content" lines as the volume's control files.
using Controls = QStringList;

// What a case's run leaves: Three with the first `renamed` files under their new names, and the
// second file under its new name where moved is true; an empty second new name where left.
Files after(int renamed, bool moved = false, bool emptyLeft = false)
{
    Files files = Three;
    for (int i = 1; i <= renamed + (moved ? 1 : 0); ++i) {
        const QByteArray old = "f" + QByteArray::number(i) + ".TXT";
        files["UNTITLED000" + QByteArray::number(i) + ".TXT"] = files[old];
        files.erase(old);
    }
    if (emptyLeft)
        files["UNTITLED0002.TXT"] = "";
    return files;
}

} // namespace

#ifndef TALLYO_LYINGFS
#define TALLYO_LYINGFS ""
#endif

class TestLyingVolume : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_skip = m_volume.mount(TALLYO_LYINGFS); }
    void cleanupTestCase() { m_volume.unmount(); }
    void init();
    void run_data();
    void run();
    void daemonDiesMidRun(); // last: the volume is gone after it

private:
    // Sets the volume's controls, makes the three files in a fresh folder of it, and runs there.
    RenameOutcome runOn(const Controls &controls);

    LyingVolume m_volume;
    QString m_skip;
};

void TestLyingVolume::init()
{
    failOnUnexpectedWarnings();
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
}

RenameOutcome TestLyingVolume::runOn(const Controls &controls)
{
    const QByteArray folder = m_volume.makeCase(Three);
    m_volume.setControls(controls);
    platform::Names names;
    for (const auto &[file, content] : Three)
        names.append(file);
    return runRenames({{QStringLiteral("UNTITLED"), QStringLiteral("0001"), QStringLiteral("1"), QStringLiteral("*")},
                       heldFolder(folder),
                       names,
                       {}});
}

void TestLyingVolume::run_data()
{
    QTest::addColumn<Controls>("controls");
    QTest::addColumn<int>("number"); // of the run's failure, 0 for none
    QTest::addColumn<Files>("files");

    const QString linkPath = QStringLiteral("no-noreplace=");
    const QString placeholderPath = QStringLiteral("no-links=");
    const int unproven = 75; // the box shows the number, the reason and the file
    QTest::newRow("no-replace: rename carried out, reported EIO")
        << Controls{QStringLiteral("lie-rename=5 f2.TXT")} << unproven << after(1, true);
    QTest::newRow("no-replace: rename carried out, reported EEXIST")
        << Controls{QStringLiteral("lie-rename=17 f2.TXT")} << unproven << after(1, true);
    QTest::newRow("no-replace: rename not carried out, EIO")
        << Controls{QStringLiteral("fail-rename=5 f2.TXT")} << 57 << after(1);

    QTest::newRow("link-unlink: link carried out, reported EIO")
        << Controls{linkPath, QStringLiteral("lie-link=5 f2.TXT")} << 57 << after(1);
    QTest::newRow("link-unlink: link carried out, reported EEXIST")
        << Controls{linkPath, QStringLiteral("lie-link=17 f2.TXT")} << 58 << after(1);
    QTest::newRow("link-unlink: link not carried out, EIO")
        << Controls{linkPath, QStringLiteral("fail-link=5 f2.TXT")} << 57 << after(1);
    QTest::newRow("link-unlink: unlink carried out, reported EIO")
        << Controls{linkPath, QStringLiteral("lie-unlink=5 f2.TXT")} << unproven << after(1, true);
    QTest::newRow("link-unlink: unlink carried out, reported ENOENT")
        << Controls{linkPath, QStringLiteral("lie-unlink=2 f2.TXT")} << unproven << after(1, true);
    QTest::newRow("link-unlink: unlink not carried out, EIO")
        << Controls{linkPath, QStringLiteral("fail-unlink=5 f2.TXT")} << 57 << after(1);

    QTest::newRow("placeholder: rename carried out, reported EIO")
        << Controls{linkPath, placeholderPath, QStringLiteral("lie-rename=5 f2.TXT")} << unproven << after(1, true);
    QTest::newRow("placeholder: rename carried out, reported ENOENT")
        << Controls{linkPath, placeholderPath, QStringLiteral("lie-rename=2 f2.TXT")} << unproven << after(1, true);
    QTest::newRow("placeholder: rename not carried out, EIO")
        << Controls{linkPath, placeholderPath, QStringLiteral("fail-rename=5 f2.TXT")} << 57 << after(1);
    QTest::newRow("placeholder: rename refused, EACCES")
        << Controls{linkPath, placeholderPath, QStringLiteral("fail-rename=13 f2.TXT")} << 70 << after(1);
    QTest::newRow("placeholder: create carried out, reported EIO")
        << Controls{linkPath, placeholderPath, QStringLiteral("lie-create=5 UNTITLED0002.TXT")} << unproven
        << after(1, false, true);

    for (const auto &[path, controls] : {std::pair{"no-replace", Controls{}},
                                         {"link-unlink", Controls{linkPath}},
                                         {"placeholder", Controls{linkPath, placeholderPath}}}) {
        QTest::addRow("%s: sync fails, EIO", path)
            << (controls + Controls{QStringLiteral("fail-fsyncdir=5")}) << 57 << after(3);
        QTest::addRow("%s: sync impossible, EINVAL", path)
            << (controls + Controls{QStringLiteral("fail-fsyncdir=22")}) << 0 << after(3);
        QTest::addRow("%s: clean run", path) << controls << 0 << after(3);
    }
}

void TestLyingVolume::run()
{
    QFETCH(Controls, controls);
    QFETCH(int, number);
    QFETCH(Files, files);

    const RenameOutcome outcome = runOn(controls);
    QCOMPARE(outcome.error.number, number);
    QCOMPARE(outcome.complete(), number == 0);
    if (number != 0 && number != 57) {
        // Where a rename failed, the box names its file; only the sync has none.
        QCOMPARE(outcome.error.name, QByteArray("f2.TXT"));
    }
    if (number == 75)
        QVERIFY2(outcome.error.description.contains(u"UNTITLED0002.TXT"), qPrintable(outcome.error.description));
    QCOMPARE(TempFolder::filesIn(m_volume.caseBacking()), files);
}

void TestLyingVolume::daemonDiesMidRun()
{
    const RenameOutcome outcome = runOn({QStringLiteral("die-rename=f2.TXT")});
    QCOMPARE(outcome.error.number, 68); // "That device appears unavailable."
    QVERIFY2(outcome.error.osError == ECONNABORTED || outcome.error.osError == ENOTCONN,
             qPrintable(outcome.error.description));
    QCOMPARE(outcome.failedIndex, 1);
    QCOMPARE(TempFolder::filesIn(m_volume.caseBacking()), after(1));
}

QTEST_GUILESS_MAIN(TestLyingVolume)
#include "tst_lyingvolume.moc"
