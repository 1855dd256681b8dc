// Message boxes by style value: real boxes closed with Enter and Escape, and the prepared answer
// that lets other tests record a box without showing it.
#include "messagebox.h"
#include "nextbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void realBox_data();
    void realBox();
    void carriageReturnsBreakLines();
    void preparedAnswerIsUsedOnce();
    void preparedAnswerCanBeDropped();
};

void TestMessageBox::realBox_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");

    using B = QMessageBox;
    QTest::newRow("OK only, Escape") << 48 << Qt::Key_Escape << int(MessageBox::Ok) << B::Warning
                                     << B::StandardButtons(B::Ok);
    QTest::newRow("OK only, Enter") << 48 << Qt::Key_Return << int(MessageBox::Ok) << B::Warning
                                    << B::StandardButtons(B::Ok);
    QTest::newRow("OK only, keypad Enter, no icon")
        << 0 << Qt::Key_Enter << int(MessageBox::Ok) << B::NoIcon << B::StandardButtons(B::Ok);
    QTest::newRow("OK/Cancel, Escape") << 1 + 32 << Qt::Key_Escape << int(MessageBox::Cancel) << B::Question
                                       << (B::Ok | B::Cancel);
    QTest::newRow("OK/Cancel, Enter") << 1 + 32 << Qt::Key_Return << int(MessageBox::Ok) << B::Question
                                      << (B::Ok | B::Cancel);
    QTest::newRow("Abort/Retry/Ignore, Enter")
        << 2 + 16 << Qt::Key_Return << int(MessageBox::Abort) << B::Critical << (B::Abort | B::Retry | B::Ignore);
    QTest::newRow("Yes/No/Cancel, Escape")
        << 3 + 64 << Qt::Key_Escape << int(MessageBox::Cancel) << B::Information << (B::Yes | B::No | B::Cancel);
    QTest::newRow("Yes/No, Escape") << 4 << Qt::Key_Escape << int(MessageBox::No) << B::NoIcon << (B::Yes | B::No);
    QTest::newRow("Yes/No, Enter") << 4 << Qt::Key_Return << int(MessageBox::Yes) << B::NoIcon << (B::Yes | B::No);
    QTest::newRow("Retry/Cancel, Enter") << 5 + 48 << Qt::Key_Return << int(MessageBox::Retry) << B::Warning
                                         << (B::Retry | B::Cancel);
}

void TestMessageBox::realBox()
{
    QFETCH(int, style);
    QFETCH(Qt::Key, key);
    QFETCH(int, answer);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QMessageBox::StandardButtons, buttons);

    const int before = MessageBox::shownCount();
    NextBox next(key);
    // Looks like markup, but is shown as given.
    const int result =
        MessageBox::show(nullptr, QStringLiteral("<b>Disk</b> is full."), QStringLiteral("TITLE"), style);

    QVERIFY2(next.seen, "no modal box was shown");
    QVERIFY2(next.closedByKey, "the key did not close the box");
    QCOMPARE(result, answer);
    QCOMPARE(next.title, QStringLiteral("TITLE"));
    QCOMPARE(next.text, QStringLiteral("<b>Disk</b> is full."));
    QCOMPARE(next.icon, icon);
    QCOMPARE(next.buttons, buttons);
    QCOMPARE(MessageBox::shownCount(), before + 1);
    QCOMPARE(MessageBox::last().style, style);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMessageBox::carriageReturnsBreakLines()
{
    const QString text = QStringLiteral("one\rtwo\r\nthree");
    NextBox next(Qt::Key_Escape);
    MessageBox::show(nullptr, text, QStringLiteral("LINES"), 0);
    QVERIFY(next.seen);
    QCOMPARE(next.text, QStringLiteral("one\ntwo\nthree"));
    QCOMPARE(MessageBox::last().text, text); // recorded as asked
}

void TestMessageBox::preparedAnswerIsUsedOnce()
{
    const int before = MessageBox::shownCount();
    MessageBox::setNextAnswer(MessageBox::Retry);
    QCOMPARE(MessageBox::show(nullptr, QStringLiteral("first"), QStringLiteral("ONE"), 5 + 48), int(MessageBox::Retry));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(MessageBox::shownCount(), before + 1);
    QCOMPARE(MessageBox::last().text, QStringLiteral("first"));
    QCOMPARE(MessageBox::last().title, QStringLiteral("ONE"));
    QCOMPARE(MessageBox::last().style, 5 + 48);

    // The next box is a real one again.
    NextBox next(Qt::Key_Escape);
    QCOMPARE(MessageBox::show(nullptr, QStringLiteral("second"), QStringLiteral("TWO"), 5 + 48),
             int(MessageBox::Cancel));
    QVERIFY(next.seen);
    QCOMPARE(MessageBox::shownCount(), before + 2);
    QCOMPARE(MessageBox::last().text, QStringLiteral("second"));
}

void TestMessageBox::preparedAnswerCanBeDropped()
{
    MessageBox::setNextAnswer(MessageBox::Cancel);
    MessageBox::setNextAnswer(0);
    NextBox next(Qt::Key_Return);
    QCOMPARE(MessageBox::show(nullptr, QStringLiteral("real"), QStringLiteral("REAL"), 1), int(MessageBox::Ok));
    QVERIFY(next.seen);
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
