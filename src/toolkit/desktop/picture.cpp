/*
 * Makes pixmaps for dense screens, fills them with gradients and caches a drawn one per pixel
 * ratio.
 */
#include "picture.h"

#include <QLinearGradient>
#include <QPainter>

QPixmap blankPicture(QSize size, qreal devicePixelRatio)
{
    // 100 x 50 at ratio 1.5 gives 150 x 75 device pixels, their content undefined until painted.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

void fillDiagonalGradient(QPainter &p, QSize size, const QGradientStops &stops)
{
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setStops(stops);
    p.fillRect(QRect(QPoint(0, 0), size), gradient);
}

const QPixmap &CachedPicture::forRatio(qreal devicePixelRatio)
{
    // The drawn pixmap must carry the ratio asked for, or each call draws again.
    if (m_pixmap.isNull() || !qFuzzyCompare(m_pixmap.devicePixelRatio(), devicePixelRatio))
        m_pixmap = m_draw(devicePixelRatio);
    return m_pixmap;
}
