// The whole job as a user does it: pick files, RENAME, choose the extension, rename, and see
// the folder's new state; every failure stops the run with its message.
#include "mainwindowtest.h"

#include "dirlist.h"
#include "diskerrorbox.h"
#include "extension.h"
#include "filelist.h"
#include "messagebox.h"
#include "nextbox.h"
#include "numbercolumn.h"
#include "tempfolder.h"
#include "uidriver.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>

class TestRenameRun : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();

    void dialogLook();
    void threeFiles_data();
    void threeFiles();
    void collisionWithAnExistingFile();
    void firstRenameFailsAtOnce();
    void cancelAndEscape_data();
    void cancelAndEscape();
    void enterInTheTextBoxRenames();
    void negativeIncrement_data();
    void negativeIncrement();
    void incrementZero();
    void renameAgainWhileOpenKeepsTheText();
    void listEmptiedWhileOpen();
    void vanishedSourceIsReported();
    void quitWithTheDialogOpen();

private:
    void openFolder(const QStringList &files);
    void selectRows(const QList<int> &rows);
    Extension *openDialog();
    QStringList column(QAbstractItemView *view) const;

    std::unique_ptr<TempFolder> m_folder;
};

void TestRenameRun::initTestCase()
{
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
}

void TestRenameRun::openFolder(const QStringList &files)
{
    m_folder = std::make_unique<TempFolder>(); // a fresh folder for each test
    m_folder->makeFiles(files);
    QVERIFY(!m_form->Dir1->setPath(m_folder->path()).failed());
}

void TestRenameRun::selectRows(const QList<int> &rows)
{
    m_form->NameList->clearSelection();
    for (int row : rows)
        UiDriver::clickRow(m_form->NameList, row, Qt::ControlModifier);
    UiDriver::pressAndRelease(m_form->Accept);
}

Extension *TestRenameRun::openDialog()
{
    QTest::mouseClick(m_form->Renomear, Qt::LeftButton);
    Extension *dialog = m_form->extensionDialog();
    if (dialog)
        return QTest::qWaitForWindowExposed(dialog) ? dialog : nullptr;
    return dialog;
}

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
    for (QWidget *control : dialog->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->ChangeString));
    QTest::keyClick(dialog->ChangeString, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->Command1));
    QTest::keyClick(dialog->Command1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog->Command2));
    // No limit on the extension text.
    dialog->ChangeString->setText(QString(40000, QLatin1Char('x')));
    QCOMPARE(dialog->ChangeString->text().size(), 40000);
    // The main window stays usable while the dialog is open.
    QVERIFY(m_form->isEnabled());
    QVERIFY(!QApplication::activeModalWidget());
}

void TestRenameRun::threeFiles_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("* keeps each extension")
        << "*" << QStringList{"UNTITLED0001.TXT", "UNTITLED0002.DOC", "UNTITLED0003"};
    QTest::newRow("TXT for all") << "TXT" << QStringList{"UNTITLED0001.TXT", "UNTITLED0002.TXT", "UNTITLED0003.TXT"};
    QTest::newRow("empty: no extension") << "" << QStringList{"UNTITLED0001", "UNTITLED0002", "UNTITLED0003"};
}

void TestRenameRun::threeFiles()
{
    QFETCH(QString, extension);
    QFETCH(QStringList, after);
    openFolder({"A.TXT", "B.DOC", "C"});
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    QCOMPARE(column(m_form->RenFiles), (QStringList{"A.TXT", "B.DOC", "C"}));
    Extension *dialog = openDialog();
    QVERIFY(dialog);
    QPointer<Extension> watch = dialog;
    dialog->ChangeString->setText(extension);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QTRY_VERIFY(watch.isNull());
    QCOMPARE(m_folder->entryTexts(), after);
    QCOMPARE(column(m_form->NameList), after);
    QCOMPARE(column(m_form->RenFiles), QStringList());
    QCOMPARE(column(m_form->List1), QStringList());
    QVERIFY(m_form->RenameOK);
    QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
}

void TestRenameRun::collisionWithAnExistingFile()
{
    openFolder({"A.TXT", "B.TXT", "C.TXT", "UNTITLED0002.TXT"});
    selectRows({0, 1, 2});
    Extension *dialog = openDialog();
    QPointer<Extension> watch = dialog;
    // This one box is really shown, and closed with Enter as a user would.
    NextBox box(Qt::Key_Return);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QVERIFY(box.seen);
    QVERIFY(box.closedByKey);
    QCOMPARE(box.title, QStringLiteral("DISK ERROR"));
    QCOMPARE(box.text, DiskErrorMessage(58));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QTRY_VERIFY(watch.isNull());
    QCOMPARE(m_folder->entryTexts(), (QStringList{"B.TXT", "C.TXT", "UNTITLED0001.TXT", "UNTITLED0002.TXT"}));
    QVERIFY(!m_form->RenameOK);
    // No re-read: the lists show what they showed before the run.
    QCOMPARE(column(m_form->RenFiles), (QStringList{"A.TXT", "B.TXT", "C.TXT"}));
    QCOMPARE(column(m_form->NameList), (QStringList{"A.TXT", "B.TXT", "C.TXT", "UNTITLED0002.TXT"}));
}

void TestRenameRun::firstRenameFailsAtOnce()
{
    openFolder({"UNTITLED0001.TXT", "UNTITLED0002.TXT"});
    selectRows({1});
    selectRows({0});
    QCOMPARE(column(m_form->RenFiles), (QStringList{"UNTITLED0002.TXT", "UNTITLED0001.TXT"}));
    Extension *dialog = openDialog();
    MessageBox::setNextAnswer(BoxAnswer::Ok);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QCOMPARE(MessageBox::last().text, DiskErrorMessage(58));
    QCOMPARE(m_folder->entryTexts(), (QStringList{"UNTITLED0001.TXT", "UNTITLED0002.TXT"}));
}

void TestRenameRun::cancelAndEscape_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click on CANCEL") << "click";
    QTest::newRow("Escape in the text box") << "escape";
    QTest::newRow("Enter on CANCEL reached by Tab") << "enter";
}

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
    dialog = openDialog();
    QCOMPARE(dialog->ChangeString->text(), QStringLiteral("*"));
}

void TestRenameRun::enterInTheTextBoxRenames()
{
    openFolder({"A.TXT"});
    selectRows({0});
    Extension *dialog = openDialog();
    QPointer<Extension> watch = dialog;
    QTest::keyClick(dialog->ChangeString, Qt::Key_Return);
    QTRY_VERIFY(watch.isNull());
    QCOMPARE(m_folder->entryTexts(), QStringList{"UNTITLED0001.TXT"});
}

void TestRenameRun::negativeIncrement_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("warns");
    QTest::newRow("0005 -1: last 3, runs")
        << "0005" << QStringList{"UNTITLED0003.TXT", "UNTITLED0004.TXT", "UNTITLED0005.TXT"} << false;
    QTest::newRow("0001 -1: last -1, warns") << "0001" << QStringList{"A.TXT", "B.TXT", "C.TXT"} << true;
}

void TestRenameRun::negativeIncrement()
{
    QFETCH(QString, start);
    QFETCH(QStringList, after);
    QFETCH(bool, warns);
    openFolder({"A.TXT", "B.TXT", "C.TXT"});
    m_form->StNumber->setText(start);
    m_form->IncrementValue->setText("-1");
    // The transfer's own check may warn already; answer it.
    MessageBox::setNextAnswer(BoxAnswer::Ok);
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    Extension *dialog = openDialog();
    const int before = MessageBox::shownCount();
    MessageBox::setNextAnswer(BoxAnswer::Ok);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QCOMPARE(MessageBox::shownCount() - before, warns ? 1 : 0);
    if (warns)
        QCOMPARE(MessageBox::last().title, incrementErrorTitle());
    QCOMPARE(m_folder->entryTexts(), after);
    // Both ways the folder is re-read.
    QCOMPARE(column(m_form->RenFiles), QStringList());
    QCOMPARE(column(m_form->NameList), after);
}

void TestRenameRun::incrementZero()
{
    openFolder({"A.TXT", "B.TXT"});
    m_form->IncrementValue->setText("0");
    selectRows({0, 1});
    Extension *dialog = openDialog();
    MessageBox::setNextAnswer(BoxAnswer::Ok);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QCOMPARE(MessageBox::last().text, DiskErrorMessage(58));
    QCOMPARE(m_folder->entryTexts(), (QStringList{"B.TXT", "UNTITLED0001.TXT"}));
}

void TestRenameRun::renameAgainWhileOpenKeepsTheText()
{
    openFolder({"A.TXT"});
    selectRows({0});
    Extension *dialog = openDialog();
    dialog->ChangeString->setText("jpg");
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
    UiDriver::pressAndRelease(m_form->Desmarcar, Qt::ShiftModifier);
    const int before = MessageBox::shownCount();
    m_folder->makeFiles(QStringList{"NEW.TXT"});
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QCOMPARE(MessageBox::shownCount(), before);
    QCOMPARE(m_folder->entryTexts(), (QStringList{"A.TXT", "B.TXT", "NEW.TXT"}));
    // The re-read shows the file made meanwhile.
    QCOMPARE(column(m_form->NameList), (QStringList{"A.TXT", "B.TXT", "NEW.TXT"}));
}

void TestRenameRun::vanishedSourceIsReported()
{
    openFolder({"A.TXT", "B.TXT"});
    selectRows({0, 1});
    QVERIFY(QFile::remove(QFile::decodeName(m_folder->filePath("B.TXT"))));
    Extension *dialog = openDialog();
    QPointer<Extension> watch = dialog;
    const int before = MessageBox::shownCount();
    MessageBox::setNextAnswer(BoxAnswer::Ok);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QCOMPARE(MessageBox::shownCount() - before, 1);
    QVERIFY2(MessageBox::last().text.contains(QStringLiteral("53")), qPrintable(MessageBox::last().text));
    QTRY_VERIFY(watch.isNull());
    QVERIFY(!m_form->RenameOK);
    QCOMPARE(m_folder->entryTexts(), QStringList{"UNTITLED0001.TXT"});
    QCOMPARE(column(m_form->NameList), (QStringList{"A.TXT", "B.TXT"}));
}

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

QTEST_MAIN(TestRenameRun)
#include "tst_renamerun.moc"
