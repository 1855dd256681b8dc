/*
 * Checks how an errno value and its subject, a file or a folder, become a FileError with a number
 * and a description. The table pairs each errno with the number expected, and one function
 * converts it and compares the whole result. No file is touched: the errno values are passed in
 * directly, so the rows do not depend on each other or on the machine's disks.
 */
#include "fileerror.h"
#include "warnings.h"

#include <QTest>

#include <cerrno>
#include <cstring>

using platform::FileError;

// Lets the enum travel through a QVariant, which is how addColumn and QFETCH store and fetch the
// values of a row.
Q_DECLARE_METATYPE(FileError::Subject)

class TestFileError : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void fromErrno_data();
    void fromErrno();
};

// Several errno values share one number. The subject matters for ENOENT, 53 for a file but 76 for
// a folder, while ENOMEDIUM gives 71 for both and ENOTDIR gives 76 even for a file. An errno
// without an entry of its own, such as EXDEV, ends at 75, the number that EBUSY has as well.
void TestFileError::fromErrno_data()
{
    QTest::addColumn<int>("err");
    QTest::addColumn<FileError::Subject>("subject");
    QTest::addColumn<int>("number");

    using S = FileError::Subject;
    QTest::newRow("EEXIST") << EEXIST << S::File << 58;
    QTest::newRow("ENOTEMPTY") << ENOTEMPTY << S::File << 58;
    QTest::newRow("ENOENT of the file") << ENOENT << S::File << 53;
    QTest::newRow("ENOENT of the folder") << ENOENT << S::Folder << 76;
    QTest::newRow("ENOTDIR") << ENOTDIR << S::File << 76;
    QTest::newRow("ELOOP") << ELOOP << S::Folder << 76;
    QTest::newRow("EACCES") << EACCES << S::File << 70;
    QTest::newRow("EPERM") << EPERM << S::File << 70;
    QTest::newRow("EROFS") << EROFS << S::File << 70;
    QTest::newRow("ENOSPC") << ENOSPC << S::File << 61;
    QTest::newRow("EDQUOT") << EDQUOT << S::File << 61;
    QTest::newRow("EIO") << EIO << S::Folder << 57;
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << S::File << 64;
    QTest::newRow("EILSEQ") << EILSEQ << S::File << 64;
    QTest::newRow("EINVAL") << EINVAL << S::File << 64;
    QTest::newRow("ENOMEDIUM") << ENOMEDIUM << S::Folder << 71;
    QTest::newRow("ENOMEDIUM of a file") << ENOMEDIUM << S::File << 71;
    QTest::newRow("ENODEV") << ENODEV << S::Folder << 68;
    QTest::newRow("ENXIO") << ENXIO << S::Folder << 68;
    QTest::newRow("ESTALE") << ESTALE << S::Folder << 68;
    QTest::newRow("ENOTCONN") << ENOTCONN << S::Folder << 68;
    QTest::newRow("EHOSTDOWN") << EHOSTDOWN << S::Folder << 68;
    QTest::newRow("EHOSTUNREACH, a vanished volume") << EHOSTUNREACH << S::File << 68;
    QTest::newRow("ECONNABORTED, a vanished volume") << ECONNABORTED << S::File << 68;
    QTest::newRow("ECONNRESET, a vanished volume") << ECONNRESET << S::File << 68;
    QTest::newRow("ECONNREFUSED, a vanished volume") << ECONNREFUSED << S::File << 68;
    QTest::newRow("ETIMEDOUT, a vanished volume") << ETIMEDOUT << S::File << 68;
    QTest::newRow("ENETDOWN, a vanished volume") << ENETDOWN << S::File << 68;
    QTest::newRow("ENETUNREACH, a vanished volume") << ENETUNREACH << S::File << 68;
    QTest::newRow("ENETRESET, a vanished volume") << ENETRESET << S::File << 68;
    QTest::newRow("ESHUTDOWN, a vanished volume") << ESHUTDOWN << S::File << 68;
    QTest::newRow("ENOLINK, a vanished volume") << ENOLINK << S::File << 68;
    QTest::newRow("ECOMM, a vanished volume") << ECOMM << S::File << 68;
    QTest::newRow("EREMOTEIO, a vanished volume") << EREMOTEIO << S::File << 68;
    QTest::newRow("EBUSY") << EBUSY << S::File << 75;
    QTest::newRow("ETXTBSY") << ETXTBSY << S::File << 75;
    QTest::newRow("EXDEV, not in the table") << EXDEV << S::File << 75;
}

void TestFileError::fromErrno()
{
    QFETCH(int, err);
    QFETCH(FileError::Subject, subject);
    QFETCH(int, number);

    const FileError error = FileError::fromErrno(err, subject);
    QCOMPARE(error.number, number);
    // The original errno must survive, since the number alone cannot be turned back into it: 58
    // may come from EEXIST or ENOTEMPTY.
    QCOMPARE(error.osError, err);
    QVERIFY(error.failed());
    // The expected text is taken from strerror at run time, so the check holds in any language the
    // system uses.
    QCOMPARE(error.description, QString::fromLocal8Bit(strerror(err)));
}

QTEST_GUILESS_MAIN(TestFileError)
#include "tst_fileerror.moc"
