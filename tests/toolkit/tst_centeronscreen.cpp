// Windows are placed in the middle of the whole screen, even when larger than it.
#include "centeronscreen.h"
#include "warnings.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

class TestCenterOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void centres_data();
    void centres();
};

void TestCenterOnScreen::centres_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("small window") << QSize(300, 200);
    // An odd difference has to be halved in whole pixels: on a screen 800 wide, (800 - 301) / 2 is
    // 249.
    QTest::newRow("odd difference") << QSize(301, 199);
    QTest::newRow("larger than the screen") << QSize(4000, 3000);
}

void TestCenterOnScreen::centres()
{
    QFETCH(QSize, size);
    QWidget window;
    window.setFixedSize(size);
    CenterOnScreen(&window);
    const QRect screen = window.screen()->geometry();
    // A window frame may add to the fixed size, so the position is worked out from the outer size.
    const QSize outer = window.frameGeometry().size();
    QVERIFY(outer.width() >= size.width());
    const QPoint expected(screen.x() + (screen.width() - outer.width()) / 2,
                          screen.y() + (screen.height() - outer.height()) / 2);
    QCOMPARE(window.frameGeometry().topLeft(), expected);
    // On a screen 800 wide the offset is (800 - 4000) / 2 = -1600: the window hangs over both
    // edges alike and is not pushed back to 0.
    if (size.width() > screen.width())
        QVERIFY(window.x() < 0 && window.y() < 0);
}

QTEST_MAIN(TestCenterOnScreen)
#include "tst_centeronscreen.moc"
