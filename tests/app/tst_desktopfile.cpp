// The desktop integration as installed: a valid launcher entry whose program and icon are there.
#include "warnings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

class TestDesktopFile : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void initTestCase();
    void validates();
    void entryStartsTheInstalledProgram();
    void neverOpensFolders_data();
    void neverOpensFolders();
    void offeredInAFoldersMenu_data();
    void offeredInAFoldersMenu();
    void pcmanfmOffersItOnAFolder();
    void iconInTheTheme_data();
    void iconInTheTheme();
    void scalableIconInTheTheme();
    void manualPageNamesEveryKey();

private:
    static QHash<QString, QString> desktopEntry(const QString &path);
    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }

    QTemporaryDir m_prefix;
    QHash<QString, QString> m_entry;
};

// The keys of the [Desktop Entry] group; enough for the plain values this file uses.
QHash<QString, QString> TestDesktopFile::desktopEntry(const QString &path)
{
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QLatin1String("[Desktop Entry]");
        else if (inEntry && line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#')))
            keys.insert(line.section(QLatin1Char('='), 0, 0).trimmed(), line.section(QLatin1Char('='), 1).trimmed());
    }
    return keys;
}

void TestDesktopFile::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    // What `cmake --install` (and so the package) puts on the system, from this very build.
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(TALLYO_CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(TALLYO_BINARY_DIR),
                                                         QStringLiteral("--prefix"), m_prefix.path()});
    QVERIFY2(install.waitForFinished(5 * 60 * 1000), "cmake --install did not finish");
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0, install.readAll().constData());
    m_entry = desktopEntry(installed(QStringLiteral("share/applications/tallyo.desktop")));
    QVERIFY(!m_entry.isEmpty());
}

void TestDesktopFile::validates()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, {QStringLiteral(TALLYO_DESKTOP_FILE)});
    QVERIFY(validate.waitForFinished(60 * 1000));
    const QByteArray output = validate.readAll();
    QVERIFY2(validate.exitCode() == 0, output.constData());
    // Warnings and hints leave the exit code at 0 but are faults all the same.
    QVERIFY2(output.trimmed().isEmpty(), output.constData());
}

void TestDesktopFile::entryStartsTheInstalledProgram()
{
    QCOMPARE(m_entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(m_entry.value(QStringLiteral("Name")), QStringLiteral("Tallyo"));
    QCOMPARE(m_entry.value(QStringLiteral("Terminal")), QStringLiteral("false"));
    // Exec is looked up on PATH, so it must be a bare name of what went into bin/; a file manager
    // hands it the one folder it was asked to open (%f: a single local path).
    const QStringList exec = m_entry.value(QStringLiteral("Exec")).split(QLatin1Char(' '));
    QCOMPARE(exec.size(), 2);
    QVERIFY2(!exec.constFirst().contains(QLatin1Char('/')), qPrintable(exec.constFirst()));
    QCOMPARE(exec.constLast(), QStringLiteral("%f"));
    const QFileInfo program(installed(QStringLiteral("bin/") + exec.constFirst()));
    QVERIFY2(program.isFile() && program.isExecutable(), qPrintable(program.filePath()));
    const QStringList categories = m_entry.value(QStringLiteral("Categories")).split(QLatin1Char(';'));
    QVERIFY(categories.contains(QStringLiteral("Utility")));
    // Listed among the programs a folder can be opened with ("Open with other application").
    QVERIFY(!m_entry.contains(QStringLiteral("NoDisplay")) && !m_entry.contains(QStringLiteral("Hidden")));
}

void TestDesktopFile::neverOpensFolders_data()
{
    QTest::addColumn<QString>("fileManager"); // the desktop file id of a file manager beside; none alone
    QTest::newRow("alone") << QString();
    // The lookups take the first entry that names the type, in the order of the ids.
    QTest::newRow("beside a file manager listed before it") << QStringLiteral("aaa-files.desktop");
    QTest::newRow("beside a file manager listed after it") << QStringLiteral("zzz-files.desktop");
}

void TestDesktopFile::neverOpensFolders()
{
    QFETCH(QString, fileManager);
    for (const char *program : {"xdg-mime", "update-desktop-database", "gio"}) {
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (packages xdg-utils, desktop-file-utils, "
                                            "libglib2.0-bin)")
                                 .arg(QLatin1String(program))));
    }
    // A clean system: nobody's choices, only the installed entries, the file manager's as a
    // distribution installs it.
    QTemporaryDir clean;
    QVERIFY(clean.isValid());
    const QDir root(clean.path());
    for (const char *folder : {"home", "config", "etc", "data", "system/applications"})
        QVERIFY(root.mkpath(QLatin1String(folder)));
    if (!fileManager.isEmpty()) {
        // Its program must be there, or the lookups pass over it.
        QFile entry(root.filePath(QStringLiteral("system/applications/") + fileManager));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Files\nExec=true %U\nMimeType=inode/directory;\n");
    }
    const QStringList dataDirs = {m_prefix.filePath(QStringLiteral("share")), root.filePath(QStringLiteral("system"))};

    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), root.filePath(QStringLiteral("etc")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), dataDirs.join(QLatin1Char(':')));
    const auto run = [&](const QString &program, const QStringList &arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        if (!process.waitForFinished(60 * 1000) || process.exitStatus() != QProcess::NormalExit)
            return QStringLiteral("(%1 did not finish)").arg(program);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    // What a package's trigger does after the install.
    for (const QString &dir : dataDirs)
        run(QStringLiteral("update-desktop-database"), {dir + QStringLiteral("/applications")});
    QVERIFY(QFile::exists(dataDirs.constFirst() + QStringLiteral("/applications/mimeinfo.cache")));

    // xdg-mime as scripts and desktops without their own lookup ask, gio as GTK file managers do.
    QCOMPARE(run(QStringLiteral("xdg-mime"),
                 {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("inode/directory")}),
             fileManager);
    const QString gio = run(QStringLiteral("gio"), {QStringLiteral("mime"), QStringLiteral("inode/directory")});
    QVERIFY2(!gio.contains(QLatin1String("tallyo")), qPrintable(gio));
    if (!fileManager.isEmpty())
        QVERIFY2(gio.section(QLatin1Char('\n'), 0, 0).endsWith(QStringLiteral(": ") + fileManager), qPrintable(gio));
}

void TestDesktopFile::offeredInAFoldersMenu_data()
{
    QTest::addColumn<QString>("file");      // as installed
    QTest::addColumn<QString>("group");     // the group that says how to run it
    QTest::addColumn<QStringList>("lines"); // each a line of that group
    // Each file manager's own format, for a folder alone: Dolphin's service menu, the
    // FileManager-Actions entry that PCManFM reads, Nemo's action. Each starts the installed
    // program in that one folder.
    QTest::newRow("Dolphin's menu") << "share/kio/servicemenus/tallyo.desktop"
                                    << "Desktop Entry"
                                    << QStringList{"Type=Service", "MimeType=inode/directory;", "Actions=tallyo;"};
    QTest::newRow("Dolphin's action") << "share/kio/servicemenus/tallyo.desktop"
                                      << "Desktop Action tallyo" << QStringList{"Exec=tallyo %f"};
    QTest::newRow("FileManager-Actions entry") << "share/file-manager/actions/tallyo.desktop"
                                               << "Desktop Entry" << QStringList{"Type=Action", "Profiles=folder;"};
    QTest::newRow("FileManager-Actions profile")
        << "share/file-manager/actions/tallyo.desktop"
        << "X-Action-Profile folder" << QStringList{"MimeTypes=inode/directory;", "SelectionCount=1", "Exec=tallyo %f"};
    QTest::newRow("Nemo") << "share/nemo/actions/tallyo.nemo_action"
                          << "Nemo Action" << QStringList{"Selection=s", "Extensions=dir;", "Exec=tallyo %F"};
}

void TestDesktopFile::offeredInAFoldersMenu()
{
    QFETCH(QString, file);
    QFETCH(QString, group);
    QFETCH(QStringList, lines);
    QFile entry(installed(file));
    QVERIFY2(entry.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(entry.fileName()));
    const QString text = QString::fromUtf8(entry.readAll());
    const QString body =
        text.section(QLatin1Char('[') + group + QStringLiteral("]\n"), 1).section(QLatin1Char('['), 0, 0);
    QVERIFY2(!body.isEmpty(), qPrintable(group));
    const QStringList found = body.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        QVERIFY2(found.contains(line), qPrintable(line));
    QVERIFY(text.contains(QStringLiteral("\nName=Rename Files in Sequence with Tallyo\n")));
}

void TestDesktopFile::pcmanfmOffersItOnAFolder()
{
    // A real file manager's folder menu, read and chosen through AT-SPI.
    if (!QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
        QSKIP("no /usr/bin/python3 for the AT-SPI client (tools/install-deps installs python3-pyatspi)");
    QProcess walk;
    walk.setProcessChannelMode(QProcess::MergedChannels);
    walk.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(TALLYO_SOURCE_DIR "/tests/app/pcmanfm-folder-menu"), m_prefix.path()});
    QVERIFY(walk.waitForStarted());
    QVERIFY2(walk.waitForFinished(5 * 60 * 1000), "the walk did not end");
    const QByteArray report = walk.readAll();
    if (walk.exitStatus() == QProcess::NormalExit && walk.exitCode() == 77)
        QSKIP(report.trimmed().split('\n').constLast().constData());
    QVERIFY2(walk.exitStatus() == QProcess::NormalExit && walk.exitCode() == 0, report.constData());
}

void TestDesktopFile::iconInTheTheme_data()
{
    QTest::addColumn<int>("size");
    // The sizes menus, docks and file managers ask the hicolor theme for.
    QTest::newRow("menu 16") << 16;
    QTest::newRow("panel 32") << 32;
    QTest::newRow("launcher 48") << 48;
    QTest::newRow("large 256") << 256;
}

void TestDesktopFile::iconInTheTheme()
{
    QFETCH(int, size);
    // Icon is a theme name, not a path, so the theme lookup finds it at every size.
    const QString name = m_entry.value(QStringLiteral("Icon"));
    QVERIFY(!name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.endsWith(QLatin1String(".png")));
    const QString path = installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(name));
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), QSize(size, size));
    // A pencil on a transparent ground: the corners clear, the middle of the diagonal drawn.
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
}

void TestDesktopFile::scalableIconInTheTheme()
{
    // For the sizes between and beyond the pictures: a square SVG of the same pencil, its pieces
    // outlined and filled.
    QFile file(installed(
        QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(m_entry.value(QStringLiteral("Icon")))));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QXmlStreamReader svg(&file);
    QVERIFY(svg.readNextStartElement());
    QCOMPARE(svg.name().toString(), QStringLiteral("svg"));
    QCOMPARE(svg.namespaceUri().toString(), QStringLiteral("http://www.w3.org/2000/svg"));
    QCOMPARE(svg.attributes().value(QLatin1String("viewBox")).toString(), QStringLiteral("0 0 32 32"));
    int filled = 0;
    while (!svg.atEnd()) {
        if (svg.readNext() == QXmlStreamReader::StartElement && svg.name() == QLatin1String("polygon") &&
            svg.attributes().value(QLatin1String("fill")).startsWith(QLatin1Char('#')))
            ++filled;
    }
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    QVERIFY(filled >= 4);
}

void TestDesktopFile::manualPageNamesEveryKey()
{
    // Every key of the README's table of keys is in the manual page's KEYS.
    QFile readme(QStringLiteral(TALLYO_SOURCE_DIR "/README.md"));
    QFile manual(QStringLiteral(TALLYO_SOURCE_DIR "/data/tallyo.1"));
    QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text) && manual.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString table = QString::fromUtf8(readme.readAll())
                              .section(QStringLiteral("\n## Keys\n"), 1)
                              .section(QStringLiteral("\n## "), 0, 0);
    const QString keys = QString::fromUtf8(manual.readAll())
                             .section(QStringLiteral("\n.SH KEYS\n"), 1)
                             .section(QStringLiteral("\n.SH "), 0, 0);
    QVERIFY(!keys.isEmpty());
    QStringList listed;
    for (const QString &row : table.split(QLatin1Char('\n'))) {
        const QStringList cells = row.split(QLatin1Char('|'));
        if (cells.size() < 4 || cells.at(1).trimmed() == QLatin1String("Key") ||
            cells.at(1).contains(QLatin1String("---")))
            continue;
        for (const QString &key : cells.at(1).split(QLatin1Char(',')))
            listed.append(key.trimmed());
    }
    QVERIFY(listed.size() > 10);
    QStringList missing;
    for (const QString &key : listed) {
        if (!keys.contains(key))
            missing.append(key);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(TestDesktopFile)
#include "tst_desktopfile.moc"
