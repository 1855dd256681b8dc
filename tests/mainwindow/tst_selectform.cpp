// The main window as the user first meets it: places, looks, tab order, keys and QUIT.
#include "mainwindowtest.h"

#include "desktopinput.h"
#include "dirlist.h"
#include "drivelist.h"
#include "extension.h"
#include "fakeos.h"
#include "filelist.h"
#include "namelistmodel.h"
#include "tempfolder.h"
#include "uidriver.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Drives the real main window, held in the inherited m_form, with synthetic clicks and keys, then
// reads back its geometry, colours, start values, focus and dialogs. initTestCase comes first and
// makes a folder of two files the current directory, so a list count of 2 in these tests stands
// for both of them. Tests that need RENAME enabled either make a transfer with a Shift press on
// Accept or enable the button directly. Tests that end the window wait for m_form to turn null and
// must not touch it afterwards. Slots ending in _data supply the rows for the slot of the same
// name.
class TestSelectForm : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();

    void window();
    void controlPlaces_data();
    void controlPlaces();
    void looks();
    void creationValues();
    void tabOrder();
    void rightHandListsTakeFocusByClickOnly();
    void enterWithRenameDisabledDoesNothing();
    void enterPressesRenameOrTheFocusedButton_data();
    void enterPressesRenameOrTheFocusedButton();
    void escapeQuits();
    void escapeInAPopupOnlyClosesIt_data();
    void escapeInAPopupOnlyClosesIt();
    void enterInTheOpenDriveListChoosesTheEntry();
    void openDriveListInTheListsColours();
    void theKeyAfterAClosedDropDownActsAtOnce_data();
    void theKeyAfterAClosedDropDownActsAtOnce();
    void accessKeysMoveTheFocus_data();
    void accessKeysMoveTheFocus();
    void accessKeysPressRenameAndQuit();
    void closeByTheWindowManagerIsQuit();
    void everyControlHasAnAccessibleName();

private:
    // A member, not a local of initTestCase, so that the folder object outlasts that call and is
    // still there for the later tests.
    TempFolder m_folder;
};

void TestSelectForm::initTestCase()
{
    m_folder.makeFiles(QStringList{"A.TXT", "B.TXT"});
    // The window lists the current directory when it starts, so this has to be done before the
    // tests look at NameList.
    QVERIFY(QDir::setCurrent(m_folder.pathText()));
}

void TestSelectForm::window()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Tallyo 1.3"));
    QCOMPARE(m_form->size(), QSize(632, 448));
    // Equal minimum and maximum sizes leave the user no way to resize the window, which the fixed
    // control places depend on.
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    const QList<QSize> iconSizes = m_form->windowIcon().availableSizes();
    QVERIFY(iconSizes.contains(QSize(16, 16)));
    QVERIFY(iconSizes.contains(QSize(32, 32)));
    // The picture is one pixel taller than the window, 449 against 448. Its size is taken in
    // device-independent pixels, so a picture of 1264 by 898 at ratio 2 would also give 632 by
    // 449.
    QCOMPARE(m_form->backgroundPixmap().deviceIndependentSize().toSize(), QSize(632, 449));
}

void TestSelectForm::controlPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");
    // Places are relative to the parent. Some neighbours share a one-pixel edge: Dir1 covers rows
    // 96 to 232 (96 + 137 - 1) and NameList starts at 232, just as Accept ends at 272, where
    // Desmarcar starts.
    QTest::newRow("Drive1") << "Drive1" << QRect(24, 72, 185, 21);
    QTest::newRow("Dir1") << "Dir1" << QRect(24, 96, 185, 137);
    QTest::newRow("NameList") << "NameList" << QRect(24, 232, 185, 147);
    QTest::newRow("FiltSt") << "FiltSt" << QRect(264, 64, 105, 19);
    QTest::newRow("FinalPreffix") << "FinalPreffix" << QRect(248, 136, 121, 19);
    QTest::newRow("StNumber") << "StNumber" << QRect(248, 176, 121, 19);
    QTest::newRow("IncrementValue") << "IncrementValue" << QRect(248, 216, 121, 19);
    QTest::newRow("Accept") << "Accept" << QRect(224, 248, 161, 25);
    QTest::newRow("Desmarcar") << "Desmarcar" << QRect(224, 272, 161, 25);
    QTest::newRow("Renomear") << "Renomear" << QRect(224, 304, 161, 49);
    QTest::newRow("Cancelar") << "Cancelar" << QRect(224, 360, 161, 25);
    QTest::newRow("List1") << "List1" << QRect(400, 88, 57, 277);
    QTest::newRow("RenFiles") << "RenFiles" << QRect(464, 88, 153, 277);
    QTest::newRow("Rodape, empty") << "Rodape" << QRect(16, 392, 610, 13);
}

void TestSelectForm::controlPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    // Controls are looked up by object name, so the names in the rows must match those set on the
    // widgets; a name that is not found fails here before its geometry is read.
    auto *control = m_form->findChild<QWidget *>(name);
    QVERIFY(control);
    // The Rodape row is measured after ImprimaRodape(0), the state its row calls empty; the other
    // controls are measured as they stand at the start.
    if (name == QLatin1String("Rodape"))
        m_form->ImprimaRodape(0);
    QCOMPARE(control->geometry(), pixels);
}

void TestSelectForm::looks()
{
    const QColor peach(0xFF, 0xE0, 0xC0), orange(0xFF, 0xC0, 0x80);
    // The casts give the braced list one element type; pointers to different widget classes could
    // not be deduced to a common one.
    for (QWidget *w : {static_cast<QWidget *>(m_form->Drive1), static_cast<QWidget *>(m_form->Dir1),
                       static_cast<QWidget *>(m_form->NameList)})
        QCOMPARE(w->palette().color(QPalette::Base), peach);
    for (QWidget *w : {static_cast<QWidget *>(m_form->FiltSt), static_cast<QWidget *>(m_form->FinalPreffix),
                       static_cast<QWidget *>(m_form->StNumber), static_cast<QWidget *>(m_form->IncrementValue),
                       static_cast<QWidget *>(m_form->List1), static_cast<QWidget *>(m_form->RenFiles)})
        QCOMPARE(w->palette().color(QPalette::Base), orange);
    QCOMPARE(m_form->Rodape->palette().color(QPalette::Window), orange);
    QCOMPARE(m_form->Accept->palette().color(QPalette::Button), QColor(0xFF, 0xFF, 0x00));

    // One expected appearance for each push button, compared in the loop below.
    struct Look
    {
        QPushButton *button;
        QString caption;
        // Fractional because 9.75 is not a whole point size; pointSize() would round it, so the
        // check reads pointSizeF().
        qreal points;
        bool bold;
    };
    const Look buttons[] = {
        {m_form->Accept, ">> &SELECT >>", 9.75, true},
        {m_form->Desmarcar, "<< &UNSELECT <<", 9.75, true},
        {m_form->Renomear, "&RENAME", 12, true},
        {m_form->Cancelar, "&QUIT", 9.75, false},
    };
    for (const Look &look : buttons) {
        // The caption is compared with its ampersands, which mark the access keys S, U, R and Q
        // that the access key tests press.
        QCOMPARE(look.button->text(), look.caption);
        QCOMPARE(look.button->font().family(), QStringLiteral("Arial"));
        QCOMPARE(look.button->font().pointSizeF(), look.points);
        QCOMPARE(look.button->font().bold(), look.bold);
    }
    QCOMPARE(m_form->List1->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(m_form->RenFiles->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(m_form->NameList->selectionMode(), QAbstractItemView::ExtendedSelection);
}

void TestSelectForm::creationValues()
{
    // enterWithRenameDisabledDoesNothing and tabOrder both start from this disabled state.
    QVERIFY(!m_form->Renomear->isEnabled());
    QCOMPARE(m_form->FinalPreffix->text(), QStringLiteral("UNTITLED"));
    QCOMPARE(m_form->StNumber->text(), QStringLiteral("0001"));
    QCOMPARE(m_form->IncrementValue->text(), QStringLiteral("0001"));
    QCOMPARE(m_form->FiltSt->text(), QStringLiteral("*.*"));
    QCOMPARE(m_form->List1->model()->rowCount(), 0);
    QCOMPARE(m_form->RenFiles->model()->rowCount(), 0);
    // Started in the fixture folder: its files are listed at once.
    QCOMPARE(m_form->NameList->model()->rowCount(), 2);
    // Focus comes with window activation, which may arrive after the window is shown, so the check
    // is retried.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->Drive1));
}

void TestSelectForm::tabOrder()
{
    // The ten stops of one full round: it starts after Drive1, which has the focus at first, and
    // ends back on it. List1 and RenFiles are absent because Tab does not stop there.
    const QStringList expected = {"Dir1",           "NameList", "FiltSt",    "FinalPreffix", "StNumber",
                                  "IncrementValue", "Accept",   "Desmarcar", "Cancelar",     "Drive1"};
    // Without this wait the first Tab could be sent before any widget has the focus, and the whole
    // sequence would shift or fail.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->Drive1));
    QStringList seen;
    for (int i = 0; i < expected.size(); ++i) {
        // Each Tab goes to whichever widget holds the focus now, so every step continues from
        // where the last one landed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    // RENAME is disabled at first, so Tab passes it by.
    QCOMPARE(seen, expected);
    // Once enabled, RENAME takes its place between UNSELECT and QUIT.
    m_form->Renomear->setEnabled(true);
    m_form->Desmarcar->setFocus();
    QTest::keyClick(m_form->Desmarcar, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->Renomear));
}

void TestSelectForm::rightHandListsTakeFocusByClickOnly()
{
    for (QListView *list : {m_form->List1, m_form->RenFiles}) {
        // An item view receives mouse events on its viewport, while the focus lands on the list
        // itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(list));
        QTest::keyClick(list, Qt::Key_Tab);
        // Tab leads from either list to Drive1, not from List1 to RenFiles.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->Drive1));
    }
}

void TestSelectForm::enterWithRenameDisabledDoesNothing()
{
    // RENAME is still in its initial disabled state here, so Enter in the prefix box has no button
    // to press.
    m_form->FinalPreffix->setFocus();
    QTest::keyClick(m_form->FinalPreffix, Qt::Key_Return);
    QVERIFY(!m_form->extensionDialog());
    QVERIFY(m_form->isVisible());
}

void TestSelectForm::enterPressesRenameOrTheFocusedButton_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("dialogOpens");
    // False for QUIT alone. That row returns before dialogOpens is compared, so its value there
    // has no effect.
    QTest::addColumn<bool>("windowStays");
    QTest::newRow("prefix box: RENAME") << "FinalPreffix" << true << true;
    QTest::newRow("pattern box: RENAME") << "FiltSt" << true << true;
    QTest::newRow("SELECT focused: nothing") << "Accept" << false << true;
    QTest::newRow("UNSELECT focused: nothing") << "Desmarcar" << false << true;
    QTest::newRow("QUIT focused: ends") << "Cancelar" << false << false;
}

void TestSelectForm::enterPressesRenameOrTheFocusedButton()
{
    QFETCH(QString, focus);
    QFETCH(bool, dialogOpens);
    QFETCH(bool, windowStays);
    // RENAME enabled by a transfer, the rename list then emptied by a re-read: Enter is RENAME's
    // all the same.
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    // The click on the pattern box brings about the re-read. The two checks after it confirm the
    // unusual state the test needs: an empty rename list with RENAME still enabled.
    QTest::mouseClick(m_form->FiltSt, Qt::LeftButton);
    QCOMPARE(m_form->RenFiles->model()->rowCount(), 0);
    QVERIFY(m_form->Renomear->isEnabled());
    auto *target = m_form->findChild<QWidget *>(focus);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    if (!windowStays) {
        // Past this point m_form is null, so the row has to return before the checks that use it.
        QTRY_VERIFY(m_form.isNull());
        return;
    }
    QCOMPARE(m_form->extensionDialog() != nullptr, dialogOpens);
    // With SELECT focused, an Enter that pressed the button could have put files back in the
    // rename list; it must stay at 0.
    QCOMPARE(m_form->RenFiles->model()->rowCount(), 0);
}

void TestSelectForm::escapeQuits()
{
    m_form->NameList->selectAll();
    // Transfers the selected files to the rename list, so Escape is tried while there is work that
    // a quit would discard.
    m_form->AddToRenlist(false);
    QCOMPARE(m_form->RenFiles->model()->rowCount(), 2);
    QTest::keyClick(m_form->NameList, Qt::Key_Escape);
    QTRY_VERIFY(m_form.isNull());
}

void TestSelectForm::escapeInAPopupOnlyClosesIt_data()
{
    QTest::addColumn<QString>("popup");
    QTest::newRow("open drive list") << "Drive1";
    QTest::newRow("context menu of a text box") << "FinalPreffix";
}

void TestSelectForm::escapeInAPopupOnlyClosesIt()
{
    QFETCH(QString, popup);
    // Fills the rename list with both files, which gives the later check something to lose if
    // Escape did more than close the popup.
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    QCOMPARE(m_form->RenFiles->model()->rowCount(), 2);
    QWidget *open = popup == u"Drive1" ? UiDriver::dropDown(m_form->Drive1)
                                       : UiDriver::openContextMenu(m_form->findChild<QWidget *>(popup));
    QVERIFY(open);
    // A popup may be hidden or deleted when it closes. The guarded pointer lets the wait below
    // accept either without reading a dead object.
    QPointer<QWidget> shown = open;
    UiDriver::typeKey(m_form, Qt::Key_Escape);
    QTRY_VERIFY(shown.isNull() || !shown->isVisible());
    // A quit would close the window at once; nothing is waiting to close it later.
    QCoreApplication::processEvents();
    // The guarded window pointer is tested before it is used, since a quit would have made it
    // null.
    QVERIFY(m_form);
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_form->RenFiles->model()->rowCount(), 2);
    // The next Escape reaches the window itself.
    UiDriver::typeKey(m_form, Qt::Key_Escape);
    QTRY_VERIFY(m_form.isNull());
}

void TestSelectForm::enterInTheOpenDriveListChoosesTheEntry()
{
    // Two volumes, given as data: the root and one mounted under the system's temporary folder.
    QTemporaryDir other;
    QVERIFY(other.isValid());
    // Mount points are compared as bytes, so the path is converted to the file system's encoding
    // once and reused for the mount line and the checks.
    const QByteArray otherVolume = QFile::encodeName(other.path());
    FakeOsScope os;
    // Set before the list is opened, so that Key_Down has a second entry to move to.
    os->setMountInfo(FakeOs::mountLine("/", "ext4") + FakeOs::mountLine(otherVolume, "ext4"));
    // RENAME has to be enabled here: an Enter that slipped past the open list would then open the
    // extension dialog, and the checks below would notice.
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    QVERIFY(m_form->Renomear->isEnabled());
    // Connected just before the first choice, so the counts of 1 and 2 below stand for the two
    // Enter presses.
    QSignalSpy chosen(m_form->Drive1, &DriveList::driveChanged);

    // Enter on the entry shown chooses it again; Enter on the next one moves there.
    QAbstractItemView *open = UiDriver::dropDown(m_form->Drive1);
    UiDriver::typeKey(m_form, Qt::Key_Return);
    QTRY_VERIFY(!open->isVisible());
    QVERIFY(!m_form->extensionDialog());
    QCOMPARE(chosen.count(), 1);
    // Choosing the drive already shown still counts as a drive change and empties the rename list,
    // from the transferred files to 0.
    QCOMPARE(m_form->RenFiles->model()->rowCount(), 0);
    UiDriver::dropDown(m_form->Drive1);
    UiDriver::typeKey(m_form, Qt::Key_Down);
    UiDriver::typeKey(m_form, Qt::Key_Return);
    // The pointer from the first opening is used again, so this relies on the drive list showing
    // the same view each time it drops down.
    QTRY_VERIFY(!open->isVisible());
    QVERIFY(!m_form->extensionDialog());
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(m_form->Drive1->currentVolume().mountPoint, otherVolume);
    QCOMPARE(m_form->Dir1->path(), otherVolume);
}

void TestSelectForm::openDriveListInTheListsColours()
{
    QTemporaryDir other;
    QVERIFY(other.isValid());
    FakeOsScope os;
    os->setMountInfo(FakeOs::mountLine("/", "ext4") + FakeOs::mountLine(QFile::encodeName(other.path()), "ext4"));
    QAbstractItemView *open = UiDriver::dropDown(m_form->Drive1);
    QCOMPARE(open->model()->rowCount(), 2);
    // The entry not highlighted, right of its text.
    const QImage shown = open->viewport()->grab().toImage();
    // With two rows, the one not highlighted is the other one: 1 when row 0 is current, 0
    // otherwise. The highlighted row would show the selection colour instead of peach.
    const int notHighlighted = open->currentIndex().row() == 0 ? 1 : 0;
    // Clipped to the viewport, because a row can reach beyond what is visible and the sampled
    // point must lie inside the grabbed image.
    const QRect row = open->visualRect(open->model()->index(notHighlighted, 0)) & open->viewport()->rect();
    const QPointF inRow(row.right() - 3, row.center().y());
    // The grabbed image is in device pixels, so the point is scaled first: x = 181 becomes 362 at
    // a ratio of 2.
    QCOMPARE(QColor(shown.pixel((inRow * shown.devicePixelRatio()).toPoint())), QColor(0xFF, 0xE0, 0xC0));
    // Closes the list so that no popup stays open when the test ends.
    UiDriver::typeKey(m_form, Qt::Key_Escape);
    QTRY_VERIFY(!open->isVisible());
}

void TestSelectForm::theKeyAfterAClosedDropDownActsAtOnce_data()
{
    QTest::addColumn<int>("closing");
    QTest::addColumn<int>("next");
    QTest::addColumn<bool>("queued"); // as the desktop queues keys, or handed over at once
    // Three key pairs, each delivered in two ways, give six rows.
    for (const bool queued : {true, false}) {
        const char *how = queued ? "queued" : "at once";
        QTest::addRow("Escape, then Escape quits (%s)", how) << int(Qt::Key_Escape) << int(Qt::Key_Escape) << queued;
        QTest::addRow("Escape, then Enter is RENAME (%s)", how) << int(Qt::Key_Escape) << int(Qt::Key_Return) << queued;
        QTest::addRow("Enter, then Escape quits (%s)", how) << int(Qt::Key_Return) << int(Qt::Key_Escape) << queued;
    }
}

void TestSelectForm::theKeyAfterAClosedDropDownActsAtOnce()
{
    QFETCH(int, closing);
    QFETCH(int, next);
    QFETCH(bool, queued);
    // Sends a key by the route the row names. The queued route also needs the key's text, and that
    // choice covers just the two keys used in the rows: the escape character for Escape, a
    // carriage return for Return.
    const auto type = [&](int key) {
        if (queued)
            DesktopInput::key(m_form, Qt::Key(key),
                              key == Qt::Key_Escape ? QStringLiteral("\x1b") : QStringLiteral("\r"));
        else
            UiDriver::typeKey(m_form, Qt::Key(key));
    };
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    QVERIFY(m_form->Renomear->isEnabled());
    QPointer<QAbstractItemView> open = UiDriver::dropDown(m_form->Drive1);
    type(closing);
    QTRY_VERIFY(!open->isVisible());
    // The closing key did only that.
    QCoreApplication::processEvents();
    // A closing key that also reached the window would have quit it, for Escape, or opened the
    // dialog, for Enter.
    QVERIFY(m_form && m_form->isVisible());
    QVERIFY(!m_form->extensionDialog());
    // A drive change empties the rename list, so the files are transferred again and the next key
    // meets the same state as in the other rows.
    if (closing == Qt::Key_Return) // the entry shown is chosen again: a drive change
        UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);

    type(next);
    // Escape must end the window and Enter must bring up the dialog; the dialog pointer is tested
    // before its visibility, as it may still be null during the retries.
    if (next == Qt::Key_Escape)
        QTRY_VERIFY(m_form.isNull());
    else
        QTRY_VERIFY(m_form->extensionDialog() && m_form->extensionDialog()->isVisible());
}

void TestSelectForm::accessKeysMoveTheFocus_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");
    QTest::newRow("Alt+S: SELECT") << int(Qt::Key_S) << "Accept";
    QTest::newRow("Alt+U: UNSELECT") << int(Qt::Key_U) << "Desmarcar";
}

void TestSelectForm::accessKeysMoveTheFocus()
{
    QFETCH(int, key);
    QFETCH(QString, button);
    m_form->NameList->selectAll();
    m_form->AddToRenlist(false);
    // With both entries selected, an UNSELECT that was really pressed would have something to take
    // out; the count of 2 at the end shows that only the focus moved.
    m_form->RenFiles->selectAll();
    m_form->NameList->setFocus();
    QTest::keyClick(m_form->NameList, Qt::Key(key), Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), button);
    // An animated click would hold the button down now.
    QVERIFY(!static_cast<QPushButton *>(QApplication::focusWidget())->isDown());
    QCOMPARE(m_form->RenFiles->model()->rowCount(), 2);
}

void TestSelectForm::accessKeysPressRenameAndQuit()
{
    // Enabled directly, without a transfer, since a disabled button would ignore its access key.
    m_form->Renomear->setEnabled(true);
    QTest::keyClick(m_form->FinalPreffix, Qt::Key_R, Qt::AltModifier);
    QVERIFY(m_form->extensionDialog());
    // Sent while the extension dialog is open, so QUIT has to work from the main window even then.
    QTest::keyClick(m_form, Qt::Key_Q, Qt::AltModifier);
    QTRY_VERIFY(m_form.isNull());
}

void TestSelectForm::closeByTheWindowManagerIsQuit()
{
    m_form->Renomear->setEnabled(true);
    QTest::mouseClick(m_form->Renomear, Qt::LeftButton);
    // Guarded, so that the test can watch the dialog go away together with the window.
    QPointer<Extension> dialog = m_form->extensionDialog();
    QVERIFY(dialog);
    // close() returns true only if the window accepted the close event; a refusal to quit would
    // fail here.
    QVERIFY(m_form->close());
    QTRY_VERIFY(m_form.isNull());
    QTRY_VERIFY(dialog.isNull());
}

void TestSelectForm::everyControlHasAnAccessibleName()
{
    // The words of the background picture reach a screen reader through the controls' names.
    const QStringList pictureWords = {"filter",
                                      "prefix",
                                      "starting number",
                                      "increment",
                                      "SOURCE FILES",
                                      "TARGET PARAMETERS",
                                      "TARGET FILES & NUMBERS"};
    QString allNames;
    // Direct children only: inner widgets such as list viewports and scroll bars need no names of
    // their own.
    for (QWidget *control : m_form->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        // The separator keeps neighbouring names apart. Without it, one ending in "pre" followed
        // by one starting with "fix" would pass as "prefix".
        allNames += control->accessibleName() + QLatin1Char('|');
    }
    // The match is case-sensitive and may fall anywhere in a name, so one name can supply several
    // of the words.
    for (const QString &word : pictureWords)
        QVERIFY2(allNames.contains(word), qPrintable(word));
    // Shows the pattern in full: the group heading, a colon, then the box's own label.
    QCOMPARE(m_form->StNumber->accessibleName(), QStringLiteral("TARGET PARAMETERS: starting number"));
}

QTEST_MAIN(TestSelectForm)
#include "tst_selectform.moc"
