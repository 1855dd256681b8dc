// Start-up: the splash, its one tick, and the hand-over to the centred main window.
#include "form1.h"

#include "splashpicture.h"
#include "uidriver.h"
#include "warnings.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void cleanup();
    void splashThenMainWindow();
    void splashShowsThePictureInsideItsBorder();
    void splashIgnoresClicksAndKeys();

private:
    static QPoint centreOf(const QWidget *window);
};

QPoint TestStartup::centreOf(const QWidget *window)
{
    const QRect screen = window->screen()->geometry();
    return {screen.x() + (screen.width() - window->frameGeometry().width()) / 2,
            screen.y() + (screen.height() - window->frameGeometry().height()) / 2};
}

void TestStartup::cleanup()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        widget->close();
    QTRY_COMPARE(UiDriver::visibleTopLevels(), QStringList());
}

void TestStartup::splashThenMainWindow()
{
    QPointer<Form1> splash = new Form1;
    QVERIFY(!splash->Timer1->isActive());
    splash->Form_Load();
    QVERIFY(splash->isVisible());
    QCOMPARE(splash->windowType(), Qt::SplashScreen);
    QCOMPARE(splash->frameGeometry().topLeft(), centreOf(splash));
    QCOMPARE(UiDriver::visibleTopLevels(), QStringList{"Form1"});

    // One tick, 1500 ms after the load step and never earlier: a coarse timer may come 5 % early.
    QVERIFY(splash->Timer1->isActive());
    QVERIFY(splash->Timer1->isSingleShot());
    QCOMPARE(splash->Timer1->interval(), 1500);
    QCOMPARE(splash->Timer1->timerType(), Qt::PreciseTimer);

    // At the hand-over the main window is already on screen and the splash not yet closed.
    QPointer<QWidget> main;
    bool splashStillShown = false;
    connect(splash, &Form1::mainWindowShown, this, [&](QWidget *window) {
        main = window;
        splashStillShown = splash && splash->isVisible();
    });
    QSignalSpy ticks(splash->Timer1, &QTimer::timeout);
    splash->Timer1->start(0); // the tick itself, without waiting its time
    QTRY_VERIFY(main);
    QVERIFY(splashStillShown);
    QCOMPARE(ticks.count(), 1);
    QTRY_VERIFY(splash.isNull());
    QCOMPARE(main->objectName(), QStringLiteral("SelectForm"));
    QVERIFY(main->isVisible());
    QCOMPARE(main->frameGeometry().topLeft(), centreOf(main));
    QCOMPARE(UiDriver::visibleTopLevels(), QStringList{"SelectForm"});
}

void TestStartup::splashShowsThePictureInsideItsBorder()
{
    Form1 splash;
    const QRect area = Form1::pictureArea();
    QCOMPARE(area.size(), QSize(296, 194));
    QCOMPARE(splash.size(), area.size() + QSize(2, 2));

    // The whole client area shows the picture, unscaled from its top-left corner, and nothing
    // is painted over it.
    const QImage shown = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = splashPicture(1.0).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.copy(area), picture.copy(QRect(QPoint(0, 0), area.size())));

    // A single dark line all round, outside the picture.
    for (const QPoint at :
         {QPoint(0, 0), QPoint(150, 0), QPoint(0, 97), QPoint(297, 195), QPoint(150, 195), QPoint(297, 97)})
        QVERIFY2(qGray(shown.pixel(at)) < 60, qPrintable(QStringLiteral("(%1, %2)").arg(at.x()).arg(at.y())));
}

void TestStartup::splashIgnoresClicksAndKeys()
{
    QPointer<Form1> splash = new Form1;
    splash->Form_Load();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QTest::mouseClick(splash, Qt::LeftButton);
    QTest::mouseDClick(splash, Qt::LeftButton);
    QTest::keyClick(splash, Qt::Key_Escape);
    QTest::keyClick(splash, Qt::Key_F4, Qt::AltModifier);
    QVERIFY(!splash->close());
    QVERIFY(splash->isVisible());
    QVERIFY(splash->Timer1->isActive());
    splash->Timer1->stop();
    delete splash;
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
