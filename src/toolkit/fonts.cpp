/*
 * Builds each font from a family name and a weight, then sets its size in points or pixels.
 */
#include "fonts.h"

namespace {
QFont face(const QString &family, bool bold)
{
    QFont font(family);
    font.setBold(bold);
    return font;
}

QFont arial(bool bold)
{
    return face(QStringLiteral("Arial"), bold);
}
} // namespace

QFont arialFont(qreal points, bool bold)
{
    QFont font = arial(bold);
    font.setPointSizeF(points);
    return font;
}

QFont scalableSansFont(qreal points, bool bold)
{
    QFont font = face(QStringLiteral("Liberation Sans"), bold);
    font.setPointSizeF(points);
    return font;
}

QFont arialPixelFont(int pixels, bool bold)
{
    QFont font = arial(bold);
    // A pixel size, unlike a point size, does not change with the screen's resolution.
    font.setPixelSize(pixels);
    return font;
}
