// The Debian package as a release build makes it: lintian and appstreamcli find nothing in it, the
// program is hardened, and its dependencies are the same whether or not dpkg-shlibdeps is there.
#include "warnings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <sys/stat.h>

class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void initTestCase();
    void lintianFindsNothing();
    void metadataValidates();
    void programHasStackProtector();
    void dependsWithoutShlibdeps();
    void newestEntriesNameThisVersion();

private:
    // Runs a program to its end; false (with what it said in output) when it failed or hung.
    static bool run(const QString &program, const QStringList &arguments, QByteArray &output, int minutes = 2);
    // The .deb that cpack made in a folder.
    static QString packageIn(const QString &folder);
    // "a (>= 1), b" as {a: ">= 1", b: ""}.
    static std::map<QString, QString> dependsOf(const QString &package);

    QString m_tree;    // the release build the package is made from
    QString m_package; // its .deb
    QTemporaryDir m_unpacked;
};

bool TestPackage::run(const QString &program, const QStringList &arguments, QByteArray &output, int minutes)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(minutes * 60 * 1000);
    output = process.readAll();
    if (!finished) {
        process.kill();
        process.waitForFinished();
        output.prepend(program.toUtf8() + " did not finish\n");
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString TestPackage::packageIn(const QString &folder)
{
    const QStringList debs = QDir(folder).entryList({QStringLiteral("tallyo_*.deb")}, QDir::Files);
    return debs.size() == 1 ? QDir(folder).filePath(debs.constFirst()) : QString();
}

std::map<QString, QString> TestPackage::dependsOf(const QString &package)
{
    std::map<QString, QString> depends;
    QByteArray output;
    if (!run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), package, QStringLiteral("Depends")}, output))
        return depends;
    static const QRegularExpression entry(QStringLiteral("^([^ (]+)\\s*(?:\\((.*)\\))?$"));
    for (const QString &item : QString::fromUtf8(output).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = entry.match(item.trimmed());
        if (match.hasMatch())
            depends[match.captured(1)] = match.captured(2);
    }
    return depends;
}

void TestPackage::initTestCase()
{
    // tools/install-deps installs them all; a machine without one cannot check the package.
    for (const char *tool : {"lintian", "appstreamcli", "dpkg-deb", "dpkg-shlibdeps", "readelf"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(
                QStringLiteral("%1 is not installed (tools/install-deps installs it)").arg(QLatin1String(tool))));
    }
    QVERIFY(m_unpacked.isValid());
    // Built as a user with a group of their own (umask 0002, as Debian 13 gives them at login):
    // the package's folders must not become group-writable with it.
    ::umask(0002);

    // A release build of its own beside this one's, kept between runs so that a second run only
    // packages again.
    m_tree = QStringLiteral(TALLYO_BINARY_DIR "/package-check");
    // Only this test writes there: packages of an earlier run go, so that the one found is new.
    QDir tree(m_tree);
    for (const QString &deb : tree.entryList({QStringLiteral("tallyo_*.deb")}, QDir::Files))
        tree.remove(deb);
    QDir(m_tree + QStringLiteral("/without-shlibdeps")).removeRecursively();
    QByteArray output;
    QVERIFY2(run(QStringLiteral(TALLYO_CMAKE_COMMAND),
                 {QStringLiteral("-S"), QStringLiteral(TALLYO_SOURCE_DIR), QStringLiteral("-B"), m_tree,
                  QStringLiteral("-G"), QStringLiteral(TALLYO_GENERATOR),
                  QStringLiteral("-DCMAKE_CXX_COMPILER=" TALLYO_CXX_COMPILER),
                  QStringLiteral("-DCMAKE_BUILD_TYPE=Release"), QStringLiteral("-DTALLYO_TESTS=OFF")},
                 output),
             output.constData());
    QVERIFY2(run(QStringLiteral(TALLYO_CMAKE_COMMAND), {QStringLiteral("--build"), m_tree, QStringLiteral("-j8")},
                 output, 8),
             output.constData());
    QVERIFY2(run(QStringLiteral(TALLYO_CPACK_COMMAND),
                 {QStringLiteral("--config"), m_tree + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"),
                  m_tree, QStringLiteral("-G"), QStringLiteral("DEB")},
                 output),
             output.constData());
    m_package = packageIn(m_tree);
    QVERIFY2(!m_package.isEmpty(), output.constData());
    QVERIFY2(run(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), m_package, m_unpacked.path()}, output),
             output.constData());
}

void TestPackage::lintianFindsNothing()
{
    // Errors, warnings and information alike: the hardening tags (relro, bind now, PIE, fortified
    // calls) and the stripping notes are information.
    QByteArray output;
    const bool ran = run(QStringLiteral("lintian"),
                         {QStringLiteral("--no-cfg"), QStringLiteral("--display-info"), m_package}, output, 5);
    static const QRegularExpression finding(QStringLiteral("^[EWIX]: "), QRegularExpression::MultilineOption);
    QVERIFY2(ran && !finding.match(QString::fromUtf8(output)).hasMatch(), output.constData());
}

void TestPackage::metadataValidates()
{
    // As software centres find it.
    const QString metainfo = m_unpacked.filePath(QStringLiteral("usr/share/metainfo/org.example.tallyo.metainfo.xml"));
    QVERIFY(QFile::exists(metainfo));
    QByteArray output;
    const bool ran =
        run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo}, output);
    static const QRegularExpression finding(QStringLiteral("^[EWI]: "), QRegularExpression::MultilineOption);
    QVERIFY2(ran && !finding.match(QString::fromUtf8(output)).hasMatch(), output.constData());
}

void TestPackage::programHasStackProtector()
{
    // The one hardening flag that lintian does not look for.
    QByteArray output;
    QVERIFY2(
        run(QStringLiteral("readelf"),
            {QStringLiteral("--dyn-syms"), QStringLiteral("-W"), m_unpacked.filePath(QStringLiteral("usr/bin/tallyo"))},
            output),
        output.constData());
    QVERIFY(output.contains("__stack_chk_fail"));
}

void TestPackage::dependsWithoutShlibdeps()
{
    // The list the build gives for a machine without dpkg-shlibdeps names the same packages, none
    // with a lower version than the binary needs.
    const QString without = m_tree + QStringLiteral("/without-shlibdeps");
    QByteArray output;
    QVERIFY2(run(QStringLiteral(TALLYO_CPACK_COMMAND),
                 {QStringLiteral("--config"), m_tree + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"),
                  without, QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-D"),
                  QStringLiteral("CPACK_TALLYO_WITHOUT_SHLIBDEPS=ON")},
                 output),
             output.constData());
    const std::map<QString, QString> measured = dependsOf(m_package);
    const std::map<QString, QString> listed = dependsOf(packageIn(without));
    QVERIFY(measured.count(QStringLiteral("libc6")) && measured.count(QStringLiteral("fonts-liberation2")));
    QStringList measuredNames, listedNames;
    for (const auto &[name, version] : measured)
        measuredNames.append(name);
    for (const auto &[name, version] : listed)
        listedNames.append(name);
    QCOMPARE(listedNames, measuredNames);
    for (const auto &[name, version] : measured) {
        if (version.isEmpty())
            continue;
        const QString bound = version.section(QLatin1Char(' '), -1); // ">= 2.34" gives 2.34
        const QString listedBound = listed.at(name).section(QLatin1Char(' '), -1);
        QVERIFY2(
            run(QStringLiteral("dpkg"),
                {QStringLiteral("--compare-versions"), listedBound, QStringLiteral("ge"), bound}, output),
            qPrintable(name + QStringLiteral(": listed ") + listed.at(name) + QStringLiteral(", needs ") + version));
    }
}

void TestPackage::newestEntriesNameThisVersion()
{
    // The changelog and the metadata each get an entry per release; the newest is this one.
    QByteArray output;
    QVERIFY2(run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_package, QStringLiteral("Version")}, output),
             output.constData());
    const QString version = QString::fromUtf8(output).trimmed();
    QCOMPARE(version, QStringLiteral(TALLYO_VERSION));
    QVERIFY2(run(QStringLiteral("gzip"),
                 {QStringLiteral("-dc"), m_unpacked.filePath(QStringLiteral("usr/share/doc/tallyo/changelog.gz"))},
                 output),
             output.constData());
    QVERIFY2(output.startsWith("tallyo (" + version.toUtf8() + ") "), output.left(80).constData());
    QFile metainfo(m_unpacked.filePath(QStringLiteral("usr/share/metainfo/org.example.tallyo.metainfo.xml")));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    static const QRegularExpression release(QStringLiteral("<release version=\"([^\"]+)\""));
    QCOMPARE(release.match(QString::fromUtf8(metainfo.readAll())).captured(1), version);
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
