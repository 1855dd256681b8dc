// The main window started in a folder deeper than a path can reach: it says why no file is listed.
// A program of its own, since the folder a program starts in is read once.
#include "mainwindowtest.h"

#include "dirlist.h"
#include "diskerror.h"
#include "filelist.h"
#include "filesystem.h"
#include "messagebox.h"
#include "namelistmodel.h"
#include "tempfolder.h"

#include <QTest>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestDeepStartFolder : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void saysWhyNoFileIsListed();

private:
    TempFolder m_folder;
    int m_before = 0;
};

void TestDeepStartFolder::initTestCase()
{
    // Made step by step from descriptors, as no path reaches the bottom; a file lies there.
    const QByteArray name(200, 'd');
    int fd = ::open(m_folder.path().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(fd >= 0);
    for (qsizetype depth = 0; depth * (name.size() + 1) <= PATH_MAX; ++depth) {
        QVERIFY(::mkdirat(fd, name.constData(), 0755) == 0);
        const int inner = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        QVERIFY(inner >= 0);
        fd = inner;
    }
    const int file = ::openat(fd, "A.TXT", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    QVERIFY(file >= 0);
    ::close(file);
    QVERIFY(::fchdir(fd) == 0);
    ::close(fd);
    // The window the fixture opens before the test tells at once.
    m_before = MessageBox::shownCount();
    MessageBox::setNextAnswer(BoxAnswer::Ok);
}

void TestDeepStartFolder::saysWhyNoFileIsListed()
{
    QTRY_COMPARE(MessageBox::shownCount() - m_before, 1);
    QCOMPARE(MessageBox::last().title, QStringLiteral("DISK ERROR"));
    QVERIFY2(MessageBox::last().text.startsWith(DiskErrorMessage(64)), qPrintable(MessageBox::last().text));
    // The folder list shows the way down to it, so that the user can browse away.
    QVERIFY(platform::startFolder().size() > PATH_MAX);
    QCOMPARE(m_form->Dir1->path(), platform::startFolder());
    QCOMPARE(m_form->NameList->model()->rowCount(), 0);
}

QTEST_MAIN(TestDeepStartFolder)
#include "tst_deepstartfolder.moc"
