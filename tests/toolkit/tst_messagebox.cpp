// Message boxes by button set and icon: real boxes closed with Enter and Escape, and the prepared answer
// that lets other tests record a box without showing it.
#include "messagebox.h"
#include "nextbox.h"
#include "uidriver.h"

#include "warnings.h"
#include <QApplication>
#include <QMessageBox>

#include <QTest>

// A test that wants a real box makes a NextBox before calling MessageBox::show, because show
// returns only when the box is gone. A test that wants none sets an answer beforehand. The count
// of boxes and the record of the last one belong to no single test, so the tests note the count
// first and check by how much it grows.
class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void realBox_data();
    void realBox();
    void carriageReturnsBreakLines();
    void preparedAnswerIsUsedOnce();
    void preparedAnswerCanBeDropped();
    void parentGoesWhileTheBoxIsUp();
};

void TestMessageBox::realBox_data()
{
    // The first two columns go to show and the third to NextBox; the other three are what must
    // come back. Each row has to stream its values in this order and with these types.
    QTest::addColumn<MessageBox::Buttons>("buttonSet");
    QTest::addColumn<MessageBox::Icon>("iconValue");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");

    using B = QMessageBox;
    // A single button is a plain enum value and needs the conversion to the flags type of the
    // column; buttons joined with | have that type already. With OK alone, Escape also answers OK.
    QTest::newRow("OK only, Escape") << MessageBox::OkOnly << MessageBox::Exclamation << Qt::Key_Escape << BoxAnswer::Ok
                                     << B::Warning << B::StandardButtons(B::Ok);
    QTest::newRow("OK only, Enter") << MessageBox::OkOnly << MessageBox::Exclamation << Qt::Key_Return << BoxAnswer::Ok
                                    << B::Warning << B::StandardButtons(B::Ok);
    // Qt tells the keypad's Enter from the main Return key, so both are tried.
    QTest::newRow("OK only, keypad Enter, no icon") << MessageBox::OkOnly << MessageBox::NoIcon << Qt::Key_Enter
                                                    << BoxAnswer::Ok << B::NoIcon << B::StandardButtons(B::Ok);
    QTest::newRow("OK/Cancel, Escape") << MessageBox::OkCancel << MessageBox::Question << Qt::Key_Escape
                                       << BoxAnswer::Cancel << B::Question << (B::Ok | B::Cancel);
    QTest::newRow("OK/Cancel, Enter") << MessageBox::OkCancel << MessageBox::Question << Qt::Key_Return << BoxAnswer::Ok
                                      << B::Question << (B::Ok | B::Cancel);
    // Enter takes the first button of the set, here Abort.
    QTest::newRow("Abort/Retry/Ignore, Enter") << MessageBox::AbortRetryIgnore << MessageBox::Critical << Qt::Key_Return
                                               << BoxAnswer::Abort << B::Critical << (B::Abort | B::Retry | B::Ignore);
    QTest::newRow("Yes/No/Cancel, Escape") << MessageBox::YesNoCancel << MessageBox::Information << Qt::Key_Escape
                                           << BoxAnswer::Cancel << B::Information << (B::Yes | B::No | B::Cancel);
    // There is no Cancel in this set, so Escape answers No.
    QTest::newRow("Yes/No, Escape") << MessageBox::YesNo << MessageBox::NoIcon << Qt::Key_Escape << BoxAnswer::No
                                    << B::NoIcon << (B::Yes | B::No);
    QTest::newRow("Yes/No, Enter") << MessageBox::YesNo << MessageBox::NoIcon << Qt::Key_Return << BoxAnswer::Yes
                                   << B::NoIcon << (B::Yes | B::No);
    QTest::newRow("Retry/Cancel, Enter") << MessageBox::RetryCancel << MessageBox::Exclamation << Qt::Key_Return
                                         << BoxAnswer::Retry << B::Warning << (B::Retry | B::Cancel);
}

void TestMessageBox::realBox()
{
    QFETCH(MessageBox::Buttons, buttonSet);
    QFETCH(MessageBox::Icon, iconValue);
    QFETCH(Qt::Key, key);
    QFETCH(BoxAnswer, answer);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QMessageBox::StandardButtons, buttons);

    const int before = MessageBox::shownCount();
    // Has to exist before show, which blocks until the key closes the box.
    NextBox next(key);
    // Looks like markup, but is shown as given.
    const BoxAnswer result = MessageBox::show(nullptr, QStringLiteral("<b>Disk</b> is full."), QStringLiteral("TITLE"),
                                              buttonSet, iconValue);

    // Checked first, as the other fields of next mean something only once a box was seen.
    QVERIFY2(next.seen, "no modal box was shown");
    QVERIFY2(next.closedByKey, "the key did not close the box");
    QCOMPARE(result, answer);
    QCOMPARE(next.title, QStringLiteral("TITLE"));
    QCOMPARE(next.text, QStringLiteral("<b>Disk</b> is full."));
    QCOMPARE(next.icon, icon);
    QCOMPARE(next.buttons, buttons);
    // Real boxes are counted and recorded just as those with a prepared answer.
    QCOMPARE(MessageBox::shownCount(), before + 1);
    QCOMPARE(MessageBox::last().buttons, buttonSet);
    QCOMPARE(MessageBox::last().icon, iconValue);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMessageBox::carriageReturnsBreakLines()
{
    const QString text = QStringLiteral("one\rtwo\r\nthree");
    NextBox next(Qt::Key_Escape);
    MessageBox::show(nullptr, text, QStringLiteral("LINES"), MessageBox::OkOnly, MessageBox::NoIcon);
    QVERIFY(next.seen);
    // "\r\n" counts as one break, so the text has three lines; replacing each "\r" alone would
    // leave an empty line before "three".
    QCOMPARE(next.text, QStringLiteral("one\ntwo\nthree"));
    QCOMPARE(MessageBox::last().text, text); // recorded as asked
}

void TestMessageBox::preparedAnswerIsUsedOnce()
{
    const int before = MessageBox::shownCount();
    MessageBox::setNextAnswer(BoxAnswer::Retry);
    QCOMPARE(MessageBox::show(nullptr, QStringLiteral("first"), QStringLiteral("ONE"), MessageBox::RetryCancel,
                              MessageBox::Exclamation),
             BoxAnswer::Retry);
    QVERIFY(!QApplication::activeModalWidget());
    // The box was never shown, yet it counts and all its arguments are recorded, which is what
    // other tests rely on.
    QCOMPARE(MessageBox::shownCount(), before + 1);
    QCOMPARE(MessageBox::last().text, QStringLiteral("first"));
    QCOMPARE(MessageBox::last().title, QStringLiteral("ONE"));
    QCOMPARE(MessageBox::last().buttons, MessageBox::RetryCancel);
    QCOMPARE(MessageBox::last().icon, MessageBox::Exclamation);

    // The next box is a real one again.
    NextBox next(Qt::Key_Escape);
    // Escape gives Cancel, which differs from the prepared Retry, so an answer used twice would be
    // noticed.
    QCOMPARE(MessageBox::show(nullptr, QStringLiteral("second"), QStringLiteral("TWO"), MessageBox::RetryCancel,
                              MessageBox::Exclamation),
             BoxAnswer::Cancel);
    QVERIFY(next.seen);
    QCOMPARE(MessageBox::shownCount(), before + 2);
    QCOMPARE(MessageBox::last().text, QStringLiteral("second"));
}

void TestMessageBox::preparedAnswerCanBeDropped()
{
    MessageBox::setNextAnswer(BoxAnswer::Cancel);
    // None takes back the waiting answer. Enter then gives OK, while a leftover answer would give
    // Cancel without a box.
    MessageBox::setNextAnswer(BoxAnswer::None);
    NextBox next(Qt::Key_Return);
    QCOMPARE(MessageBox::show(nullptr, QStringLiteral("real"), QStringLiteral("REAL"), MessageBox::OkCancel,
                              MessageBox::NoIcon),
             BoxAnswer::Ok);
    QVERIFY(next.seen);
}

void TestMessageBox::parentGoesWhileTheBoxIsUp()
{
    // The window the box belongs to is destroyed while the box waits, taking the box with it.
    QWidget *parent = UiDriver::windowGoingUnderItsBox();
    // None tells the caller that no button was chosen, though the set has only OK.
    QCOMPARE(MessageBox::show(parent, QStringLiteral("gone"), QStringLiteral("GONE"), MessageBox::OkOnly,
                              MessageBox::Exclamation),
             BoxAnswer::None);
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
