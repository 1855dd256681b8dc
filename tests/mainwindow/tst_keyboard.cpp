// The whole job from the keyboard alone: browsing, picking files in and out, renaming, and a
// focus that can be seen from the start.
#include "mainwindowtest.h"

#include "dirlist.h"
#include "drivelist.h"
#include "extension.h"
#include "filelist.h"
#include "messagebox.h"
#include "namelistmodel.h"
#include "tempfolder.h"
#include "textorodape.h"
#include "uidriver.h"

#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

class TestKeyboard : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();

    void wholeJobByKeyboard();
    void keysInTheLists_data();
    void keysInTheLists();
    void f6SwitchesBetweenTheLists();
    void focusShowsFromTheStart();
    void defaultIsWhatEnterPresses();

private:
    // Types a key as the user does: into whatever has the focus now.
    static void type(const QString &keys);
    QStringList renNames() const;

    TempFolder m_folder;
};

void TestKeyboard::initTestCase()
{
    m_folder.makeFiles({"A.TXT", "B.TXT", "C.TXT"});
    QVERIFY(QDir::setCurrent(m_folder.pathText()));
}

void TestKeyboard::type(const QString &keys)
{
    for (const QString &key : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QKeyCombination combination = QKeySequence::fromString(key)[0];
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus, qPrintable(key));
        QTest::keyClick(focus, combination.key(), combination.keyboardModifiers());
    }
}

QStringList TestKeyboard::renNames() const
{
    QStringList names;
    for (int row = 0; row < m_form->RenFiles->model()->rowCount(); ++row)
        names << m_form->RenFiles->model()->index(row, 0).data().toString();
    return names;
}

void TestKeyboard::wholeJobByKeyboard()
{
    TempFolder root;
    const QByteArray photos = root.makeFolder("photos");
    TempFolder::makeFilesIn(photos, {"notes.txt", "p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg"});
    QVERIFY(!m_form->Dir1->setPath(root.path()).failed());
    m_form->Drive1->setFocus(Qt::OtherFocusReason);

    // A pattern typed into its box, then into the folder: back to the folder list, down to the
    // subfolder, Space opens it with the pattern.
    type(QStringLiteral("Tab Tab Tab Ctrl+A"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->FiltSt));
    QTest::keyClicks(m_form->FiltSt, QStringLiteral("*.jpg"));
    type(QStringLiteral("Shift+Tab Shift+Tab Down Space"));
    QTRY_COMPARE(m_form->Dir1->path(), photos);
    QCOMPARE(m_form->NameList->model()->rowCount(), 5);

    // Three of the five: p2 to p4 by Shift + arrows, Insert adds them.
    type(QStringLiteral("Tab Down Shift+Down Shift+Down Insert"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->NameList));
    QCOMPARE(renNames(), (QStringList{"p2.jpg", "p3.jpg", "p4.jpg"}));
    QVERIFY(m_form->Renomear->isEnabled());

    // One out again: F6 to the rename list, down to p3, Delete.
    type(QStringLiteral("F6 Down Delete"));
    QCOMPARE(renNames(), (QStringList{"p2.jpg", "p4.jpg"}));
    QCOMPARE(m_form->List1->model()->rowCount(), 2);

    // Enter is RENAME's; in the dialog it is RENAME's again, with the extension kept.
    type(QStringLiteral("Return"));
    QTRY_VERIFY(m_form->extensionDialog());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->extensionDialog()->ChangeString));
    type(QStringLiteral("Return"));
    QTRY_VERIFY(!m_form->extensionDialog());

    QDir result(QString::fromUtf8(photos));
    QCOMPARE(result.entryList(QDir::Files, QDir::Name),
             (QStringList{"UNTITLED0001.jpg", "UNTITLED0002.jpg", "notes.txt", "p1.jpg", "p3.jpg", "p5.jpg"}));
    QCOMPARE(renNames(), QStringList());
}

void TestKeyboard::keysInTheLists_data()
{
    QTest::addColumn<QString>("increment");
    QTest::addColumn<QString>("sourceKeys");
    QTest::addColumn<QString>("renameKeys");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("renameEnabled");
    QTest::addColumn<int>("warnings");
    const QStringList all{"A.TXT", "B.TXT", "C.TXT"};
    QTest::newRow("Ctrl+A, Insert: every file") << "1"
                                                << "Ctrl+A Insert"
                                                << "" << all << true << 0;
    QTest::newRow("Insert twice: no file twice") << "1"
                                                 << "Ctrl+A Insert Insert"
                                                 << "" << all << true << 0;
    QTest::newRow("Ctrl+Space picks one more") << "1"
                                               << "Down Ctrl+Down Ctrl+Space Insert"
                                               << "" << QStringList{"B.TXT", "C.TXT"} << true << 0;
    QTest::newRow("Insert, nothing selected: nothing") << "1"
                                                       << "Insert"
                                                       << "" << QStringList() << false << 0;
    QTest::newRow("Insert runs the increment check") << "-1"
                                                     << "Ctrl+A Insert"
                                                     << "" << all << true << 1;
    QTest::newRow("Shift+Insert: not a transfer") << "1"
                                                  << "Ctrl+A Shift+Insert"
                                                  << "" << QStringList() << false << 0;
    QTest::newRow("Delete in the source list: nothing") << "1"
                                                        << "Ctrl+A Delete"
                                                        << "" << QStringList() << false << 0;
    QTest::newRow("Delete the middle entry") << "1"
                                             << "Ctrl+A Insert"
                                             << "Down Delete" << QStringList{"A.TXT", "C.TXT"} << true << 0;
    QTest::newRow("Ctrl+A, Delete: empty, RENAME off") << "1"
                                                       << "Ctrl+A Insert"
                                                       << "Ctrl+A Delete" << QStringList() << false << 0;
    QTest::newRow("Insert in the rename list: nothing") << "1"
                                                        << "Ctrl+A Insert"
                                                        << "Ctrl+A Insert" << all << true << 0;
}

void TestKeyboard::keysInTheLists()
{
    QFETCH(QString, increment);
    QFETCH(QString, sourceKeys);
    QFETCH(QString, renameKeys);
    QFETCH(QStringList, expected);
    QFETCH(bool, renameEnabled);
    QFETCH(int, warnings);
    m_form->IncrementValue->setText(increment);
    const int before = MessageBox::shownCount();
    if (warnings)
        MessageBox::setNextAnswer(BoxAnswer::Ok);
    m_form->NameList->setFocus(Qt::OtherFocusReason);
    type(sourceKeys);
    if (!renameKeys.isEmpty()) {
        m_form->RenFiles->setFocus(Qt::OtherFocusReason);
        type(renameKeys);
    }
    QCOMPARE(renNames(), expected);
    QCOMPARE(m_form->List1->model()->rowCount(), expected.size());
    QCOMPARE(m_form->Renomear->isEnabled(), renameEnabled);
    QCOMPARE(MessageBox::shownCount() - before, warnings);
}

void TestKeyboard::f6SwitchesBetweenTheLists()
{
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->Drive1));
    type(QStringLiteral("F6"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->RenFiles));
    QCOMPARE(m_form->Rodape->text(), TextoRodape(12));
    type(QStringLiteral("F6"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->NameList));
    type(QStringLiteral("F6"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->RenFiles));
    // The Tab ring is the same: from the rename list on to the drive list.
    type(QStringLiteral("Tab"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->Drive1));
    // From the number column, reached by a click, F6 goes back to the source list.
    QTest::mouseClick(m_form->List1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->List1));
    type(QStringLiteral("F6"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->NameList));
}

void TestKeyboard::focusShowsFromTheStart()
{
    // No key pressed yet: the drive list has the focus and looks it.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->Drive1));
    const QImage focused = m_form->Drive1->grab().toImage();
    m_form->FiltSt->setFocus(Qt::OtherFocusReason);
    QVERIFY(focused != m_form->Drive1->grab().toImage());
}

void TestKeyboard::defaultIsWhatEnterPresses()
{
    m_form->Renomear->setEnabled(true);
    m_form->FinalPreffix->setFocus(Qt::OtherFocusReason);
    // Drawn as the style draws a default button: like a plain button of the same caption, font
    // and size that is a dialog's default, and unlike one that is not.
    QPushButton plain(m_form->Renomear->text(), m_form);
    plain.setFont(m_form->Renomear->font());
    plain.setGeometry(m_form->Renomear->geometry().translated(0, -200));
    plain.setAutoDefault(false);
    plain.show();
    QVERIFY(m_form->Renomear->grab().toImage() != plain.grab().toImage());
    plain.setDefault(true);
    QCOMPARE(m_form->Renomear->grab().toImage(), plain.grab().toImage());
    plain.hide();

    // A focused button takes Enter, and looks it; away from the buttons RENAME does again.
    const struct
    {
        QWidget *focus;
        QPushButton *shown;
    } steps[] = {{m_form->Cancelar, m_form->Cancelar},
                 {m_form->Accept, m_form->Accept},
                 {m_form->NameList, m_form->Renomear},
                 {m_form->Renomear, m_form->Renomear}};
    for (const auto &step : steps) {
        step.focus->setFocus(Qt::TabFocusReason);
        for (QPushButton *button : std::initializer_list<QPushButton *>{m_form->Accept, m_form->Desmarcar,
                                                                        m_form->Renomear, m_form->Cancelar})
            QCOMPARE(button->isDefault(), button == step.shown);
    }
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
