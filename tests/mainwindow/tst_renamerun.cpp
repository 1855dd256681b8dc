// The whole job as a user does it: pick files, RENAME, choose the extension, rename, and see
// the folder's new state; every failure stops the run with its message.
#include "mainwindowtest.h"

#include "desktopinput.h"
#include "dirlist.h"
#include "diskerrorbox.h"
#include "duringrun.h"
#include "extension.h"
#include "fakeos.h"
#include "fileerrorpolicy.h"
#include "filelist.h"
#include "messagebox.h"
#include "nextbox.h"
#include "numbercolumn.h"
#include "tempfolder.h"
#include "transferbutton.h"
#include "uidriver.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <memory>
#include <new>

// Drives the main window and the extension dialog with synthetic mouse and key input, then
// compares the folder on disk, the lists and the message boxes with what is expected. A typical
// test calls openFolder(), selectRows() and openDialog(), clicks Command1 and waits for runEnded()
// before it looks at the outcome. The renames run off the user-interface thread, so results are
// polled for and not read straight after the click. The tests share the inherited m_form and the
// folder in m_folder. Some tests put a hook in front of the rename call to throw from it or to
// hold it while other input arrives.
class TestRenameRun : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Qt Test runs these slots in the order they are declared. A slot ending in _data is not a
    // test itself: it fills the rows for the test of the same name, which then runs once for each
    // row.
    void dialogLook();
    void run_data();
    void run();
    void collisionWithAnExistingFile();
    void cancelAndEscape_data();
    void cancelAndEscape();
    void enterRenames_data();
    void enterRenames();
    void renameAgainWhileOpenKeepsTheText();
    void listEmptiedWhileOpen();
    void vanishedSourceIsReported_data();
    void vanishedSourceIsReported();
    void faultOnTheWorkerIsReported();
    void quitWithTheDialogOpen();
    void windowGoesWhileItsErrorBoxIsUp();
    void heldUntilTheRunEnds_data();
    void heldUntilTheRunEnds();

private:
    void openFolder(const QStringList &files);
    void selectRows(const QList<int> &rows);
    Extension *openDialog();
    QStringList column(QAbstractItemView *view) const;

    // Null until the first openFolder(). A later call builds the new folder first and only then
    // lets go of the old one.
    std::unique_ptr<TempFolder> m_folder;
};

// Qt Test runs this once before the first test. If the check fails, none of the tests below are
// run.
void TestRenameRun::initTestCase()
{
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
}

// A failed QVERIFY here leaves only this helper, not the test that called it. The failure is still
// recorded for that test.
void TestRenameRun::openFolder(const QStringList &files)
{
    m_folder = std::make_unique<TempFolder>(); // a fresh folder for each test
    // The files are made before the window is pointed at the folder, so that the list it reads
    // already holds them.
    m_folder->makeFiles(files);
    QVERIFY(!m_form->Dir1->setPath(m_folder->path()).failed());
}

// Picks the rows and sends them to the rename list in one transfer. A test that needs another
// order than the folder's makes several transfers, as run() does for {{1}, {0}}.
void TestRenameRun::selectRows(const QList<int> &rows)
{
    // A selection left from an earlier transfer would otherwise go along with the new rows,
    // because the Ctrl+clicks below add to what is selected.
    m_form->NameList->clearSelection();
    for (int row : rows)
        UiDriver::clickRow(m_form->NameList, row, Qt::ControlModifier);
    UiDriver::pressAndRelease(m_form->Accept);
}

// Gives null both when the click made no dialog and when the dialog was not exposed in time. With
// the dialog already open it returns that same one, which renameAgainWhileOpenKeepsTheText()
// relies on.
Extension *TestRenameRun::openDialog()
{
    QTest::mouseClick(m_form->Renomear, Qt::LeftButton);
    Extension *dialog = m_form->extensionDialog();
    if (dialog)
        return QTest::qWaitForWindowExposed(dialog) ? dialog : nullptr;
    return dialog;
}

// Reads the display text of the model's first column, so it gives what the user sees and not the
// bytes of a name: a newline in a file name comes back as the replacement character.
QStringList TestRenameRun::column(QAbstractItemView *view) const
{
    QStringList rows;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        rows << view->model()->index(row, 0).data().toString();
    return rows;
}

void TestRenameRun::dialogLook()
{
    openFolder({"A.TXT"});
    selectRows({0});
    Extension *dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("EXTENSION FILE NAME"));
    QCOMPARE(dialog->size(), QSize(546, 281));
    QVERIFY(!dialog->isModal());
    QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(dialog->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
    // The whole frame is centred, not just the 546 by 281 client area. With no window decoration
    // on an 800 by 600 screen this gives (127, 159), both halves rounded down.
    const QRect screen = dialog->screen()->geometry();
    QCOMPARE(dialog->frameGeometry().topLeft(), QPoint((screen.width() - dialog->frameGeometry().width()) / 2,
                                                       (screen.height() - dialog->frameGeometry().height()) / 2));
    QCOMPARE(dialog->ChangeString->text(), QStringLiteral("*"));
    QCOMPARE(dialog->ChangeString->geometry(), QRect(32, 104, 353, 25));
    QCOMPARE(dialog->Label5->text(), QStringLiteral("What To Do ?"));
    QCOMPARE(dialog->ChangeLabel->text(), QStringLiteral("(up to 255 characters)"));
    QCOMPARE(dialog->Command1->text(), QStringLiteral("&RENAME"));
    QCOMPARE(dialog->Command2->text(), QStringLiteral("&CANCEL"));
    QVERIFY(dialog->Command1->isDefault());
    // Only direct children are asked for, so widgets that a control builds inside itself are left
    // out. The object name in the message tells which control lacks its accessible name.
    for (QWidget *control : dialog->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    // Focus comes with the activation of the window, which can lag behind its exposure, hence the
    // wait. The two Tab presses that follow need the focus to start in the text box.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->ChangeString));
    QTest::keyClick(dialog->ChangeString, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->Command1));
    QTest::keyClick(dialog->Command1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->Command2));
    // No limit on the extension text.
    dialog->ChangeString->setText(QString(40000, QLatin1Char('x')));
    // A QLineEdit cuts its text at 32767 characters unless told otherwise, so 40000 is kept only
    // when that limit has been raised.
    QCOMPARE(dialog->ChangeString->text().size(), 40000);
    // The main window stays usable while the dialog is open.
    QVERIFY(m_form->isEnabled());
    QVERIFY(!QApplication::activeModalWidget());
}

// One row is one complete job: the files, how they are transferred, the number settings, the
// extension and the expected end state. The expected names are listed in name order, which need
// not be the order of the renames.
void TestRenameRun::run_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QList<QList<int>>>("transfers"); // each a SELECT of these rows; none: Shift + SELECT
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("increment");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("onDisk");
    // Chooses which lists run() expects afterwards, not whether a file was renamed. The row that
    // ends at -1 renames nothing and still has true here, because the folder is read again and the
    // rename list emptied.
    QTest::addColumn<bool>("renameOK");
    QTest::addColumn<QString>("box"); // the text of the box the run shows, empty for none

    const QStringList abc{"A.TXT", "B.DOC", "C"};
    const QStringList threeTxt{"A.TXT", "B.TXT", "C.TXT"};
    // This is one transfer with no rows, which run() turns into Shift + SELECT. A list without any
    // transfer would skip the loop there and leave the rename list empty.
    const QList<QList<int>> all{{}};
    const QString collision = DiskErrorMessage(58);
    // The name C has no extension to keep, so its new name gets none and no dot either. The start
    // text 0001 also sets the padding to four digits.
    QTest::newRow("* keeps each extension")
        << abc << all << "0001"
        << "0001"
        << "*" << QStringList{"UNTITLED0001.TXT", "UNTITLED0002.DOC", "UNTITLED0003"} << true << "";
    QTest::newRow("TXT for all") << abc << all << "0001"
                                 << "0001"
                                 << "TXT" << QStringList{"UNTITLED0001.TXT", "UNTITLED0002.TXT", "UNTITLED0003.TXT"}
                                 << true << "";
    QTest::newRow("empty: no extension") << abc << all << "0001"
                                         << "0001"
                                         << "" << QStringList{"UNTITLED0001", "UNTITLED0002", "UNTITLED0003"} << true
                                         << "";
    // Row 1 is transferred first, so UNTITLED0002.TXT should become UNTITLED0001.TXT, a name the
    // other file still holds. The run stops there and the folder is unchanged.
    QTest::newRow("list order, not folder order: the first rename fails at once")
        << QStringList{"UNTITLED0001.TXT", "UNTITLED0002.TXT"} << QList<QList<int>>{{1}, {0}} << "0001"
        << "0001"
        << "*" << QStringList{"UNTITLED0001.TXT", "UNTITLED0002.TXT"} << false << collision;
    // The numbers go 5, 4, 3, so A.TXT becomes UNTITLED0005.TXT and C.TXT becomes
    // UNTITLED0003.TXT. The last number, 5 + 2 * -1 = 3, is not negative, so there is no warning.
    QTest::newRow("0005 -1: last number 3, runs")
        << threeTxt << all << "0005"
        << "-1"
        << "*" << QStringList{"UNTITLED0003.TXT", "UNTITLED0004.TXT", "UNTITLED0005.TXT"} << true << "";
    // The numbers would go 1, 0, -1. The negative last number stops the job before its first
    // rename, although 1 and 0 would have been usable.
    QTest::newRow("0001 -1: last number -1, warns and renames nothing")
        << threeTxt << all << "0001"
        << "-1"
        << "*" << threeTxt << true << incrementErrorText();
    QTest::newRow("control characters in the names: renamed by their bytes")
        << QStringList{"A\nB.TXT", "C\tD.TXT", "E\x7f\x1b.TXT"} << all << "0001"
        << "0001"
        << "*" << QStringList{"UNTITLED0001.TXT", "UNTITLED0002.TXT", "UNTITLED0003.TXT"} << true << "";
    // These numbers have 16 digits. Rounded to 15 significant digits all three would read the
    // same, and the second rename would collide with the first.
    QTest::newRow("past 10^15: every name its own")
        << threeTxt << all << "1000000000000001"
        << "1"
        << "*"
        << QStringList{"UNTITLED1000000000000001.TXT", "UNTITLED1000000000000002.TXT", "UNTITLED1000000000000003.TXT"}
        << true << "";
    // The start is 2^53 + 1, which a double cannot hold. The names 993, 991 and 989 at the end
    // come out right only if the number is not passed through a double.
    QTest::newRow("past 2^53, counting down")
        << threeTxt << all << "9007199254740993"
        << "-2"
        << "*"
        << QStringList{"UNTITLED9007199254740989.TXT", "UNTITLED9007199254740991.TXT", "UNTITLED9007199254740993.TXT"}
        << true << "";
    // Steps of 0.5 from .25 give .75 and then 1.25, so the whole part moves on at the third name.
    // The extension follows after a second dot.
    QTest::newRow("a fraction past 10^15")
        << threeTxt << all << "1000000000000000.25"
        << "0.5"
        << "*"
        << QStringList{"UNTITLED1000000000000000.25.TXT", "UNTITLED1000000000000000.75.TXT",
                       "UNTITLED1000000000000001.25.TXT"}
        << true << "";
    // The first two numbers, ending in 806 and 807, still fit and the third does not. Nothing is
    // renamed even so: the range has to be checked for the whole list before the first rename.
    QTest::newRow("past the largest 64-bit number: nothing renamed")
        << threeTxt << all << "9223372036854775806"
        << "1"
        << "*" << threeTxt << false << numberOutOfRangeText();
    // The second number, ending in 808, is the lowest that fits, and the third falls below it. As
    // in the row above, no file is touched.
    QTest::newRow("below the lowest 64-bit number, counting down: nothing renamed")
        << threeTxt << all << "-9223372036854775807"
        << "-1"
        << "*" << threeTxt << false << numberOutOfRangeText();
    // Both files want UNTITLED0001.TXT. A.TXT gets it, B.TXT collides, and the rename already done
    // is not taken back.
    QTest::newRow("increment 0: the second name is taken")
        << QStringList{"A.TXT", "B.TXT"} << QList<QList<int>>{{0, 1}} << "0001"
        << "0"
        << "*" << QStringList{"B.TXT", "UNTITLED0001.TXT"} << false << collision;
}

// Carries out one row of run_data() and checks the box, the folder and the lists, in that order.
// The boxes for start and increment are filled before the transfers because a transfer checks the
// numbers too.
void TestRenameRun::run()
{
    QFETCH(QStringList, files);
    QFETCH(QList<QList<int>>, transfers);
    QFETCH(QString, start);
    QFETCH(QString, increment);
    QFETCH(QString, extension);
    QFETCH(QStringList, onDisk);
    QFETCH(bool, renameOK);
    QFETCH(QString, box);

    openFolder(files);
    m_form->StNumber->setText(start);
    m_form->IncrementValue->setText(increment);
    for (const QList<int> &rows : transfers) {
        // The transfer's own check may warn already; answer it.
        MessageBox::setNextAnswer(BoxAnswer::Ok);
        if (rows.isEmpty())
            UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
        else
            selectRows(rows);
        // Takes back an answer the transfer did not use, so that it cannot close a later box
        // unnoticed.
        MessageBox::setNextAnswer(BoxAnswer::None);
    }
    // Kept in list order, which can differ from the order in files. After a failed run the rename
    // list must still show exactly this.
    const QStringList listed = column(m_form->RenFiles);
    Extension *dialog = openDialog();
    QVERIFY(dialog);
    // The dialog is deleted after the run, and this pointer then turns null by itself. The plain
    // pointer must not be used from that moment on.
    QPointer<Extension> watch = dialog;
    dialog->ChangeString->setText(extension);
    // Counted only now, so a warning already shown by a transfer is not taken for one from the
    // run.
    const int before = MessageBox::shownCount();
    // An answer is set for the rows that expect no box as well: an unwanted box is then found by
    // the count below instead of waiting for a user.
    MessageBox::setNextAnswer(BoxAnswer::Ok);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QTRY_VERIFY(runEnded());

    QCOMPARE(MessageBox::shownCount() - before, box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QCOMPARE(MessageBox::last().text, box);
    QTRY_VERIFY(watch.isNull());
    QCOMPARE(m_folder->entryTexts(), onDisk);
    if (renameOK) {
        // Re-read: the source list shows the folder, the rename list and the column are empty.
        QCOMPARE(column(m_form->NameList), onDisk);
        QCOMPARE(column(m_form->RenFiles), QStringList());
        QCOMPARE(column(m_form->List1), QStringList());
    } else {
        // No re-read: the lists show what they showed before the run.
        QCOMPARE(column(m_form->NameList), files);
        QCOMPARE(column(m_form->RenFiles), listed);
    }
    QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
}

// A.TXT becomes UNTITLED0001.TXT, B.TXT meets the existing UNTITLED0002.TXT, and C.TXT is never
// reached. The first rename stays on disk, while the lists go on showing the old names.
void TestRenameRun::collisionWithAnExistingFile()
{
    openFolder({"A.TXT", "B.TXT", "C.TXT", "UNTITLED0002.TXT"});
    selectRows({0, 1, 2});
    Extension *dialog = openDialog();
    QPointer<Extension> watch = dialog;
    // This one box is really shown, and closed with Enter as a user would.
    NextBox box(Qt::Key_Return);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QTRY_VERIFY(runEnded());
    QVERIFY(box.seen);
    QVERIFY(box.closedByKey);
    QCOMPARE(box.title, QStringLiteral("DISK ERROR"));
    QCOMPARE(box.text, DiskErrorMessage(58));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QTRY_VERIFY(watch.isNull());
    QCOMPARE(m_folder->entryTexts(), (QStringList{"B.TXT", "C.TXT", "UNTITLED0001.TXT", "UNTITLED0002.TXT"}));
    // No re-read: the lists show what they showed before the run.
    QCOMPARE(column(m_form->RenFiles), (QStringList{"A.TXT", "B.TXT", "C.TXT"}));
    QCOMPARE(column(m_form->NameList), (QStringList{"A.TXT", "B.TXT", "C.TXT", "UNTITLED0002.TXT"}));
}

void TestRenameRun::cancelAndEscape_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click on CANCEL") << "click";
    QTest::newRow("Escape in the text box") << "escape";
    QTest::newRow("Enter on CANCEL reached by Tab") << "enter";
}

// Three ways out of the dialog must have the same effect: no file renamed, the rename list kept
// and the main window still open.
void TestRenameRun::cancelAndEscape()
{
    QFETCH(QString, how);
    openFolder({"A.TXT", "B.TXT"});
    selectRows({0, 1});
    Extension *dialog = openDialog();
    QPointer<Extension> watch = dialog;
    dialog->ChangeString->setText("doc");
    if (how == u"click") {
        QTest::mouseClick(dialog->Command2, Qt::LeftButton);
    } else if (how == u"escape") {
        QTest::keyClick(dialog->ChangeString, Qt::Key_Escape);
    } else {
        // The focus on CANCEL, and Enter there: Enter presses the focused button, not RENAME.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->ChangeString));
        QTest::keyClick(dialog->ChangeString, Qt::Key_Tab);
        QTest::keyClick(dialog->Command1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->Command2));
        QTest::keyClick(dialog->Command2, Qt::Key_Return);
    }
    QTRY_VERIFY(watch.isNull());
    QCOMPARE(m_folder->entryTexts(), (QStringList{"A.TXT", "B.TXT"}));
    QCOMPARE(column(m_form->RenFiles), (QStringList{"A.TXT", "B.TXT"}));
    QVERIFY(m_form->isVisible());
    // Opening it again gives a fresh dialog: the "doc" typed before the cancel is gone and the
    // text starts at "*" again.
    dialog = openDialog();
    QCOMPARE(dialog->ChangeString->text(), QStringLiteral("*"));
}

void TestRenameRun::enterRenames_data()
{
    QTest::addColumn<int>("tabs");
    QTest::newRow("in the text box: the default RENAME") << 0;
    QTest::newRow("on RENAME reached by Tab") << 1;
}

void TestRenameRun::enterRenames()
{
    QFETCH(int, tabs);
    openFolder({"A.TXT"});
    selectRows({0});
    Extension *dialog = openDialog();
    QPointer<Extension> watch = dialog;
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->ChangeString));
    // The focused widget is asked for again at each key, so a key goes to wherever the Tab before
    // it moved the focus.
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(watch.isNull());
    QCOMPARE(m_folder->entryTexts(), QStringList{"UNTITLED0001.TXT"});
}

void TestRenameRun::renameAgainWhileOpenKeepsTheText()
{
    openFolder({"A.TXT"});
    selectRows({0});
    Extension *dialog = openDialog();
    dialog->ChangeString->setText("jpg");
    // Moved into the corner so that a second RENAME can be seen to place the dialog anew, while
    // its typed text stays.
    dialog->move(0, 0);
    QCOMPARE(openDialog(), dialog);
    QCOMPARE(dialog->ChangeString->text(), QStringLiteral("jpg"));
    QVERIFY(dialog->pos() != QPoint(0, 0));
}

void TestRenameRun::listEmptiedWhileOpen()
{
    openFolder({"A.TXT", "B.TXT"});
    selectRows({0, 1});
    Extension *dialog = openDialog();
    // Shift with this button empties the whole rename list behind the open dialog, so the run
    // starts with nothing to rename.
    UiDriver::pressAndRelease(m_form->Desmarcar, Qt::ShiftModifier);
    const int before = MessageBox::shownCount();
    // Made after the window read the folder. It can show up in the list only if a run without any
    // names still ends with a re-read.
    m_folder->makeFiles(QStringList{"NEW.TXT"});
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QTRY_VERIFY(runEnded());
    QCOMPARE(MessageBox::shownCount(), before);
    QCOMPARE(m_folder->entryTexts(), (QStringList{"A.TXT", "B.TXT", "NEW.TXT"}));
    // The re-read shows the file made meanwhile.
    QCOMPARE(column(m_form->NameList), (QStringList{"A.TXT", "B.TXT", "NEW.TXT"}));
}

void TestRenameRun::vanishedSourceIsReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("folderNow"); // a folder stands under the name instead
    QTest::addColumn<QString>("why");
    const QString gone = QStringLiteral("No such file or directory");
    QTest::newRow("plain name") << "B.TXT"
                                << "B.TXT" << false << gone;
    QTest::newRow("a newline in the name, shown on one line") << "B\nC.TXT"
                                                              << "B\ufffdC.TXT" << false << gone;
    QTest::newRow("a folder under the name now: not renamed as a file")
        << "B.TXT"
        << "B.TXT" << true << "A folder stands under this name now, not the file the list showed.";
}

// A.TXT is renamed first and the second name fails, so the test also shows that work done before
// the failure is kept.
void TestRenameRun::vanishedSourceIsReported()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFETCH(bool, folderNow);
    QFETCH(QString, why);
    openFolder({"A.TXT", name});
    selectRows({0, 1});
    // Removed after the transfer, so the rename list still holds a name whose file is gone.
    QVERIFY(QFile::remove(QFile::decodeName(m_folder->filePath(QFile::encodeName(name)))));
    // The system's rename would move a folder as readily as a file, so the run itself has to
    // notice that the kind has changed.
    if (folderNow)
        m_folder->makeFolder(QFile::encodeName(name));
    Extension *dialog = openDialog();
    QPointer<Extension> watch = dialog;
    const int before = MessageBox::shownCount();
    MessageBox::setNextAnswer(BoxAnswer::Ok);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QTRY_VERIFY(runEnded());
    QCOMPARE(MessageBox::shownCount() - before, 1);
    // The number, the system's description and the file that stopped the run.
    QCOMPARE(MessageBox::last().text, QStringLiteral("Error 53: ") + why + QStringLiteral("\nFile: ") + shown);
    QCOMPARE(MessageBox::last().title, QStringLiteral("DISK ERROR"));
    QTRY_VERIFY(watch.isNull());
    const QStringList left = folderNow ? QStringList{name, "UNTITLED0001.TXT"} : QStringList{"UNTITLED0001.TXT"};
    QCOMPARE(m_folder->entryTexts(), left);
    // The failed run does not read the folder again, so A.TXT is still listed although it now has
    // its new name on disk.
    QCOMPARE(column(m_form->NameList), (QStringList{"A.TXT", shown}));
}

void TestRenameRun::faultOnTheWorkerIsReported()
{
    openFolder({"A.TXT", "B.TXT"});
    selectRows({0, 1});
    Extension *dialog = openDialog();
    QPointer<Extension> watch = dialog;
    FakeOsScope os;
    // The hook runs just ahead of the rename, on the worker's thread. An exception that left a
    // thread uncaught would end the whole program, so it has to be caught there and carried over
    // as an error.
    os->before(FakeOs::Call::RenameNoReplace, [] { throw std::bad_alloc(); });
    const int before = MessageBox::shownCount();
    MessageBox::setNextAnswer(BoxAnswer::Ok);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QTRY_VERIFY(runEnded());
    // Told as a failure that stops the run, and the program goes on.
    QCOMPARE(MessageBox::shownCount() - before, 1);
    QCOMPARE(MessageBox::last().text,
             QStringLiteral("Error 75: The renames stopped on an unexpected fault (std::bad_alloc)."));
    QTRY_VERIFY(watch.isNull());
    // The fault came before the first rename was made, so both files keep their names.
    QCOMPARE(m_folder->entryTexts(), (QStringList{"A.TXT", "B.TXT"}));
    QCOMPARE(column(m_form->RenFiles), (QStringList{"A.TXT", "B.TXT"}));
    QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
}

// The dialog must go together with the main window, and leaving this way must not start the
// renames.
void TestRenameRun::quitWithTheDialogOpen()
{
    openFolder({"A.TXT"});
    selectRows({0});
    QPointer<Extension> dialog = openDialog();
    QTest::mouseClick(m_form->Cancelar, Qt::LeftButton);
    QTRY_VERIFY(m_form.isNull());
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(m_folder->entryTexts(), QStringList{"A.TXT"});
}

void TestRenameRun::windowGoesWhileItsErrorBoxIsUp()
{
    // The box goes with its window, and no second box follows for a window that is gone.
    QWidget *window = UiDriver::windowGoingUnderItsBox();
    const int before = MessageBox::shownCount();
    // The window is destroyed inside this call, so the plain pointer is not to be used after it.
    QVERIFY(!reportFileError(platform::FileError{platform::FileAlreadyExists, EEXIST, QString(), "A.TXT"}, window));
    QCOMPARE(MessageBox::shownCount(), before + 1);
    QVERIFY(!QApplication::activeModalWidget());
}

// The words in asked are compared letter for letter in the test. One that has no branch of its own
// in act would be treated as "input".
void TestRenameRun::heldUntilTheRunEnds_data()
{
    QTest::addColumn<QString>("asked"); // what reaches the windows while the renames wait
    QTest::addColumn<bool>("quits");    // the main window closes once the run has ended
    QTest::newRow("the desktop closes the main window") << "close window" << true;
    QTest::newRow("QUIT's delayed click, as its access key gives") << "quit click" << true;
    QTest::newRow("QUIT's access key, Alt+Q") << "alt q" << true;
    QTest::newRow("F6, a shortcut of the window's own") << "f6" << false;
    QTest::newRow("the desktop closes the dialog") << "close dialog" << false;
    QTest::newRow("a key, a click and the wheel") << "input" << false;
    QTest::newRow("a screen reader's press on SELECT") << "press" << false;
}

// Holds the first rename on the worker, sends one request to the windows, and lets the rename go
// on once the event loop has had its chance at the request. The request must have no effect during
// the run and its full effect afterwards.
void TestRenameRun::heldUntilTheRunEnds()
{
    QFETCH(QString, asked);
    QFETCH(bool, quits);
    openFolder({"A.TXT", "B.TXT"});
    selectRows({0, 1});
    // Row 1 is left selected so that a selection of row 0 at the end can only come from the click
    // sent during the run.
    UiDriver::clickRow(m_form->NameList, 1); // row 0 is clicked during the run
    // Enter in the prefix box opens the dialog and leaves the main window's focus there.
    m_form->FinalPreffix->setFocus();
    QTest::keyClick(m_form->FinalPreffix, Qt::Key_Return);
    QPointer<Extension> dialog = m_form->extensionDialog();
    QVERIFY(dialog && QTest::qWaitForWindowExposed(dialog));

    // The first rename waits until the test has seen what the windows do with the request.
    FakeOsScope os;
    QSemaphore carryOn;
    bool apart = false;
    os->before(FakeOs::Call::RenameNoReplace, [&] {
        // Written on the worker's thread, and read by the test only after runEnded().
        apart = QThread::currentThread() != QApplication::instance()->thread();
        // The wait ends after ten seconds even without a release, so a request that never settles
        // gives a failed test and not a worker stuck for good.
        carryOn.tryAcquire(1, 10000);
    });
    int closesAsked = 0;
    int buttonTicks = 0;
    bool shownMeanwhile = false;
    // A filter needs only the virtual eventFilter(), so this local class does without Q_OBJECT,
    // which a local class could not have.
    struct Watch : QObject
    {
        std::function<bool(QObject *, QEvent *)> f;
        bool eventFilter(QObject *o, QEvent *e) override { return f(o, e); }
    } watch;
    watch.f = [&](QObject *watched, QEvent *event) {
        if (event->type() == QEvent::Close && (watched == m_form || watched == dialog))
            ++closesAsked;
        // animateClick() presses the button at once and releases it from a timer. The timer event
        // shows that the delayed click came due while the renames were held.
        if (event->type() == QEvent::Timer && watched == m_form->Cancelar)
            ++buttonTicks;
        // The filter only counts. Returning true would swallow the event and hide what the windows
        // do with it.
        return false;
    };
    const auto act = [&] {
        // Installed only when the request is sent, so events from opening the dialog are not
        // counted.
        QApplication::instance()->installEventFilter(&watch);
        if (asked == u"close window") {
            DesktopInput::close(m_form);
        } else if (asked == u"close dialog") {
            DesktopInput::close(dialog);
        } else if (asked == u"quit click") {
            m_form->Cancelar->animateClick();
        } else if (asked == u"alt q") {
            // The access keys are the active window's: the main window's, once it is activated.
            m_form->activateWindow();
            DesktopInput::key(m_form, Qt::Key_Q, QStringLiteral("q"), Qt::AltModifier);
        } else if (asked == u"f6") {
            m_form->activateWindow();
            DesktopInput::key(m_form, Qt::Key_F6, QString());
        } else if (asked == u"press") {
            QAccessible::queryAccessibleInterface(m_form->Accept)
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::pressAction());
        } else {
            DesktopInput::key(m_form, Qt::Key_Z, QStringLiteral("Z"));
            DesktopInput::click(m_form->NameList->viewport(), UiDriver::rowCenter(m_form->NameList, 0));
            DesktopInput::wheel(m_form->NameList->viewport(), -1);
        }
        // Painted after what came before it: the loop has taken everything it may take by then.
        DesktopInput::expose(m_form);
        m_form->update();
    };
    QStringList filesWhenReleased; // what the folder held when SELECT took its release
    connect(m_form->Accept, &TransferButton::releasedWith, this, [&] { filesWhenReleased = m_folder->entryTexts(); });
    DuringTheRun during(
        m_form, act,
        [&] {
            // A close counts as delivered once its event has been seen, and the delayed click once
            // its timer has fired. For the other requests the paint asked for last is proof
            // enough.
            const bool done = (asked.startsWith(u"close") ? closesAsked > 0 : true) &&
                              (asked == u"quit click" ? buttonTicks > 0 : true);
            // Set afresh at each poll, so the last look before the release decides. The pointers
            // are tested first because a window wrongly closed may already be deleted.
            shownMeanwhile = m_form && m_form->isVisible() && dialog && dialog->isVisible();
            return done && during.paintsDuringRun > 0;
        },
        [&] { carryOn.release(); });
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QTRY_VERIFY(runEnded());

    // Without these two checks the test could pass although nothing was asked of the windows while
    // the run was held.
    QVERIFY(during.acted);
    QVERIFY(during.settled);
    QVERIFY2(apart, "the renames ran on the user-interface thread");
    QVERIFY2(shownMeanwhile, "a window closed while the run was in hand");
    QCOMPARE(m_folder->entryTexts(), (QStringList{"UNTITLED0001.TXT", "UNTITLED0002.TXT"}));
    // Held input may be delivered later, but none of it may have reached a receiver during the
    // run. The message names the receiver that got it too early.
    for (const DuringTheRun::Input &input : std::as_const(during.inputs))
        QVERIFY2(!input.duringRun, qPrintable(input.receiver));
    QTRY_VERIFY(dialog.isNull());
    // A shortcut held is taken after the run, by the control or the shortcut it belongs to.
    const auto shortcutTaken = [&](const QString &by) {
        return std::any_of(during.inputs.cbegin(), during.inputs.cend(), [&](const DuringTheRun::Input &input) {
            return input.type == QEvent::Shortcut && input.receiver == by;
        });
    };
    if (quits) {
        QTRY_VERIFY(m_form.isNull());
        if (asked == u"alt q")
            QVERIFY(shortcutTaken(QStringLiteral("Cancelar")));
        // The main window is gone here, so nothing below may touch m_form.
        return;
    }
    QVERIFY(m_form->isVisible());
    if (asked == u"input") {
        // Each acted on once the run had ended, on the lists the run left.
        QTRY_COMPARE(m_form->FinalPreffix->text(), QStringLiteral("UNTITLEDZ"));
        QTRY_COMPARE(m_form->NameList->selectedRows(), std::vector<int>{0});
        // The key, the click and the wheel make at least three deliveries. The wheel leaves no
        // other trace that is checked here.
        QTRY_COMPARE(during.inputs.size() >= 3, true);
    }
    if (asked == u"f6") {
        // The window's own focus widget is compared, which holds even if another window is the
        // active one at that moment.
        QTRY_COMPARE(m_form->focusWidget(), static_cast<QWidget *>(m_form->RenFiles));
        QVERIFY(shortcutTaken(QStringLiteral("QShortcut")));
    }
    // Had SELECT taken the press during the run, the folder would still have held A.TXT and B.TXT
    // at its release.
    if (asked == u"press")
        QTRY_COMPARE(filesWhenReleased, (QStringList{"UNTITLED0001.TXT", "UNTITLED0002.TXT"}));
}

// Creates a QApplication before the tests run, which widgets need. The .moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestRenameRun)
#include "tst_renamerun.moc"
