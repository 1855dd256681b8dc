#pragma once

#include <QGradient>
#include <QPixmap>

class QPainter;

// An empty picture of a size in device-independent pixels, with as many device pixels as the
// ratio asks, so that what is drawn on it stays sharp on dense screens.
QPixmap blankPicture(QSize size, qreal devicePixelRatio);

// Fills a picture of the given size with a gradient running from its top-left to its
// bottom-right corner.
void fillDiagonalGradient(QPainter &p, QSize size, const QGradientStops &stops);

// A window's picture drawn by code, kept until the window's screen has another pixel ratio.
class CachedPicture
{
public:
    using Draw = QPixmap (*)(qreal devicePixelRatio);
    explicit CachedPicture(Draw draw) : m_draw(draw) {}

    const QPixmap &forRatio(qreal devicePixelRatio);
    const QPixmap &current() const { return m_pixmap; }

private:
    Draw m_draw;
    QPixmap m_pixmap;
};
