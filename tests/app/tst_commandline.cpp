// The command line, through the program itself: options answered without a display, the folder
// to start in, Qt's own options refused, and the one line said when there is no display.
#include "tempfolder.h"
#include "warnings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void initTestCase();
    void answersWithoutWindow_data();
    void answersWithoutWindow();
    void startsInFolder_data();
    void startsInFolder();
    void removedStartFolderIsRefused_data();
    void removedStartFolderIsRefused();
    void refusedWriteIsReported_data();
    void refusedWriteIsReported();

private:
    QStringList withFolder(const QStringList &arguments) const;
    static QProcessEnvironment withoutDisplay();

    TempFolder m_folder;
};

void TestCommandLine::initTestCase()
{
    m_folder.makeFiles({"file"});
    for (const char *name : {"a", "b", "-reverse"})
        m_folder.makeFolder(name);
    QVERIFY(QFile::link(m_folder.pathText() + QStringLiteral("/b"), m_folder.pathText() + QStringLiteral("/link")));
}

QStringList TestCommandLine::withFolder(const QStringList &arguments) const
{
    QStringList expanded;
    for (const QString &argument : arguments)
        expanded.append(QString(argument).replace(QLatin1String("{tmp}"), m_folder.pathText()));
    return expanded;
}

// No X, no Wayland, no platform chosen: whatever opens a window fails.
QProcessEnvironment TestCommandLine::withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

void TestCommandLine::answersWithoutWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display"); // the DISPLAY the program finds; null: none at all
    QTest::addColumn<int>("exitCode");
    // Whole standard output and error; [^\n]* stays within one line.
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // As GNU programs end theirs: where bugs go, the home page; the copyright, the licence and that
    // there is no warranty.
    const QString usage = QStringLiteral("Usage: tallyo \\[OPTION\\] \\[FOLDER\\]\n.*  -v, --version[^\n]*\n\n") +
                          QRegularExpression::escape(QStringLiteral("Report bugs to: <" TALLYO_BUG_REPORTS ">\n"
                                                                    "Tallyo home page: <" TALLYO_HOMEPAGE ">\n"));
    const QString version =
        QRegularExpression::escape(QStringLiteral("tallyo " TALLYO_VERSION "\n"
                                                  "Copyright (C) " TALLYO_COPYRIGHT "\n"
                                                  "License MIT: <https://spdx.org/licenses/MIT.html>\n"
                                                  "This is free software: you are free to change and redistribute it.\n"
                                                  "There is NO WARRANTY, to the extent permitted by law.\n"));
    const QString none;

    QTest::newRow("--help") << QStringList{"--help"} << none << 0 << usage << "";
    QTest::newRow("-h") << QStringList{"-h"} << none << 0 << usage << "";
    QTest::newRow("help before a folder that is not there")
        << QStringList{"--help", "{tmp}/gone"} << none << 0 << usage << "";
    QTest::newRow("--version") << QStringList{"--version"} << none << 0 << version << "";
    QTest::newRow("-v") << QStringList{"-v"} << none << 0 << version << "";

    // getopt_long's conventions: unambiguous abbreviations, grouped short options, the first decides.
    QTest::newRow("--vers") << QStringList{"--vers"} << none << 0 << version << "";
    QTest::newRow("--h") << QStringList{"--h"} << none << 0 << usage << "";
    QTest::newRow("-hv") << QStringList{"-hv"} << none << 0 << usage << "";
    QTest::newRow("-vh") << QStringList{"-vh"} << none << 0 << version << "";
    QTest::newRow("help after a folder") << QStringList{"{tmp}", "--help"} << none << 0 << usage << "";

    // A misuse is said in one line, with the way to the help rather than the whole usage.
    const auto misuse = [](const QString &problem) {
        return QStringLiteral("tallyo: ") + problem + QStringLiteral("\nTry 'tallyo --help' for more information.\n");
    };
    QTest::newRow("unknown long") << QStringList{"--bogus"} << none << 2 << ""
                                  << misuse(QStringLiteral("unrecognized option '--bogus'"));
    QTest::newRow("unknown short") << QStringList{"-x"} << none << 2 << ""
                                   << misuse(QStringLiteral("invalid option -- 'x'"));
    QTest::newRow("unknown in a group") << QStringList{"-xh"} << none << 2 << ""
                                        << misuse(QStringLiteral("invalid option -- 'x'"));
    QTest::newRow("unknown after a folder") << QStringList{"{tmp}", "--bogus"} << none << 2 << ""
                                            << misuse(QStringLiteral("unrecognized option '--bogus'"));
    QTest::newRow("an argument to --help") << QStringList{"--he=1"} << none << 2 << ""
                                           << misuse(QStringLiteral("option '--help' doesn't allow an argument"));
    // Qt's own options are unknown ones here: they never reach Qt.
    QTest::newRow("Qt's -reverse") << QStringList{"-reverse"} << none << 2 << ""
                                   << misuse(QStringLiteral("invalid option -- 'r'"));
    QTest::newRow("Qt's -style") << QStringList{"-style", "windows"} << none << 2 << ""
                                 << misuse(QStringLiteral("invalid option -- 's'"));
    // Were -platform offscreen taken by Qt, the program would start and never end here.
    QTest::newRow("Qt's -platform") << QStringList{"-platform", "offscreen"} << none << 2 << ""
                                    << misuse(QStringLiteral("invalid option -- 'p'"));
    QTest::newRow("two folders") << QStringList{"{tmp}", "{tmp}"} << none << 2 << ""
                                 << misuse(QStringLiteral("2 folders given, one at most"));

    // Refused before the display is looked for: the message is the folder's, not the display's.
    QTest::newRow("folder not there") << QStringList{"{tmp}/gone"} << none << 1 << ""
                                      << "tallyo: cannot open the folder '[^\n]*/gone': No such file or directory\n";
    QTest::newRow("a file for a folder") << QStringList{"{tmp}/file"} << none << 1 << ""
                                         << "tallyo: cannot open the folder '[^\n]*/file': Not a directory\n";
    QTest::newRow("empty folder name") << QStringList{""} << none << 1 << ""
                                       << "tallyo: cannot open the folder '': No such file or directory\n";
    // The name as the lists show it: an escape sequence in it never reaches the terminal.
    QTest::newRow("control characters in the folder name")
        << QStringList{"{tmp}/a\x1b]0;title\x07\x1b[2J\nb\x7f"} << none << 1 << ""
        << "tallyo: cannot open the folder '[^\n]*/a\uFFFD\\]0;title\uFFFD\uFFFD\\[2J\uFFFDb\uFFFD': No such file or "
           "directory\n";

    // One line, and exit code 1 rather than Qt's abort.
    const QString noDisplay = QStringLiteral("tallyo: no display to open \\(DISPLAY is not set\\)\n");
    QTest::newRow("no display") << QStringList{} << none << 1 << "" << noDisplay;
    QTest::newRow("empty DISPLAY") << QStringList{} << "" << 1 << "" << noDisplay;
    QTest::newRow("no display, with a folder") << QStringList{"{tmp}"} << none << 1 << "" << noDisplay;
    QTest::newRow("display that is not there")
        << QStringList{} << "/nonexistent/tallyo-test:0" << 1 << ""
        << "tallyo: cannot open the display: [^\n]*/nonexistent/tallyo-test:0[^\n]*\n";
}

void TestCommandLine::answersWithoutWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QProcessEnvironment environment = withoutDisplay();
    if (!display.isNull())
        environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(m_folder.pathText());
    program.start(QStringLiteral(TALLYO_PROGRAM), withFolder(arguments));
    QVERIFY2(program.waitForFinished(60 * 1000), "still running: the program went on to start");
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    const QString error = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == exitCode, qPrintable(error));
    const auto whole = [](const QString &pattern) {
        return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                  QRegularExpression::DotMatchesEverythingOption);
    };
    QVERIFY2(whole(out).match(output).hasMatch(), qPrintable(output));
    QVERIFY2(whole(err).match(error).hasMatch(), qPrintable(error));
}

void TestCommandLine::startsInFolder_data()
{
    QTest::addColumn<QString>("startedIn"); // below the temporary folder
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // the folder it works in, below the temporary folder

    QTest::newRow("no argument: where it was started") << "a" << QStringList{} << "a";
    QTest::newRow("a folder") << "a" << QStringList{"{tmp}/b"} << "b";
    QTest::newRow("a relative folder") << "a" << QStringList{"../b"} << "b";
    QTest::newRow("a folder through a link") << "a" << QStringList{"{tmp}/link"} << "b";
    QTest::newRow("-- before a folder named like an option") << "" << QStringList{"--", "-reverse"} << "-reverse";
    QTest::newRow("-- alone") << "a" << QStringList{"--"} << "a";
}

void TestCommandLine::startsInFolder()
{
    QFETCH(QString, startedIn);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    QProcessEnvironment environment = withoutDisplay();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QDir(m_folder.pathText()).filePath(startedIn));
    program.start(QStringLiteral(TALLYO_PROGRAM), withFolder(arguments));
    QVERIFY(program.waitForStarted());

    // Up and running: the display's plugin is loaded, and the program has not ended by itself.
    const QString proc = QStringLiteral("/proc/%1/").arg(program.processId());
    const auto platformLoaded = [&] {
        QFile maps(proc + QStringLiteral("maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libqoffscreen");
    };
    QTRY_VERIFY_WITH_TIMEOUT(platformLoaded() || program.state() == QProcess::NotRunning, 60 * 1000);
    QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());
    // The folder it works in is where it starts: the one Dir1 opens.
    const QString workingFolder = QFileInfo(proc + QStringLiteral("cwd")).canonicalFilePath();
    program.kill();
    program.waitForFinished();
    QCOMPARE(workingFolder, QDir(m_folder.pathText() + QLatin1Char('/') + expected).canonicalPath());
}

void TestCommandLine::removedStartFolderIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no folder given") << QStringList{};
    QTest::newRow("the current folder given") << QStringList{"."};
}

void TestCommandLine::removedStartFolderIsRefused()
{
    QFETCH(QStringList, arguments);
    // Started by a shell whose folder has been removed: it has no path, and no other folder (the
    // root, say) may stand in for it. Refused before the display is looked for.
    const QString gone = m_folder.pathText() + QStringLiteral("/removed");
    QVERIFY(QDir().mkdir(gone));
    QProcess program;
    program.setProcessEnvironment(withoutDisplay());
    program.start(QStringLiteral("/bin/sh"),
                  QStringList{"-c", "cd \"$1\" && rmdir \"$1\" && shift && exec \"$0\" \"$@\"",
                              QStringLiteral(TALLYO_PROGRAM), gone} +
                      arguments);
    QVERIFY2(program.waitForFinished(60 * 1000), "still running: the program went on to start");
    QVERIFY(!QFileInfo::exists(gone));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.readAllStandardError(),
             QByteArray("tallyo: cannot open the folder '.': No such file or directory\n"));
    QCOMPARE(program.exitCode(), 1);
}

void TestCommandLine::refusedWriteIsReported_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("--help") << "--help";
    QTest::newRow("--version") << "--version";
}

void TestCommandLine::refusedWriteIsReported()
{
    QFETCH(QString, option);
    // A full device takes nothing: the answer is lost, and the program says so.
    QProcess program;
    program.setProcessEnvironment(withoutDisplay());
    program.setStandardOutputFile(QStringLiteral("/dev/full"));
    program.start(QStringLiteral(TALLYO_PROGRAM), {option});
    QVERIFY(program.waitForFinished(60 * 1000));
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardError(), QByteArray("tallyo: write error: No space left on device\n"));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
