// The look of the windows as drawn: the title lettering in its box on both pictures, and the
// controls that show their colour flat while the others keep the style's shading.
#include "form1.h"
#include "selectform.h"
#include "tempfolder.h"
#include "warnings.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTest>

namespace {
const QColor TitleColor(0xFF, 0xEF, 0x8C);
const QColor ShadowColor(0x3A, 0x20, 0x08);

bool near(QRgb pixel, const QColor &color, int tolerance)
{
    return qAbs(qRed(pixel) - color.red()) <= tolerance && qAbs(qGreen(pixel) - color.green()) <= tolerance &&
           qAbs(qBlue(pixel) - color.blue()) <= tolerance;
}

// The smallest rectangle holding every pixel of the colour within the searched area.
QRect inkOf(const QImage &image, const QRect &searched, const QColor &color)
{
    QRect ink;
    for (int y = searched.top(); y <= searched.bottom(); ++y) {
        for (int x = searched.left(); x <= searched.right(); ++x) {
            if (near(image.pixel(x, y), color, 10))
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

QImage shown(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
} // namespace

class TestLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void titleFillsItsBox_data();
    void titleFillsItsBox();
    void flatFaces_data();
    void flatFaces();

private:
    TempFolder m_folder;
};

void TestLook::initTestCase()
{
    m_folder.makeFiles({"IMG_1.JPG"});
    QVERIFY(QDir::setCurrent(m_folder.pathText()));
}

void TestLook::init()
{
    failOnUnexpectedWarnings();
}

void TestLook::titleFillsItsBox_data()
{
    QTest::addColumn<bool>("splash");
    QTest::addColumn<QRect>("box");
    // Where the letters stand, from the top-left corner of each window's picture.
    QTest::newRow("splash") << true << QRect(QPoint(25, 47), QPoint(256, 76));
    QTest::newRow("main window") << false << QRect(QPoint(218, 5), QPoint(409, 31));
}

void TestLook::titleFillsItsBox()
{
    QFETCH(bool, splash);
    QFETCH(QRect, box);
    QImage image;
    QPoint origin;
    if (splash) {
        Form1 window;
        image = shown(&window);
        origin = Form1::pictureArea().topLeft();
    } else {
        SelectForm window;
        image = shown(&window);
    }
    const QRect searched = box.translated(origin).adjusted(-20, -6, 20, 6) & image.rect();
    const QRect letters = inkOf(image, searched, TitleColor).translated(-origin);
    const QRect shadow = inkOf(image, searched, ShadowColor).translated(-origin);
    const QString measured = QStringLiteral("letters x %1-%2 y %3-%4, shadow x %5-%6 y %7-%8")
                                 .arg(letters.left())
                                 .arg(letters.right())
                                 .arg(letters.top())
                                 .arg(letters.bottom())
                                 .arg(shadow.left())
                                 .arg(shadow.right())
                                 .arg(shadow.top())
                                 .arg(shadow.bottom());
    // The letters fill the box up to their shadow, which reaches its right and bottom edges.
    QVERIFY2(box.contains(letters) && box.contains(shadow), qPrintable(measured));
    QVERIFY2(letters.left() - box.left() <= 2 && letters.top() - box.top() <= 2, qPrintable(measured));
    QVERIFY2(box.right() - letters.right() <= 4 && box.bottom() - letters.bottom() <= 4, qPrintable(measured));
    QVERIFY2(box.right() - shadow.right() <= 2 && box.bottom() - shadow.bottom() <= 2, qPrintable(measured));
}

void TestLook::flatFaces_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QColor>("face"); // invalid: the style's own shading stays
    QTest::newRow("Drive1 closed, light peach") << "Drive1" << QColor(0xFF, 0xE0, 0xC0);
    QTest::newRow("SELECT yellow") << "Accept" << QColor(0xFF, 0xFF, 0x00);
    QTest::newRow("UNSELECT as the style draws it") << "Desmarcar" << QColor();
    QTest::newRow("QUIT as the style draws it") << "Cancelar" << QColor();
}

void TestLook::flatFaces()
{
    QFETCH(QString, control);
    QFETCH(QColor, face);
    SelectForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *widget = form.findChild<QWidget *>(control);
    QVERIFY(widget);
    // Just inside the outline, above and below the caption: the top and bottom of the face.
    const QImage image = shown(widget);
    const QRgb top = image.pixel(image.width() / 2, 2);
    const QRgb bottom = image.pixel(image.width() / 2, image.height() - 3);
    const QString sampled = QStringLiteral("top %1, bottom %2").arg(QColor(top).name(), QColor(bottom).name());
    if (face.isValid()) {
        QVERIFY2(top == face.rgb() && bottom == face.rgb(), qPrintable(sampled));
    } else {
        QVERIFY2(top != bottom, qPrintable(sampled));
    }
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
