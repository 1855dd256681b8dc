/*
 * Builds fonts with every attribute set explicitly. complete() fixes the face and all attributes
 * but the size, and the public functions add that last, in points through sized() or directly in
 * pixels.
 */
#include "fonts.h"

namespace {
// Every attribute set, so that none is taken from the font of the desktop or of a parent.
QFont complete(const QString &family, bool bold)
{
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    font.setUnderline(false);
    font.setOverline(false);
    font.setStrikeOut(false);
    font.setFixedPitch(false);
    font.setKerning(true);
    font.setStretch(QFont::Unstretched);
    font.setCapitalization(QFont::MixedCase);
    // 100 percent is the face's normal spacing; set all the same, so that it counts as chosen here
    // and is not inherited.
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    font.setWordSpacing(0);
    return font;
}

QFont sized(QFont font, qreal points)
{
    font.setPointSizeF(points);
    return font;
}
} // namespace

QFont arialFont(qreal points, bool bold)
{
    return sized(complete(QStringLiteral("Arial"), bold), points);
}

QFont scalableSansFont(qreal points, bool bold)
{
    return sized(complete(QStringLiteral("Liberation Sans"), bold), points);
}

QFont windowFont()
{
    return scalableSansFont(8.25, false);
}

QFont arialPixelFont(int pixels, bool bold)
{
    QFont font = complete(QStringLiteral("Arial"), bold);
    // A pixel size replaces any point size and does not vary with the screen's DPI.
    font.setPixelSize(pixels);
    return font;
}
