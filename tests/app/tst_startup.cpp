// Start-up: the splash, its one tick, and the hand-over to the centred main window.
#include "form1.h"

#include "uidriver.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void splashThenMainWindow();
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
    QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(splash->size(), QSize(296, 194));
    QCOMPARE(splash->frameGeometry().topLeft(), centreOf(splash));
    QCOMPARE(splash->Timer1->interval(), 1500);
    QCOMPARE(UiDriver::visibleTopLevels(), QStringList{"Form1"});

    // At the hand-over the main window is already on screen and the splash not yet closed.
    QPointer<QWidget> main;
    bool splashStillShown = false;
    connect(splash, &Form1::mainWindowShown, this, [&](QWidget *window) {
        main = window;
        splashStillShown = splash && splash->isVisible();
    });
    QSignalSpy ticks(splash->Timer1, &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(main, 4000);
    QVERIFY(splashStillShown);
    QCOMPARE(ticks.count(), 1);
    QTRY_VERIFY(splash.isNull());
    QCOMPARE(main->objectName(), QStringLiteral("SelectForm"));
    QVERIFY(main->isVisible());
    QCOMPARE(main->frameGeometry().topLeft(), centreOf(main));
    QCOMPARE(UiDriver::visibleTopLevels(), QStringList{"SelectForm"});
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
