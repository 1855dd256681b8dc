#include "drivelist.h"
#include "fakeos.h"
#include "uidriver.h"
#include "warnings.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

QStringList entries(const DriveList &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.itemText(i);
    return texts;
}

// Notches of the wheel over the middle of a widget (positive: away from the user).
void turnWheel(QWidget *widget, int notches)
{
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// The volumes come from a mount table given as data, so entries are known by name on any machine.
class TestDriveList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void selectsTheVolumeOfAFolderQuietly();
    void readsTheVolumesAgainOnDropDown();
    void userChoiceByKeysOrMouseIsTold();
    void wheelStepsOnlyWithTheFocus();

private:
    FakeOs *m_os = nullptr;
};

void TestDriveList::init()
{
    failOnUnexpectedWarnings();
    m_os = FakeOs::setup();
    m_os->setMountInfo(FakeOs::mountLine("/", "ext4", 0, "/dev/sdx1") +
                       FakeOs::mountLine("/media/ana/CAMERA", "vfat", 0, "/dev/sdx2") +
                       FakeOs::mountLine("/media/ana/CAMERA/inner", "tmpfs") + FakeOs::mountLine("/mnt/share", "cifs"));
    m_os->setLabelLinks({{"EOS_DIGITAL", "/dev/sdx2"}});
}

void TestDriveList::cleanup()
{
    FakeOs::teardown();
    QCOMPARE(UiDriver::visibleTopLevels(), QStringList());
}

void TestDriveList::selectsTheVolumeOfAFolderQuietly()
{
    DriveList list;
    QCOMPARE(entries(list), (QStringList{u"/"_s, u"/media/ana/CAMERA [EOS_DIGITAL]"_s, u"/media/ana/CAMERA/inner"_s,
                                         u"/mnt/share"_s}));
    QSignalSpy changed(&list, &DriveList::driveChanged);

    list.selectFolder("/media/ana/CAMERA/inner/x");
    QCOMPARE(list.currentVolume().mountPoint, QByteArray("/media/ana/CAMERA/inner"));
    QCOMPARE(list.currentText(), u"/media/ana/CAMERA/inner"_s);
    list.selectFolder("/media/ana/CAMERA/DCIM");
    QCOMPARE(list.currentVolume().label, u"EOS_DIGITAL"_s);
    list.setCurrentVolume(platform::Volume{"/", {}});
    QCOMPARE(list.currentText(), u"/"_s);
    QCOMPARE(changed.size(), 0);
}

void TestDriveList::readsTheVolumesAgainOnDropDown()
{
    DriveList list;
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.selectFolder("/media/ana/CAMERA");
    QSignalSpy changed(&list, &DriveList::driveChanged);

    // The card is pulled out and a stick put in; the share stays.
    m_os->setMountInfo(FakeOs::mountLine("/", "ext4") + FakeOs::mountLine("/media/ana/STICK", "exfat") +
                       FakeOs::mountLine("/mnt/share", "cifs"));
    QCOMPARE(entries(list).size(), 4); // nothing is read until the list drops down

    UiDriver::expectPopupWarnings(list.view());
    list.showPopup();
    // The chosen volume stays listed though it is gone, so the choice still shows what is open.
    QCOMPARE(entries(list),
             (QStringList{u"/"_s, u"/media/ana/CAMERA [EOS_DIGITAL]"_s, u"/media/ana/STICK"_s, u"/mnt/share"_s}));
    QCOMPARE(list.currentVolume().mountPoint, QByteArray("/media/ana/CAMERA"));
    list.hidePopup();
    QCOMPARE(changed.size(), 0);
}

void TestDriveList::userChoiceByKeysOrMouseIsTold()
{
    DriveList list;
    list.setCurrentVolume(platform::Volume{"/", {}});
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy changed(&list, &DriveList::driveChanged);

    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(list.currentVolume().mountPoint, QByteArray("/media/ana/CAMERA"));
    QTest::keyClick(&list, Qt::Key_Up);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(list.currentVolume().mountPoint, QByteArray("/"));

    // The mouse: drop down and click the share's entry.
    UiDriver::chooseEntry(&list, u"/mnt/share"_s);
    QCOMPARE(list.currentVolume().mountPoint, QByteArray("/mnt/share"));
    QCOMPARE(changed.size(), 3);
    // Choosing the entry shown is a choice too; an arrow key at the end of the list is none.
    UiDriver::chooseEntry(&list, u"/mnt/share"_s);
    QCOMPARE(changed.size(), 4);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(changed.size(), 4);
}

void TestDriveList::wheelStepsOnlyWithTheFocus()
{
    // Another control holds the focus, as in the main window; the wheel passes over the list.
    QWidget window;
    DriveList *list = new DriveList(&window);
    QLineEdit *other = new QLineEdit(&window);
    other->move(0, 40);
    list->setCurrentVolume(platform::Volume{"/media/ana/CAMERA", {}});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QSignalSpy changed(list, &DriveList::driveChanged);

    // A wheel from the window system first gives the focus to a widget whose policy says so.
    QVERIFY((list->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus);
    turnWheel(list, -1);
    turnWheel(list, 1);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(list->currentVolume().mountPoint, QByteArray("/media/ana/CAMERA"));
    QVERIFY(other->hasFocus());

    // With the focus each notch is one step, as an arrow key.
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    turnWheel(list, -1);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(list->currentVolume().mountPoint, QByteArray("/media/ana/CAMERA/inner"));
    turnWheel(list, 1);
    turnWheel(list, 1);
    QCOMPARE(changed.size(), 3);
    QCOMPARE(list->currentVolume().mountPoint, QByteArray("/"));
}

QTEST_MAIN(TestDriveList)
#include "tst_drivelist.moc"
