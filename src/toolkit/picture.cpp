/*
 * Sizes pixmaps for a pixel ratio and redraws a cached one when that ratio changes.
 */
#include "picture.h"

QPixmap blankPicture(QSize size, qreal devicePixelRatio)
{
    // A 16x16 size at ratio 2 allocates 32x32 device pixels.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

const QPixmap &CachedPicture::forRatio(qreal devicePixelRatio)
{
    if (m_pixmap.isNull() || !qFuzzyCompare(m_pixmap.devicePixelRatio(), devicePixelRatio))
        m_pixmap = m_draw(devicePixelRatio);
    return m_pixmap;
}
