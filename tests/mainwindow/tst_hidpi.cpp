// The main window on a screen of twice the density: the same layout at twice the size, and
// pictures drawn at the screen's pixel ratio instead of scaled up from one drawn for 1x.
#include "mainwindowtest.h"
#include "pencilicon.h"
#include "selectformlayout.h"
#include "tempfolder.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <algorithm>

namespace {
constexpr qreal ScreenRatio = 2.0;
}

class TestHiDpi : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void layoutAtTwiceTheSize();
    void backgroundAtTheScreenRatio();
    void iconAtTheScreenRatio_data();
    void iconAtTheScreenRatio();

private:
    TempFolder m_folder;
};

void TestHiDpi::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), ScreenRatio);
    // The window lists the folder it starts in.
    m_folder.makeFiles({"IMG_1.JPG", "IMG_2.JPG"});
    QVERIFY(QDir::setCurrent(m_folder.pathText()));
}

void TestHiDpi::layoutAtTwiceTheSize()
{
    QCOMPARE(m_form->devicePixelRatioF(), ScreenRatio);
    // Places stay in device-independent pixels; the screen shows them at twice as many pixels.
    QCOMPARE(m_form->size(), SelectFormLayout::ClientSize);
    const QPixmap shown = m_form->grab();
    QCOMPARE(shown.devicePixelRatio(), ScreenRatio);
    QCOMPARE(shown.size(), SelectFormLayout::ClientSize * ScreenRatio);
}

void TestHiDpi::backgroundAtTheScreenRatio()
{
    QTRY_VERIFY(!m_form->backgroundPixmap().isNull());
    const QPixmap &background = m_form->backgroundPixmap();
    QCOMPARE(background.devicePixelRatio(), m_form->devicePixelRatioF());
    QCOMPARE(background.deviceIndependentSize(), QSizeF(SelectFormLayout::BackgroundSize));

    // The title band above the controls shows the picture pixel for pixel: an upscaled 1x picture
    // (blurred title) or one drawn at the wrong place would differ.
    int controlsTop = m_form->height();
    for (const QWidget *control : m_form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control->isVisible())
            controlsTop = std::min(controlsTop, control->y());
    }
    QVERIFY(controlsTop > 20);
    const QRect band(QPoint(0, 0), QSize(m_form->width(), controlsTop) * ScreenRatio);
    const QImage shown = m_form->grab().toImage().copy(band).convertToFormat(QImage::Format_RGB32);
    const QImage drawn = background.toImage().copy(band).convertToFormat(QImage::Format_RGB32);
    QVERIFY(shown == drawn);
}

void TestHiDpi::iconAtTheScreenRatio_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("title bar 16") << 16;
    QTest::newRow("task switcher 32") << 32;
}

void TestHiDpi::iconAtTheScreenRatio()
{
    QFETCH(int, size);
    // The window's icon, asked for as the desktop asks for it on this screen.
    const QPixmap pixmap = m_form->windowIcon().pixmap(QSize(size, size), m_form->devicePixelRatioF());
    QCOMPARE(pixmap.size(), QSize(size, size) * ScreenRatio);
    QCOMPARE(pixmap.devicePixelRatio(), ScreenRatio);
    // And it is the pencil drawn at that many pixels, not a smaller one scaled up.
    const auto format = QImage::Format_ARGB32_Premultiplied;
    QVERIFY(pixmap.toImage().convertToFormat(format) ==
            pencilPicture(size, ScreenRatio).toImage().convertToFormat(format));
}

int main(int argc, char *argv[])
{
    // Read once, when the screens are made: it must be set before the application exists.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestHiDpi test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
