// The source side of the main window: folders, the pattern, the drive change and their errors.
#include "mainwindowtest.h"

#include "dirlist.h"
#include "diskerrorbox.h"
#include "drivelist.h"
#include "fakeos.h"
#include "filelist.h"
#include "filesystem.h"
#include "messagebox.h"
#include "namelistmodel.h"
#include "tempfolder.h"
#include "uidriver.h"

#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

class TestBrowsing : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();

    void startsInTheStartFolder();
    void doubleClickOnAFolder();
    void aFolderOpenedKeepsThePattern();
    void spaceInTheFolderList_data();
    void spaceInTheFolderList();
    void patternTakesEffectOnClick_data();
    void patternTakesEffectOnClick();
    void namesAsTheyAre();
    void vanishedFolderIsReported();
    void unreadableStartFolder();
    void failedDriveChange();
    void driveFollowsTheFolder();
    void unknownDriveErrorRestoresTheDrive();

private:
    void fillRenameList();
    QStringList sourceNames() const;
    int dirRow(const QString &name) const;

    TempFolder m_folder;
};

void TestBrowsing::initTestCase()
{
    m_folder.makeFiles(QStringList{"a.TXT", "b.doc", "c.jpg", "README", ".hidden"});
    m_folder.makeFolder("sub");
    TempFolder::makeFilesIn(m_folder.filePath("sub"), {"inner.txt"});
    QVERIFY(QDir::setCurrent(m_folder.pathText()));
}

void TestBrowsing::fillRenameList()
{
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    QVERIFY(m_form->RenFiles->model()->rowCount() > 0);
    QVERIFY(m_form->Renomear->isEnabled());
}

QStringList TestBrowsing::sourceNames() const
{
    QStringList names;
    const platform::Names &listed = m_form->NameList->model()->names();
    for (qsizetype i = 0; i < listed.size(); ++i)
        names << listed.text(i);
    return names;
}

int TestBrowsing::dirRow(const QString &name) const
{
    QAbstractItemModel *model = m_form->Dir1->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == name)
            return row;
    }
    return -1;
}

void TestBrowsing::startsInTheStartFolder()
{
    QCOMPARE(m_form->Dir1->path(), m_folder.path());
    QCOMPARE(m_form->NameList->pattern(), QStringLiteral("*.*"));
    QCOMPARE(m_form->Drive1->currentVolume().mountPoint, platform::volumeOf(m_folder.path()).mountPoint);
    // Hidden files are left out; "*.*" lists names without a dot too.
    QCOMPARE(sourceNames(), (QStringList{"a.TXT", "b.doc", "c.jpg", "README"}));
}

void TestBrowsing::doubleClickOnAFolder()
{
    fillRenameList();
    FakeOsScope os;
    UiDriver::doubleClickRow(m_form->Dir1, dirRow("sub"));
    QCOMPARE(m_form->Dir1->path(), m_folder.filePath("sub"));
    QCOMPARE(sourceNames(), QStringList{"inner.txt"});
    // One read of the folder fills both lists.
    QCOMPARE(os->count(FakeOs::Call::OpenFolder), 1);
    QCOMPARE(m_form->RenFiles->model()->rowCount(), 0);
    QCOMPARE(m_form->List1->model()->rowCount(), 0);
    QVERIFY(m_form->Renomear->isEnabled());
}

void TestBrowsing::aFolderOpenedKeepsThePattern()
{
    m_form->FiltSt->setText(QStringLiteral("*.DOC"));
    UiDriver::doubleClickRow(m_form->Dir1, dirRow("sub"));
    QCOMPARE(sourceNames(), QStringList());
    const int parent = m_form->Dir1->currentIndex().row() - 1;
    UiDriver::doubleClickRow(m_form->Dir1, parent);
    QCOMPARE(m_form->Dir1->path(), m_folder.path());
    QCOMPARE(sourceNames(), QStringList{"b.doc"});
}

void TestBrowsing::spaceInTheFolderList_data()
{
    QTest::addColumn<QString>("highlight");
    QTest::addColumn<QByteArray>("opened");
    QTest::newRow("on a subfolder: opens it") << "sub" << QByteArray("sub");
    QTest::newRow("on the open folder: re-reads it") << "" << QByteArray();
}

void TestBrowsing::spaceInTheFolderList()
{
    QFETCH(QString, highlight);
    QFETCH(QByteArray, opened);
    fillRenameList();
    const int row = highlight.isEmpty() ? m_form->Dir1->currentIndex().row() : dirRow(highlight);
    m_form->Dir1->setFocus();
    m_form->Dir1->setCurrentIndex(m_form->Dir1->model()->index(row, 0));
    m_folder.makeFiles(QStringList{"new.txt"});
    FakeOsScope os;
    QTest::keyClick(m_form->Dir1, Qt::Key_Space);
    QCOMPARE(os->count(FakeOs::Call::OpenFolder), 1);
    QCOMPARE(m_form->Dir1->path(), opened.isEmpty() ? m_folder.path() : m_folder.filePath(opened));
    if (opened.isEmpty())
        QVERIFY(sourceNames().contains("new.txt"));
    QCOMPARE(m_form->RenFiles->model()->rowCount(), 0);
    QVERIFY(QFile::remove(QFile::decodeName(m_folder.filePath("new.txt"))));
}

void TestBrowsing::patternTakesEffectOnClick_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("two patterns, any case") << "*.txt;*.DOC" << QStringList{"a.TXT", "b.doc"};
    QTest::newRow("unchanged pattern still re-reads") << "*.*" << QStringList{"a.TXT", "b.doc", "c.jpg", "README"};
    QTest::newRow("one character") << "?.jpg" << QStringList{"c.jpg"};
    QTest::newRow("matches nothing") << "*.xyz" << QStringList();
}

void TestBrowsing::patternTakesEffectOnClick()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, listed);
    fillRenameList();
    const QStringList before = sourceNames();
    m_form->FiltSt->setFocus();
    m_form->FiltSt->selectAll();
    QTest::keyClicks(m_form->FiltSt, pattern);
    QTest::keyClick(m_form->FiltSt, Qt::Key_Return);
    m_form->Dir1->setFocus();
    // Typing, Enter and leaving the box change nothing.
    QCOMPARE(sourceNames(), before);
    QVERIFY(m_form->RenFiles->model()->rowCount() > 0);
    QTest::mouseClick(m_form->FiltSt, Qt::LeftButton);
    QCOMPARE(sourceNames(), listed);
    QCOMPARE(m_form->NameList->pattern(), pattern);
    QCOMPARE(m_form->RenFiles->model()->rowCount(), 0);
}

void TestBrowsing::namesAsTheyAre()
{
    TempFolder odd;
    const QByteArray latin1("caf\xe9.txt");
    odd.makeFiles(std::vector<QByteArray>{latin1, "plain.txt"});
    QVERIFY(!m_form->Dir1->setPath(odd.path()).failed());
    const platform::Names &names = m_form->NameList->model()->names();
    QCOMPARE(names.size(), 2);
    QCOMPARE(names.bytes(0), latin1);
    QVERIFY(names.text(0).startsWith(QStringLiteral("caf")));
}

void TestBrowsing::vanishedFolderIsReported()
{
    TempFolder outer;
    const QByteArray gone = outer.makeFolder("gone");
    TempFolder::makeFilesIn(gone, {"x.txt"});
    QVERIFY(!m_form->Dir1->setPath(gone).failed());
    fillRenameList();
    QVERIFY(QDir(QFile::decodeName(gone)).removeRecursively());
    const int before = MessageBox::shownCount();
    MessageBox::setNextAnswer(BoxAnswer::Ok);
    QTest::mouseClick(m_form->FiltSt, Qt::LeftButton);
    QCOMPARE(MessageBox::shownCount() - before, 1);
    QCOMPARE(MessageBox::last().title, QStringLiteral("DISK ERROR"));
    QCOMPARE(MessageBox::last().text, DiskErrorMessage(76));
    QCOMPARE(sourceNames(), QStringList());
    QCOMPARE(m_form->RenFiles->model()->rowCount(), 0);
    // Still usable: back to a folder that exists.
    QVERIFY(!m_form->Dir1->setPath(m_folder.path()).failed());
    QCOMPARE(sourceNames().size(), 4);
}

void TestBrowsing::unreadableStartFolder()
{
    // The folder the program starts in may not be read (refused through the OS calls, since
    // tests may run as root).
    FakeOsScope os;
    os->fail(FakeOs::Call::OpenFolder, EACCES, -1, m_folder.path());
    const int before = MessageBox::shownCount();
    // Once the window is up, the user is told why no file is listed.
    MessageBox::setNextAnswer(BoxAnswer::Ok);
    reopenWindow();
    QTRY_COMPARE(MessageBox::shownCount() - before, 1);
    QCOMPARE(MessageBox::last().title, QStringLiteral("DISK ERROR"));
    QVERIFY2(MessageBox::last().text.contains(QStringLiteral("70")), qPrintable(MessageBox::last().text));

    // The way down to it, as always, with the folder highlighted; no files.
    QStringList way{"/"};
    way += QFile::decodeName(m_folder.path()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList rows;
    for (int row = 0; row < m_form->Dir1->model()->rowCount(); ++row)
        rows << m_form->Dir1->model()->index(row, 0).data().toString();
    QCOMPARE(rows, way);
    QCOMPARE(m_form->Dir1->path(), m_folder.path());
    QCOMPARE(m_form->Dir1->currentIndex().row(), way.size() - 1);
    QCOMPARE(sourceNames(), QStringList());

    // A re-read there tells it again.
    MessageBox::setNextAnswer(BoxAnswer::Ok);
    QTest::mouseClick(m_form->FiltSt, Qt::LeftButton);
    QCOMPARE(MessageBox::shownCount() - before, 2);
    QVERIFY2(MessageBox::last().text.contains(QStringLiteral("70")), qPrintable(MessageBox::last().text));

    // The user browses away, up to the folder above.
    const QByteArray above = m_folder.path().left(m_folder.path().lastIndexOf('/'));
    UiDriver::doubleClickRow(m_form->Dir1, way.size() - 2);
    QCOMPARE(m_form->Dir1->path(), above);
    QCOMPARE(MessageBox::shownCount() - before, 2);
}

void TestBrowsing::failedDriveChange()
{
    // A volume in the mount table whose mount point has gone, as a drive that is no longer there;
    // the table is given as data, so what this machine mounts changes nothing.
    FakeOsScope os;
    const platform::Volume root{"/", {}};
    const platform::Volume missing{"/nonexistent-volume-of-the-test", {}};
    os->setMountInfo(FakeOs::mountLine("/", "ext4") + FakeOs::mountLine(missing.mountPoint, "vfat") +
                     FakeOs::mountLine("/zzz-after-it", "ext4"));
    // The list re-reads the table (as when it drops down) and holds exactly its volumes.
    DriveList *drives = m_form->Drive1;
    drives->setCurrentVolume(root);
    drives->setCurrentVolume(missing);
    drives->setCurrentVolume(root);
    QCOMPARE(drives->count(), 3);
    fillRenameList();
    const int before = MessageBox::shownCount();
    MessageBox::setNextAnswer(BoxAnswer::Ok);

    drives->setFocus();
    QTest::keyClick(drives, Qt::Key_Down); // the user arrows from "/" to the volume after it
    QCOMPARE(drives->currentVolume().mountPoint, missing.mountPoint);
    QCOMPARE(MessageBox::shownCount() - before, 1); // one failure, one message
    QCOMPARE(MessageBox::last().text, DiskErrorMessage(76));
    // The lists keep the previous folder; the rename list is emptied.
    QCOMPARE(m_form->Dir1->path(), m_folder.path());
    QCOMPARE(m_form->RenFiles->model()->rowCount(), 0);
    // The window stays usable: back to the volume of the start folder.
    QTest::keyClick(drives, Qt::Key_Up);
    QCOMPARE(drives->currentVolume().mountPoint, root.mountPoint);
    QCOMPARE(m_form->Dir1->path(), m_folder.path());
    QCOMPARE(MessageBox::shownCount() - before, 1);
    fillRenameList();
}

void TestBrowsing::driveFollowsTheFolder()
{
    // A card mounted in a folder: /dev/shm, where the test's files usually are, holds no volume a
    // user works in, so this one lies under the system's temporary folder; the mount table is data.
    QTemporaryDir outerDir;
    QVERIFY(outerDir.isValid());
    const QByteArray outer = QFile::encodeName(outerDir.path());
    const QByteArray card = outer + "/card";
    QVERIFY(QDir().mkpath(QFile::decodeName(card + "/DCIM")));
    TempFolder::makeFilesIn(outer, {"outer.txt"});
    TempFolder::makeFilesIn(card, {"IMG_1.JPG"});
    FakeOsScope os;
    os->setMountInfo(FakeOs::mountLine("/", "ext4") + FakeOs::mountLine(card, "vfat"));
    QVERIFY(!m_form->Dir1->setPath(outer).failed());
    DriveList *drives = m_form->Drive1;
    QCOMPARE(drives->currentVolume().mountPoint, QByteArray("/"));

    // Down onto the card and back up, by double-clicks: the drive list follows the folder, with
    // the folders read as often as for a step within one volume.
    int opens = os->count(FakeOs::Call::OpenFolder);
    UiDriver::doubleClickRow(m_form->Dir1, dirRow("card"));
    QCOMPARE(m_form->Dir1->path(), card);
    QCOMPARE(drives->currentVolume().mountPoint, card);
    QCOMPARE(sourceNames(), QStringList{"IMG_1.JPG"});
    const int opensAcross = os->count(FakeOs::Call::OpenFolder) - opens;
    opens = os->count(FakeOs::Call::OpenFolder);
    UiDriver::doubleClickRow(m_form->Dir1, dirRow("DCIM"));
    QCOMPARE(os->count(FakeOs::Call::OpenFolder) - opens, opensAcross);
    QCOMPARE(drives->currentVolume().mountPoint, card);
    UiDriver::doubleClickRow(m_form->Dir1, dirRow(QFileInfo(outerDir.path()).fileName()));
    QCOMPARE(m_form->Dir1->path(), outer);
    QCOMPARE(drives->currentVolume().mountPoint, QByteArray("/"));

    // Choosing the volume shown is a drive change: to its current folder, the rename list emptied.
    fillRenameList();
    UiDriver::chooseEntry(drives, QStringLiteral("/"));
    QCOMPARE(m_form->Dir1->path(), m_folder.path());
    QCOMPARE(m_form->RenFiles->model()->rowCount(), 0);
    QCOMPARE(drives->currentVolume().mountPoint, QByteArray("/"));
}

void TestBrowsing::unknownDriveErrorRestoresTheDrive()
{
    // A volume whose mount point refuses to be opened (EACCES: error 70, which the disk-error
    // table does not know); the user picks it by its entry, wherever it sits in the list.
    FakeOsScope os;
    const platform::Volume home{"/", {}};
    const QByteArray refused = "/media/ana/LOCKED";
    os->setMountInfo(FakeOs::mountLine("/", "ext4") + FakeOs::mountLine(refused, "vfat") +
                     FakeOs::mountLine("/zzz-after-it", "ext4"));
    os->fail(FakeOs::Call::OpenFolder, EACCES, -1, refused);
    m_form->Drive1->setCurrentVolume(home);
    MessageBox::setNextAnswer(BoxAnswer::Ok);

    UiDriver::chooseEntry(m_form->Drive1, QFile::decodeName(refused));
    QVERIFY2(MessageBox::last().text.contains(QStringLiteral("70")), qPrintable(MessageBox::last().text));
    QCOMPARE(m_form->Drive1->currentVolume().mountPoint, home.mountPoint);
    QCOMPARE(m_form->Dir1->path(), m_folder.path());
}

QTEST_MAIN(TestBrowsing)
#include "tst_browsing.moc"
