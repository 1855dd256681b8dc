#include "drivelist.h"
#include "tempfolder.h"
#include "uidriver.h"

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

namespace {

QStringList entries(const DriveList &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.itemText(i);
    return texts;
}

QStringList volumeTexts()
{
    QStringList texts;
    for (const platform::Volume &volume : platform::volumes())
        texts << volume.displayText();
    return texts;
}

} // namespace

class TestDriveList : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void selectsTheVolumeOfAFolderQuietly();
    void readsTheVolumesAgainOnDropDown();
    void userChoiceByKeysOrMouseIsTold();
};

void TestDriveList::cleanup()
{
    QCOMPARE(UiDriver::visibleTopLevels(), QStringList());
}

void TestDriveList::selectsTheVolumeOfAFolderQuietly()
{
    TempFolder temp;
    DriveList list;
    QCOMPARE(entries(list), volumeTexts());
    QSignalSpy changed(&list, &DriveList::driveChanged);

    list.selectFolder(temp.path());
    const platform::Volume holder = platform::volumeOf(temp.path());
    QCOMPARE(list.currentVolume().mountPoint, holder.mountPoint);
    QCOMPARE(list.currentText(), holder.displayText());
    QVERIFY(temp.path().startsWith(list.currentVolume().mountPoint));

    list.setCurrentVolume(platform::Volume{"/", {}});
    QCOMPARE(list.currentText(), u"/"_qs);
    QCOMPARE(changed.size(), 0);
}

void TestDriveList::readsTheVolumesAgainOnDropDown()
{
    TempFolder temp;
    DriveList list;
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.selectFolder(temp.path());
    const platform::Volume chosen = list.currentVolume();
    QSignalSpy changed(&list, &DriveList::driveChanged);

    // A list gone stale: an entry that no longer exists, and one missing where there are two.
    list.addItem(u"/gone"_qs);
    if (list.count() > 2)
        list.removeItem(list.currentIndex() == 0 ? 1 : 0);
    QVERIFY(entries(list) != volumeTexts());

    list.showPopup();
    QCOMPARE(entries(list), volumeTexts());
    QCOMPARE(list.currentVolume().mountPoint, chosen.mountPoint);
    list.hidePopup();
    QCOMPARE(changed.size(), 0);
}

void TestDriveList::userChoiceByKeysOrMouseIsTold()
{
    TempFolder temp;
    DriveList list;
    // A second entry, whatever this machine mounts: the program may choose a folder as a volume.
    list.setCurrentVolume(platform::Volume{temp.path(), u"TEMP"_qs});
    list.setCurrentVolume(platform::Volume{"/", {}});
    QVERIFY(list.count() >= 2);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy changed(&list, &DriveList::driveChanged);

    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(list.currentIndex(), 1);

    QTest::keyClick(&list, Qt::Key_Up);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(list.currentVolume().mountPoint, QByteArray("/"));

    // The mouse: drop down and click the last entry (re-read, so the temporary one may be gone).
    list.showPopup();
    QAbstractItemView *popup = list.view();
    QTRY_VERIFY(popup->isVisible());
    const int last = list.count() - 1;
    if (last == 0)
        QSKIP("this machine has one volume only, so there is nothing to choose with the mouse");
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                      popup->visualRect(popup->model()->index(last, 0)).center());
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(list.currentIndex(), last);
    QCOMPARE(changed.size(), 3);
}

QTEST_MAIN(TestDriveList)
#include "tst_drivelist.moc"
