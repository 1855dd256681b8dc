// What the window tells a screen reader, asked in the process itself: the press action of SELECT
// and UNSELECT, names and roles, the footer's description. tst_screenreader asks the same
// through a real AT-SPI client.
#include "mainwindowtest.h"

#include "dirlist.h"
#include "drivelist.h"
#include "filelist.h"
#include "tempfolder.h"
#include "textorodape.h"
#include "uidriver.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

// Works the shown main window through Qt's accessibility interfaces and checks the answers against
// the widgets and models behind them. The test folder is filled and made current once, before any
// test, and the tests count on its three names in order. Transfers go through press(), which runs
// a button's press action and delivers the queued result, so row counts can be read straight after
// it. The other tests read names, roles, selections and descriptions from the same interfaces.
class TestAccessibility : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();

    void pressActionTransfers();
    void namesAndRoles();
    void listsOfferTheirSelection();
    void footerDescribesItsHelp();

private:
    static void press(QWidget *control);
    int renCount() const { return m_form->RenFiles->model()->rowCount(); }

    TempFolder m_folder;
};

void TestAccessibility::initTestCase()
{
    // The order matters: row 1 is B.TXT, and child 2 of the file list is expected to be C.TXT.
    m_folder.makeFiles({"A.TXT", "B.TXT", "C.TXT"});
    QVERIFY(QDir::setCurrent(m_folder.pathText()));
}

// A QVERIFY that fails here returns from this helper only; the calling test runs on to its own
// checks.
void TestAccessibility::press(QWidget *control)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    QVERIFY(iface && iface->actionInterface());
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Without this the caller would compare row counts before the button's queued event had been
    // handled.
    QCoreApplication::sendPostedEvents(control); // the press comes as the mouse's would, queued
}

void TestAccessibility::pressActionTransfers()
{
    // As a left-button release without Shift: the selected files only, then the selected entry.
    UiDriver::clickRow(m_form->NameList, 1);
    press(m_form->Accept);
    QCOMPARE(renCount(), 1);
    // The number list has to gain its row together with the rename list.
    QCOMPARE(m_form->List1->model()->rowCount(), 1);
    QVERIFY(m_form->Renomear->isEnabled());
    press(m_form->Desmarcar);
    QCOMPARE(renCount(), 1); // nothing selected there yet
    UiDriver::clickRow(m_form->RenFiles, 0);
    press(m_form->Desmarcar);
    QCOMPARE(renCount(), 0);
    // The rename button follows the list: enabled with one entry, disabled again once the last is
    // taken out.
    QVERIFY(!m_form->Renomear->isEnabled());
}

void TestAccessibility::namesAndRoles()
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_form);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Tallyo 1.3"));

    QAccessibleInterface *drive = QAccessible::queryAccessibleInterface(m_form->Drive1);
    QCOMPARE(drive->role(), QAccessible::ComboBox);
    QCOMPARE(drive->text(QAccessible::Name), QStringLiteral("SOURCE FILES: drive"));
    QCOMPARE(drive->text(QAccessible::Value), m_form->Drive1->currentText());
    QVERIFY(drive->textInterface());
    // Reads from 0 to the character count, so the text interface must give the whole entry, not a
    // part.
    QCOMPARE(drive->textInterface()->text(0, drive->textInterface()->characterCount()), m_form->Drive1->currentText());
    QCOMPARE(drive->childCount(), 1);
    QCOMPARE(drive->child(0)->role(), QAccessible::List);

    // Every control, down to the drive list's own list, says what it is.
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *control = window->child(i);
        QVERIFY2(!control->text(QAccessible::Name).isEmpty(), qPrintable(control->object()->objectName()));
    }
    // The loop above visits the window's direct children only, so the list inside the drive box is
    // checked by itself.
    QVERIFY(!drive->child(0)->text(QAccessible::Name).isEmpty());
    QCOMPARE(QAccessible::queryAccessibleInterface(m_form->Accept)->role(), QAccessible::Button);
}

void TestAccessibility::listsOfferTheirSelection()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // A screen reader picks files and entries through the lists' selection and reads it back.
    QAccessibleInterface *files = QAccessible::queryAccessibleInterface(m_form->NameList);
    QAccessibleSelectionInterface *picked = files->selectionInterface();
    QVERIFY(picked);
    // Starts from an empty selection, so that the count of 2 below comes from these two picks
    // alone.
    QVERIFY(picked->clear());
    QVERIFY(picked->select(files->child(0)));
    QVERIFY(picked->select(files->child(2)));
    QCOMPARE(picked->selectedItemCount(), 2);
    // The index counts selected items, not rows: with rows 0 and 2 picked, item 1 is row 2, C.TXT.
    QCOMPARE(picked->selectedItem(1)->text(QAccessible::Name), QStringLiteral("C.TXT"));
    // The view's own selection model must agree, since SELECT is pressed next and has to transfer
    // these two files.
    QCOMPARE(m_form->NameList->selectionModel()->selectedRows().size(), 2);
    press(m_form->Accept);
    QCOMPARE(renCount(), 2);

    QAccessibleInterface *numbers = QAccessible::queryAccessibleInterface(m_form->List1);
    QVERIFY(numbers->selectionInterface());
    QAccessibleInterface *entries = QAccessible::queryAccessibleInterface(m_form->RenFiles);
    QAccessibleSelectionInterface *chosen = entries->selectionInterface();
    QVERIFY(chosen);
    // The rename list now holds A.TXT and C.TXT, so child 1 is C.TXT although it was child 2 in
    // the file list.
    QVERIFY(chosen->select(entries->child(1)));
    QCOMPARE(chosen->selectedItemCount(), 1);
    QCOMPARE(chosen->selectedItem(0)->text(QAccessible::Name), QStringLiteral("C.TXT"));
    press(m_form->Desmarcar);
    QCOMPARE(renCount(), 1);

    // The folder list's selection is the open folder.
    QAccessibleInterface *folders = QAccessible::queryAccessibleInterface(m_form->Dir1);
    QVERIFY(folders->selectionInterface());
    QCOMPARE(folders->selectionInterface()->selectedItemCount(), 1);
    QCOMPARE(folders->selectionInterface()->selectedItem(0)->text(QAccessible::Name),
             QDir(m_folder.pathText()).dirName());
#else
    QSKIP("Qt 6.4 offers a screen reader no selection interface (QAccessibleSelectionInterface is new in 6.5)");
#endif
}

void TestAccessibility::footerDescribesItsHelp()
{
    // The same interface is read twice, so its description must follow the footer's current help
    // and not stay as it was when first asked.
    QAccessibleInterface *footer = QAccessible::queryAccessibleInterface(m_form->Rodape);
    m_form->Accept->setFocus(Qt::TabFocusReason);
    QCOMPARE(footer->text(QAccessible::Description), TextoRodape(9));
    // A press with no release: the description is read while the button is still down.
    QTest::mousePress(m_form->Rodape, Qt::LeftButton);
    QCOMPARE(footer->text(QAccessible::Description), TextoRodape(14));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
