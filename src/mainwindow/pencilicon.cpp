#include "pencilicon.h"

#include "picture.h"

#include <QPainter>
#include <QPolygonF>

QPixmap pencilPicture(int size, qreal devicePixelRatio)
{
    QPixmap pixmap = blankPicture(QSize(size, size), devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 32 x 32 grid; the diagonal runs from the point (lower left) to the eraser.
    p.scale(size / 32.0, size / 32.0);
    p.translate(16, 16);
    p.rotate(-45);
    // Along the x axis: point at -15, wood cone to -9, body to 9, ferrule, eraser to 15.
    const QColor outline(0x20, 0x20, 0x20);
    p.setPen(QPen(outline, 1.0));
    p.setBrush(QColor(0xF0, 0xD0, 0x90));
    p.drawPolygon(QPolygonF({QPointF(-15, 0), QPointF(-9, -3.5), QPointF(-9, 3.5)}));
    p.setBrush(outline);
    p.drawPolygon(QPolygonF({QPointF(-15, 0), QPointF(-12.5, -1.4), QPointF(-12.5, 1.4)}));
    p.setBrush(QColor(0xFF, 0xD0, 0x00));
    p.drawRect(QRectF(-9, -3.5, 18, 7));
    p.setPen(QPen(QColor(0xC0, 0x90, 0x00), 0.8));
    p.drawLine(QPointF(-9, 0), QPointF(9, 0));
    p.setPen(QPen(outline, 1.0));
    p.setBrush(QColor(0xB0, 0xB0, 0xB0));
    p.drawRect(QRectF(9, -3.5, 2.5, 7));
    p.setBrush(QColor(0xF0, 0x70, 0x80));
    p.drawRect(QRectF(11.5, -3.5, 3.5, 7));
    return pixmap;
}

QIcon pencilIcon()
{
    QIcon icon;
    // Drawn for 2x screens too, so the small sizes are never scaled down from a larger picture.
    for (qreal ratio : {1.0, 2.0}) {
        icon.addPixmap(pencilPicture(16, ratio));
        icon.addPixmap(pencilPicture(32, ratio));
    }
    return icon;
}
