#include "pencilicon.h"

#include "picture.h"

#include <QPainter>
#include <QPolygonF>

#include <vector>

namespace {

// One piece of the pencil on its 32 x 32 grid, before the turn onto the diagonal: a closed
// outline that is filled, or an open line where fill is invalid.
struct PencilPart
{
    QPolygonF outline;
    QColor fill;
    QColor pen;
    qreal penWidth;
};

QPolygonF box(qreal left, qreal top, qreal width, qreal height)
{
    return QPolygonF({QPointF(left, top), QPointF(left + width, top), QPointF(left + width, top + height),
                      QPointF(left, top + height)});
}

// Along the x axis: point at -15, wood cone to -9, body to 9, ferrule, eraser to 15.
const std::vector<PencilPart> &pencilParts()
{
    static const QColor outline(0x20, 0x20, 0x20);
    static const std::vector<PencilPart> parts = {
        {QPolygonF({QPointF(-15, 0), QPointF(-9, -3.5), QPointF(-9, 3.5)}), QColor(0xF0, 0xD0, 0x90), outline, 1.0},
        {QPolygonF({QPointF(-15, 0), QPointF(-12.5, -1.4), QPointF(-12.5, 1.4)}), outline, outline, 1.0},
        {box(-9, -3.5, 18, 7), QColor(0xFF, 0xD0, 0x00), outline, 1.0},
        {QPolygonF({QPointF(-9, 0), QPointF(9, 0)}), QColor(), QColor(0xC0, 0x90, 0x00), 0.8},
        {box(9, -3.5, 2.5, 7), QColor(0xB0, 0xB0, 0xB0), outline, 1.0},
        {box(11.5, -3.5, 3.5, 7), QColor(0xF0, 0x70, 0x80), outline, 1.0},
    };
    return parts;
}

} // namespace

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
    for (const PencilPart &part : pencilParts()) {
        p.setPen(QPen(part.pen, part.penWidth));
        if (part.fill.isValid()) {
            p.setBrush(part.fill);
            p.drawPolygon(part.outline);
        } else {
            p.drawPolyline(part.outline);
        }
    }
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

QByteArray pencilSvg()
{
    // The painter's pen: square ends, bevelled corners.
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
                     "<g transform=\"translate(16 16) rotate(-45)\" stroke-linecap=\"square\" "
                     "stroke-linejoin=\"bevel\">\n";
    for (const PencilPart &part : pencilParts()) {
        QByteArray points;
        for (const QPointF &point : part.outline)
            points += QByteArray::number(point.x()) + ',' + QByteArray::number(point.y()) + ' ';
        svg += (part.fill.isValid() ? "<polygon" : "<polyline") + QByteArray(" points=\"") + points.trimmed() +
               "\" fill=\"" + (part.fill.isValid() ? part.fill.name().toLatin1() : QByteArray("none")) +
               "\" stroke=\"" + part.pen.name().toLatin1() + "\" stroke-width=\"" + QByteArray::number(part.penWidth) +
               "\"/>\n";
    }
    svg += "</g>\n</svg>\n";
    return svg;
}
