/*
 * Paints the splash picture from back to front in one pass, ground gradient, grain, dark band and
 * then title, so each layer covers or tints the ones before it and their order matters.
 */
#include "splashpicture.h"

#include "backgroundpicture.h"
#include "picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

namespace {
constexpr QSize PictureSize(300, 200);
const QRect TitleBox(25, 47, 232, 30);
} // namespace

QPixmap splashPicture(qreal devicePixelRatio)
{
    QPixmap pixmap = blankPicture(PictureSize, devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    fillDiagonalGradient(
        p, PictureSize,
        {{0.0, QColor(0xC8, 0x96, 0x3C)}, {0.5, QColor(0xB0, 0x7A, 0x2E)}, {1.0, QColor(0xC9, 0x9A, 0x46)}});

    // A fixed seed keeps the texture the same on every start.
    QRandomGenerator grain(1311);
    for (int i = 0; i < 1400; ++i) {
        // The three draws share one generator, so adding, dropping or reordering a draw changes
        // the whole texture despite the fixed seed.
        const int x = grain.bounded(PictureSize.width());
        const int y = grain.bounded(PictureSize.height());
        const int shade = grain.bounded(60);
        // With shade at most 59, red peaks at 112 + 59 = 171 and green at 72 + 29 = 101, within
        // the 255 limit.
        p.fillRect(QRectF(x, y, 1.5, 1.0), QColor(0x70 + shade, 0x48 + shade / 2, 0x14, 90));
    }

    // The dark band rising from the lower left to the upper right.
    QPainterPath band;
    // Both slanted edges climb 80 units, so the band stays 50 units tall throughout: 150 to 200 at
    // the left, 70 to 120 at the right.
    band.moveTo(0, 150);
    band.lineTo(PictureSize.width(), 70);
    band.lineTo(PictureSize.width(), 120);
    band.lineTo(0, 200);
    band.closeSubpath();
    QLinearGradient bandShade(0, 200, PictureSize.width(), 70);
    bandShade.setColorAt(0.0, QColor(0x3C, 0x22, 0x0A, 230));
    bandShade.setColorAt(1.0, QColor(0x5A, 0x34, 0x10, 200));
    p.fillPath(band, bandShade);

    drawProgramTitle(p, TitleBox);
    return pixmap;
}
