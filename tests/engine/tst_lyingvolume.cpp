// The rename run on a volume that lies, as shares and dying drivers do: a call carried out and
// then reported as failed, links and the no-replace flag refused, a folder's sync that fails, a
// daemon that dies in the middle of a run. Whatever the volume does, every file is there once
// afterwards, under its old or its new name, with its own content.
#include "fusemount.h"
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

class TestLyingVolume : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_volume.stop(); }
    void init();
    void run_data();
    void run();
    void daemonDiesMidRun(); // last: the volume is gone after it

private:
    // Writes the control files, makes the three files in a fresh folder of the volume, runs.
    RenameOutcome runOn(const Controls &controls);

    TempFolder m_work;
    QByteArray m_backing, m_mount, m_control, m_case;
    FuseMount m_volume;
    QString m_skip;
};

void TestLyingVolume::initTestCase()
{
#ifndef TALLYO_LYINGFS
    m_skip = fuseUnusable(false);
#else
    if (!(m_skip = fuseUnusable(true)).isEmpty())
        return;
    m_backing = m_work.makeFolder("backing");
    m_mount = m_work.makeFolder("volume");
    m_control = m_work.makeFolder("control");
    m_skip = m_volume.start(QStringLiteral(TALLYO_LYINGFS),
                            {QFile::decodeName(m_backing), QFile::decodeName(m_mount), QFile::decodeName(m_control)},
                            m_mount);
#endif
}

void TestLyingVolume::init()
{
    failOnUnexpectedWarnings();
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    QDir control(QFile::decodeName(m_control));
    for (const QString &name : control.entryList(QDir::Files))
        control.remove(name);
}

RenameOutcome TestLyingVolume::runOn(const Controls &controls)
{
    static int serial = 0;
    const QByteArray name = "case" + QByteArray::number(++serial);
    m_case = m_backing + '/' + name;
    const QByteArray folder = m_mount + '/' + name;
    QDir().mkpath(QFile::decodeName(folder));
    platform::Names names;
    for (const auto &[file, content] : Three) {
        QFile made(QFile::decodeName(folder + '/' + file));
        if (!made.open(QIODevice::WriteOnly) || made.write(content) != content.size())
            qFatal("cannot make %s on the volume", file.constData());
        names.append(file);
    }
    for (const QString &line : controls) {
        QFile control(QFile::decodeName(m_control) + u'/' + line.section(u'=', 0, 0));
        if (!control.open(QIODevice::WriteOnly))
            qFatal("cannot write the control file %s", qPrintable(line));
        control.write(line.section(u'=', 1).toUtf8());
    }
    return runRenames(folder, names,
                      {QStringLiteral("UNTITLED"), QStringLiteral("0001"), QStringLiteral("1"), QStringLiteral("*")});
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
    QTest::newRow("no-replace: rename not carried out, EIO") << Controls{QStringLiteral("fail-rename=5 f2.TXT")} << 57 << after(1);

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
        QTest::addRow("%s: sync fails, EIO", path) << (controls + Controls{QStringLiteral("fail-fsyncdir=5")}) << 57 << after(3);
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
    QCOMPARE(TempFolder::filesIn(m_case), files);
}

void TestLyingVolume::daemonDiesMidRun()
{
    const RenameOutcome outcome = runOn({QStringLiteral("die-rename=f2.TXT")});
    QCOMPARE(outcome.error.number, 68); // "That device appears unavailable."
    QVERIFY2(outcome.error.osError == ECONNABORTED || outcome.error.osError == ENOTCONN,
             qPrintable(outcome.error.description));
    QCOMPARE(outcome.failedIndex, 1);
    QCOMPARE(TempFolder::filesIn(m_case), after(1));
}

QTEST_GUILESS_MAIN(TestLyingVolume)
#include "tst_lyingvolume.moc"
