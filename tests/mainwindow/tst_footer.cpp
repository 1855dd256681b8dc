// The footer help: every control explains itself when it takes the focus or the mouse passes.
#include "mainwindowtest.h"

#include "desktopinput.h"
#include "dirlist.h"
#include "drivelist.h"
#include "filelist.h"
#include "tempfolder.h"
#include "textorodape.h"
#include "uidriver.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// Drives the main window with focus changes, mouse moves, presses and keys, and compares the
// footer label with TextoRodape() for an expected index. texts() pins the wording of indexes 0 to
// 14, so the other tests can name a text by its number. bindings() takes control, action and index
// from a table; the tests after it cover input that must leave the text alone, the label's height
// and the text at the start. Many steps first put a known text in the footer with ImprimaRodape(),
// so that a match at the end cannot be a leftover.
class TestFooter : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Qt Test runs a slot once for each row that the slot of the same name ending in _data adds,
    // so the two names must stay in step.
    void texts_data();
    void texts();
    void bindings_data();
    void bindings();
    void disabledRenameGivesNothing();
    void backgroundChangesNothing();
    void growsAndShrinks();
    void firstTextWhenShown();
    void focusThatOnlyComesBackChangesNothing();

private:
    QWidget *control(const QString &name) const;
    TempFolder m_folder;
};

void TestFooter::initTestCase()
{
    m_folder.makeFiles(QStringList{"A.TXT"});
    // The window lists the current folder, so this keeps the listing independent of where the test
    // is started.
    QVERIFY(QDir::setCurrent(m_folder.pathText()));
}

QWidget *TestFooter::control(const QString &name) const
{
    // The name is matched against objectName at any depth below the window. An unknown name gives
    // null, which bindings() checks before it uses the result.
    return m_form->findChild<QWidget *>(name);
}

void TestFooter::texts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "";
    QTest::newRow("1") << 1 << "Choose the disk drive... Use arrow keys or mouse";
    QTest::newRow("2")
        << 2 << "Choose the directory... Double click on directory or use arrows to move and space to select.";
    // Adjacent literals join into one string and the comparison is exact, so the double spaces
    // inside these texts count.
    QTest::newRow("3") << 3
                       << "Click or double-click on file(s) to select (multiple selections allowed using SHIFT or "
                          "CONTROL).  Use arrows with SHIFT for multiple selections using the keyboard.";
    QTest::newRow("4") << 4 << "Click here to quit.";
    QTest::newRow("5") << 5
                       << "use filter parameters to see only matching file(s)...   Click on the box to type a pattern "
                          "and click again to process";
    QTest::newRow("6") << 6 << "Fill with a name to be used as a prefix on the target file(s)...";
    QTest::newRow("7") << 7
                       << "What is the starting number for the target file(s)...  After changing this number click on "
                          "the TARGET FILES or TARGET NUMBER window to update the TARGET NUMBER LIST.";
    QTest::newRow("8") << 8
                       << "Numbers will grow or decay?  Fill here with the increment factor (positive or "
                          "negative)...  After changing this number click on the TARGET FILES or TARGET NUMBER window "
                          "to update the TARGET NUMBER LIST.";
    QTest::newRow("9") << 9 << "Click here to select the file(s) to rename...  Use SHIFT click to select all.";
    QTest::newRow("10") << 10 << "Click here to unselect the file(s) to rename...  Use SHIFT click to unselect all.";
    QTest::newRow("11") << 11
                        << "Here you see the number assigned to the target file(s).  When scrolling this window, click "
                           "on an item to update the TARGET FILES WINDOW";
    QTest::newRow("12")
        << 12
        << "In this column you see the file(s) to rename.  When scrolling this window, click on an item "
           "to update the TARGET NUMBER WINDOW";
    QTest::newRow("13") << 13 << "Click here to start renaming";
    QTest::newRow("14") << 14
                        << "Here you see a quick help about everything in this program; just place the mouse above the "
                           "item";
}

void TestFooter::texts()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QCOMPARE(TextoRodape(index), text);
}

void TestFooter::bindings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("index"); // -1: the footer keeps what it showed
    // A control can have different answers for focus and mouse: Drive1 gives text 1 on focus and
    // nothing on a mouse move, List1 nothing on focus and text 11 on a move.
    const struct
    {
        const char *name;
        int focus;
        int mouse;
    } table[] = {
        {"Drive1", 1, -1},    {"Dir1", 2, 2},         {"NameList", 3, 3}, {"Cancelar", 4, 4},
        {"FiltSt", 5, 5},     {"FinalPreffix", 6, 6}, {"StNumber", 7, 7}, {"IncrementValue", 8, 8},
        {"Accept", 9, 9},     {"Desmarcar", 10, 10},  {"List1", -1, 11},  {"RenFiles", 12, 12},
        {"Renomear", 13, 13},
    };
    // Makes two rows of each entry: Dir1 becomes "Dir1 focus" and "Dir1 mouse", both expecting 2.
    for (const auto &row : table) {
        QTest::addRow("%s focus", row.name) << row.name << "focus" << row.focus;
        QTest::addRow("%s mouse", row.name) << row.name << "mouse" << row.mouse;
    }
    QTest::newRow("Rodape mouse") << "Rodape"
                                  << "mouse" << -1;
    QTest::newRow("Rodape press") << "Rodape"
                                  << "press" << 14;
    // The pointer was there already (the window came up under it): a press and no movement.
    QTest::newRow("List1 click without a movement") << "List1"
                                                    << "click" << 11;
    QTest::newRow("RenFiles click without a movement") << "RenFiles"
                                                       << "click" << 12;
    QTest::newRow("Accept mouse with a button held") << "Accept"
                                                     << "drag" << 9;
}

void TestFooter::bindings()
{
    QFETCH(QString, name);
    QFETCH(QString, action);
    QFETCH(int, index);
    // RENAME starts disabled, and a disabled widget takes no focus, so its focus row could not
    // pass without this.
    m_form->Renomear->setEnabled(true);
    QWidget *target = control(name);
    QVERIFY(target);
    // Start from a text no binding gives, with the focus parked on a control of known text.
    m_form->Cancelar->setFocus();
    // Comes after the focus change, which may itself write QUIT's text.
    m_form->ImprimaRodape(0);
    // In a scroll area the viewport covers the contents and receives the mouse events, so the
    // input goes there; focus still goes to the control itself.
    QWidget *surface = target;
    if (auto *view = qobject_cast<QAbstractScrollArea *>(target))
        surface = view->viewport();
    if (action == QLatin1String("focus")) {
        // Focusing a widget that already has the focus sends no event. For QUIT the focus first
        // moves to SELECT, whose text 9 is then cleared, so the 4 that follows can only come from
        // QUIT.
        if (target == m_form->Cancelar)
            m_form->Accept->setFocus();
        m_form->ImprimaRodape(0);
        target->setFocus(Qt::TabFocusReason);
    } else if (action == QLatin1String("mouse")) {
        QTest::mouseMove(surface, surface->rect().center());
        // The second position differs by a pixel, so there is a real movement even if the pointer
        // was already at the centre.
        QTest::mouseMove(surface, surface->rect().center() + QPoint(1, 1));
    } else if (action == QLatin1String("drag")) {
        // Built by hand to carry a held left button: the button that caused the event is none, as
        // for any move, while the buttons held include the left one.
        QMouseEvent move(QEvent::MouseMove, QPointF(surface->rect().center()),
                         surface->mapToGlobal(QPointF(surface->rect().center())), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(surface, &move);
    } else if (action == QLatin1String("click")) {
        QTest::mouseMove(surface, surface->rect().center());
        if (target->focusPolicy() != Qt::NoFocus)
            target->setFocus(); // no text from the focus either
        // Wipes what the move and the focus wrote, so the text that follows comes from the click
        // alone.
        m_form->ImprimaRodape(0);
        DesktopInput::click(surface, surface->rect().center());
        QTRY_COMPARE(m_form->Rodape->text(), TextoRodape(index));
    } else {
        UiDriver::pressAndRelease(surface);
    }
    // An index of -1 is never passed to TextoRodape(); such a row expects the footer still blank.
    QCOMPARE(m_form->Rodape->text(), index < 0 ? QString() : TextoRodape(index));
}

void TestFooter::disabledRenameGivesNothing()
{
    QVERIFY(!m_form->Renomear->isEnabled());
    m_form->ImprimaRodape(5);
    QTest::mouseMove(m_form->Renomear, m_form->Renomear->rect().center());
    QTest::mouseMove(m_form->Renomear, m_form->Renomear->rect().center() + QPoint(2, 0));
    QCOMPARE(m_form->Rodape->text(), TextoRodape(5));
    // The same kind of movement now gives text 13, which shows that the silence before came from
    // the disabled state.
    m_form->Renomear->setEnabled(true);
    QTest::mouseMove(m_form->Renomear, m_form->Renomear->rect().center());
    QTest::mouseMove(m_form->Renomear, m_form->Renomear->rect().center() + QPoint(1, 0));
    QCOMPARE(m_form->Rodape->text(), TextoRodape(13));
}

void TestFooter::backgroundChangesNothing()
{
    // From the pattern box across the bare background to SELECT.
    QTest::mouseMove(m_form->FiltSt, m_form->FiltSt->rect().center());
    QTest::mouseMove(m_form->FiltSt, m_form->FiltSt->rect().center() + QPoint(1, 0));
    QCOMPARE(m_form->Rodape->text(), TextoRodape(5));
    const QPoint bare(m_form->FiltSt->geometry().center().x(), m_form->FiltSt->geometry().bottom() + 40);
    // Guards the chosen point, 40 pixels below the pattern box: if a layout change puts a control
    // there, the test stops here instead of testing that control.
    QVERIFY(m_form->childAt(bare) == nullptr);
    QTest::mouseMove(m_form, bare);
    QTest::mouseMove(m_form, bare + QPoint(1, 1));
    QCOMPARE(m_form->Rodape->text(), TextoRodape(5));
    QTest::mouseMove(m_form->Accept, m_form->Accept->rect().center());
    QTest::mouseMove(m_form->Accept, m_form->Accept->rect().center() + QPoint(1, 0));
    QCOMPARE(m_form->Rodape->text(), TextoRodape(9));
}

void TestFooter::growsAndShrinks()
{
    // The label's place for a one-line text, in window coordinates. Text 8 wraps and may change
    // only the height; text 4 must bring back exactly this rectangle.
    const QRect oneLine(16, 392, 610, 13);
    m_form->ImprimaRodape(8);
    QCOMPARE(m_form->Rodape->geometry().topLeft(), oneLine.topLeft());
    QCOMPARE(m_form->Rodape->width(), oneLine.width());
    QVERIFY2(m_form->Rodape->height() >= 2 * m_form->Rodape->fontMetrics().lineSpacing(),
             qPrintable(QString::number(m_form->Rodape->height())));
    m_form->ImprimaRodape(4);
    QCOMPARE(m_form->Rodape->geometry(), oneLine);
}

void TestFooter::firstTextWhenShown()
{
    // Text 1 belongs to the focus on the drive list; it is waited for because it may arrive after
    // the window is shown.
    QTRY_COMPARE(m_form->Rodape->text(), TextoRodape(1));
}

void TestFooter::focusThatOnlyComesBackChangesNothing()
{
    // The opening text must be in before the mouse moves, or it could arrive late and replace text
    // 3.
    QTRY_COMPARE(m_form->Rodape->text(), TextoRodape(1));
    QWidget *files = m_form->NameList->viewport();
    QTest::mouseMove(files, files->rect().center());
    QTest::mouseMove(files, files->rect().center() + QPoint(1, 1));
    // The focus is on the drive list (text 1) while the footer shows the file list's text 3, so a
    // returning focus that wrote its text would be noticed below.
    QCOMPARE(m_form->Rodape->text(), TextoRodape(3));

    // Another window takes the activation and gives it back.
    QWidget other;
    other.setObjectName(QStringLiteral("other"));
    other.show();
    other.activateWindow();
    // Without waiting for the activation to really move, the main window might never lose it and
    // the check would prove nothing.
    QTRY_VERIFY(other.isActiveWindow());
    other.close();
    m_form->activateWindow();
    QTRY_VERIFY(m_form->isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), m_form->Drive1);
    QCOMPARE(m_form->Rodape->text(), TextoRodape(3));

    // The drive list, which has the focus, drops down and closes again.
    QAbstractItemView *open = UiDriver::dropDown(m_form->Drive1);
    UiDriver::typeKey(m_form, Qt::Key_Escape);
    QTRY_VERIFY(!open->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), m_form->Drive1);
    QCOMPARE(m_form->Rodape->text(), TextoRodape(3));

    // Tab is the user's.
    UiDriver::typeKey(m_form, Qt::Key_Tab);
    // A focus change made by key does write: the footer goes from 3 to the folder list's 2.
    QTRY_COMPARE(QApplication::focusWidget(), m_form->Dir1);
    QCOMPARE(m_form->Rodape->text(), TextoRodape(2));
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// after it or the program does not link.
QTEST_MAIN(TestFooter)
#include "tst_footer.moc"
