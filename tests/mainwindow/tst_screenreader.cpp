// What a screen reader meets: the program itself, on a virtual screen with its own accessibility
// bus, walked and pressed by a real AT-SPI client (tools/screenreader-walk).
#include "tempfolder.h"
#include "warnings.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

class TestScreenReader : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void walkAndPress();
};

void TestScreenReader::walkAndPress()
{
    const QString program = QStringLiteral(QT_TESTCASE_BUILDDIR "/../src/app/tallyo");
    const QString walker = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../tools/screenreader-walk");
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
    if (!QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
        QSKIP("no /usr/bin/python3 for the AT-SPI client (tools/install-deps installs python3-pyatspi)");
    TempFolder folder;
    folder.makeFiles({"a.txt", "b.txt", "c.txt"});

    QProcess walk;
    walk.setProcessChannelMode(QProcess::MergedChannels);
    walk.start(QStringLiteral("/usr/bin/python3"), {walker, program, folder.pathText()});
    QVERIFY(walk.waitForStarted());
    QVERIFY2(walk.waitForFinished(180000), "the walk did not end");
    const QByteArray report = walk.readAll();
    if (walk.exitCode() == 77)
        QSKIP(report.trimmed().constData());
    QVERIFY2(walk.exitStatus() == QProcess::NormalExit && walk.exitCode() == 0, report.constData());
    // Every file is where it was: the walk renames nothing.
    QCOMPARE(folder.entryTexts(), (QStringList{"a.txt", "b.txt", "c.txt"}));
}

QTEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
