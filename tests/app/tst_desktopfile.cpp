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

class TestDesktopFile : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void initTestCase();
    void validates();
    void entryStartsTheInstalledProgram();
    void iconInTheTheme_data();
    void iconInTheTheme();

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
    // "Open with Tallyo" on a folder.
    const QStringList types = m_entry.value(QStringLiteral("MimeType")).split(QLatin1Char(';'));
    QVERIFY(types.contains(QStringLiteral("inode/directory")));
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

QTEST_GUILESS_MAIN(TestDesktopFile)
#include "tst_desktopfile.moc"
