// Only what the user meant: the gesture that brought a window up, or took one away, confirms
// nothing in the window that is there next; a fresh click or key acts at once.
#include "mainwindowtest.h"

#include "centeronscreen.h"
#include "desktopinput.h"
#include "dirlist.h"
#include "extension.h"
#include "extensionlayout.h"
#include "messagebox.h"
#include "tempfolder.h"
#include "transferbutton.h"
#include "uidriver.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
enum class Gesture { DoubleClickRename, HeldEnter, DoubleClickCancel, HeldEscape };
constexpr int Repeats = 6;
const QString Return = QStringLiteral("\r");
const QString Escape = QStringLiteral("\x1b");
} // namespace

class TestGestures : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openingGestureConfirmsNothing_data();
    void openingGestureConfirmsNothing();
    void heldEnterLeavesTheBoxUp();
    void aClickElsewhereIsAClickOfItsOwn();

private:
    void openFolder(const QStringList &files);
    Extension *openDialog();
    // A place on the screen where a control of the centred dialog comes up over the main
    // window's RENAME.
    QPoint overRename(const TwipsRect &dialogControl) const;

    std::unique_ptr<TempFolder> m_folder;
};

void TestGestures::initTestCase()
{
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
}

void TestGestures::openFolder(const QStringList &files)
{
    m_folder = std::make_unique<TempFolder>();
    m_folder->makeFiles(files);
    QVERIFY(!m_form->Dir1->setPath(m_folder->path()).failed());
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    QVERIFY(m_form->Renomear->isEnabled());
    CenterOnScreen(m_form); // as the program shows it: the dialog lies over its RENAME
}

QPoint TestGestures::overRename(const TwipsRect &dialogControl) const
{
    const QRect screen = m_form->screen()->geometry();
    const QPoint dialogAt((screen.width() - ExtensionLayout::ClientSize.width()) / 2,
                          (screen.height() - ExtensionLayout::ClientSize.height()) / 2);
    const QRect rename(m_form->Renomear->mapToGlobal(QPoint(0, 0)), m_form->Renomear->size());
    return rename.intersected(dialogControl.pixels().translated(dialogAt)).center();
}

Extension *TestGestures::openDialog()
{
    DesktopInput::click(m_form->Renomear, m_form->Renomear->rect().center());
    if (!QTest::qWaitFor([&] { return m_form->extensionDialog() && m_form->extensionDialog()->isVisible(); }))
        return nullptr;
    Extension *dialog = m_form->extensionDialog();
    return QTest::qWaitForWindowActive(dialog) ? dialog : nullptr;
}

void TestGestures::openingGestureConfirmsNothing_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<bool>("dialogAfter");
    QTest::newRow("double-click on RENAME opens the dialog once") << Gesture::DoubleClickRename << true;
    QTest::newRow("held Enter opens the dialog once") << Gesture::HeldEnter << true;
    QTest::newRow("double-click on CANCEL closes it once") << Gesture::DoubleClickCancel << false;
    QTest::newRow("held Escape cancels and does not quit") << Gesture::HeldEscape << false;
}

void TestGestures::openingGestureConfirmsNothing()
{
    QFETCH(Gesture, gesture);
    QFETCH(bool, dialogAfter);
    openFolder({"A.TXT", "B.TXT"});
    const std::vector<QByteArray> before = m_folder->entries();
    QPointer<Extension> opened;
    switch (gesture) {
    case Gesture::DoubleClickRename:
        // The dialog comes up centred, its RENAME where the second click lands.
        DesktopInput::doubleClick(
            m_form->Renomear, m_form->Renomear->mapFromGlobal(overRename(ExtensionLayout::Command1)), [&] {
                opened = m_form->extensionDialog();
                return DesktopInput::Place(opened ? static_cast<QWidget *>(opened->Command1) : m_form->Renomear);
            });
        QVERIFY(opened);
        break;
    case Gesture::HeldEnter:
        m_form->FinalPreffix->setFocus();
        DesktopInput::holdKey(m_form, Qt::Key_Return, Return, Repeats);
        break;
    case Gesture::DoubleClickCancel:
        QVERIFY((opened = openDialog()));
        // The main window's RENAME is under the pointer once the dialog has gone.
        DesktopInput::doubleClick(opened->Command2,
                                  opened->Command2->mapFromGlobal(overRename(ExtensionLayout::Command2)),
                                  [&] { return DesktopInput::Place(m_form->Renomear); });
        break;
    case Gesture::HeldEscape:
        QVERIFY((opened = openDialog()));
        DesktopInput::holdKey(opened, Qt::Key_Escape, Escape, Repeats);
        break;
    }
    // Everything queued has been handled, and nothing is waiting to act later.
    QTest::qWait(QApplication::doubleClickInterval());
    QVERIFY2(m_form, "the main window quit");
    QCOMPARE(m_folder->entries(), before);
    QPointer<Extension> dialog = m_form->extensionDialog();
    QCOMPARE(dialog && dialog->isVisible(), dialogAfter);
    if (gesture == Gesture::DoubleClickCancel || gesture == Gesture::HeldEscape)
        QVERIFY(opened.isNull()); // closed once, not opened again

    // A fresh click or key acts at once.
    if (dialogAfter) {
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        if (gesture == Gesture::HeldEnter)
            DesktopInput::key(dialog, Qt::Key_Return, Return);
        else
            DesktopInput::click(dialog->Command1, dialog->Command1->rect().center());
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(m_folder->entries(), (std::vector<QByteArray>{"UNTITLED0001.TXT", "UNTITLED0002.TXT"}));
    } else if (gesture == Gesture::DoubleClickCancel) {
        QVERIFY(openDialog());
    } else {
        QTRY_VERIFY(QApplication::activeWindow() == m_form);
        DesktopInput::key(m_form, Qt::Key_Escape, Escape);
        QTRY_VERIFY(m_form.isNull());
    }
}

void TestGestures::heldEnterLeavesTheBoxUp()
{
    // Start 0001, increment -1 and three files: the dialog's RENAME shows the warning box.
    openFolder({"A.TXT", "B.TXT", "C.TXT"});
    m_form->IncrementValue->setText(QStringLiteral("-1"));
    QPointer<Extension> dialog = openDialog();
    QVERIFY(dialog);
    const std::vector<QByteArray> before = m_folder->entries();
    const int boxesBefore = MessageBox::shownCount();

    // The box waits in a loop of its own: what the keys do there is watched from a timer.
    QPointer<QMessageBox> box;
    bool upAfterRepeats = false;
    int step = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!box) {
            box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            return;
        }
        if (!box->isActiveWindow())
            return;
        if (step < Repeats) {
            DesktopInput::repeatKey(box, Qt::Key_Return, Return);
        } else if (step == Repeats) {
            upAfterRepeats = box->isVisible();
            DesktopInput::letGo(box, Qt::Key_Return, Return);
            DesktopInput::key(box, Qt::Key_Return, Return); // a fresh Enter closes it
            watch.stop();
        }
        ++step;
    });
    watch.start(20);
    DesktopInput::key(dialog, Qt::Key_Return, Return);
    QTRY_VERIFY(dialog.isNull());
    watch.stop();
    QVERIFY(box.isNull());
    QVERIFY2(upAfterRepeats, "the held Enter closed the box");
    QCOMPARE(MessageBox::shownCount(), boxesBefore + 1);
    QCOMPARE(m_folder->entries(), before);
    // The box and the dialog have gone: the main window is active again, for the next key.
    QTRY_VERIFY(QApplication::activeWindow() == m_form);
}

void TestGestures::aClickElsewhereIsAClickOfItsOwn()
{
    // CANCEL closes the dialog, and a moment later, within the double-click interval, the user
    // clicks a row of the rename list, far from where CANCEL was: the click selects the row.
    openFolder({"A.TXT", "B.TXT"});
    QPointer<Extension> dialog = openDialog();
    QVERIFY(dialog);
    QItemSelectionModel *selection = m_form->RenFiles->selectionModel();
    QVERIFY(!selection->isRowSelected(1, QModelIndex()));
    DesktopInput::doubleClick(dialog->Command2, dialog->Command2->rect().center(), [&] {
        return DesktopInput::Place(m_form->RenFiles->viewport(), UiDriver::rowCenter(m_form->RenFiles, 1));
    });
    QTRY_VERIFY(dialog.isNull());
    QTRY_VERIFY(selection->isRowSelected(1, QModelIndex()));
}

QTEST_MAIN(TestGestures)
#include "tst_gestures.moc"
