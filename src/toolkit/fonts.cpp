#include "fonts.h"

namespace {
QFont arial(bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setBold(bold);
    return font;
}
} // namespace

QFont arialFont(qreal points, bool bold)
{
    QFont font = arial(bold);
    font.setPointSizeF(points);
    return font;
}

QFont arialPixelFont(int pixels, bool bold)
{
    QFont font = arial(bold);
    font.setPixelSize(pixels);
    return font;
}
