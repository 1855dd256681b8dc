/*
 * Paints the main window's backdrop back to front: gradient, streaks, flat panels, title, then the
 * words. Later layers cover earlier ones, so the words must follow the panels. Panel rectangles
 * come from SelectFormLayout while the title and words have fixed coordinates here, so moving a
 * control there moves its panel but not its caption.
 */
#include "backgroundpicture.h"

#include "fonts.h"
#include "picture.h"
#include "selectformlayout.h"

#include <QPainter>
#include <QPainterPath>

namespace {
const QColor PanelColor(0xBD, 0x8C, 0x52);
const QColor CaptionColor(Qt::white);
const QColor SmallWordColor(0x4A, 0x28, 0x0A);
const QColor ShadowColor(0x3A, 0x20, 0x08);
const QColor TitleColor(0xFF, 0xEF, 0x8C);
constexpr int TitleShadowOffset = 2;
const QRect TitleBox(218, 5, 192, 27);

// The shadow goes first so that the letters lie over it. The pen is left at the text colour.
void drawShadowed(QPainter &p, QPoint at, const QString &text, const QColor &color, int offset)
{
    p.setPen(ShadowColor);
    p.drawText(at + QPoint(offset, offset), text);
    p.setPen(color);
    p.drawText(at, text);
}

// The picture's words are placed by their top-left corners, not by the baseline.
QPoint topLeft(QPainter &p, int x, int y)
{
    // drawText places text by its baseline, so the ascent of the painter's current font is added;
    // set the font before calling this.
    return {x, y + p.fontMetrics().ascent()};
}
} // namespace

void drawProgramTitle(QPainter &p, const QRect &box)
{
    // The letters' outline is stretched to fill the box, the shadow included, whatever the
    // face's own proportions.
    QPainterPath letters;
    letters.addText(0, 0, arialPixelFont(100, true), QStringLiteral("TALLYO 1.31"));
    const QRectF ink = letters.boundingRect();
    const QRectF target = QRectF(box).adjusted(0, 0, -TitleShadowOffset, -TitleShadowOffset);
    // The calls take effect on the points last to first: the ink's corner goes to the origin, is
    // scaled, then moves to the target. A 192 x 27 box gives a 190 x 25 target, leaving 2 pixels
    // for the shadow.
    QTransform fit;
    fit.translate(target.left(), target.top());
    fit.scale(target.width() / ink.width(), target.height() / ink.height());
    fit.translate(-ink.left(), -ink.top());
    letters = fit.map(letters);
    p.fillPath(letters.translated(TitleShadowOffset, TitleShadowOffset), ShadowColor);
    p.fillPath(letters, TitleColor);
}

QPixmap backgroundPicture(qreal devicePixelRatio)
{
    using namespace SelectFormLayout;
    QPixmap pixmap = blankPicture(BackgroundSize, devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    fillDiagonalGradient(
        p, BackgroundSize,
        {{0.0, QColor(0xF0, 0xC0, 0x50)}, {0.45, QColor(0xE0, 0x90, 0x30)}, {1.0, QColor(0xC8, 0x70, 0x20)}});

    // Dark brown streaks running with the gradient.
    for (int i = 0; i < 9; ++i) {
        QPainterPath streak;
        const qreal x = -200 + i * 105;
        streak.moveTo(x, BackgroundSize.height());
        streak.cubicTo(x + 120, 300, x + 260, 180, x + 420, 0);
        // Opacity cycles through three values and width through four, so no two of the nine
        // streaks share a pair: i = 5 gives opacity 120 and width 4.
        p.setPen(QPen(QColor(0x6A, 0x3A, 0x10, 70 + (i % 3) * 25), 2 + (i % 4) * 2));
        p.drawPath(streak);
    }

    // united() yields the bounding rectangle of both controls, so any gap between them is painted
    // too.
    const QRect panels[] = {
        Drive1.pixels(),
        Dir1.pixels().united(NameList.pixels()),
        List1.pixels(),
        RenFiles.pixels(),
        FiltSt.pixels(),
        FinalPreffix.pixels(),
        StNumber.pixels(),
        IncrementValue.pixels(),
        Accept.pixels().united(Desmarcar.pixels()),
        Renomear.pixels(),
        Cancelar.pixels(),
        Rodape.pixels(),
    };
    for (const QRect &panel : panels)
        p.fillRect(panel, PanelColor);

    drawProgramTitle(p, TitleBox);

    p.setFont(arialPixelFont(12, true));
    drawShadowed(p, topLeft(p, 24, 56), QStringLiteral("SOURCE FILES"), CaptionColor, 1);
    drawShadowed(p, topLeft(p, 219, 100), QStringLiteral("TARGET PARAMETERS"), CaptionColor, 1);
    drawShadowed(p, topLeft(p, 400, 72), QStringLiteral("TARGET FILES & NUMBERS"), CaptionColor, 1);

    p.setFont(arialPixelFont(11, false));
    // Replaces the caption colour that drawShadowed left in the pen.
    p.setPen(SmallWordColor);
    p.drawText(topLeft(p, 219, 65), QStringLiteral("filter"));
    p.drawText(topLeft(p, 219, 120), QStringLiteral("prefix"));
    p.drawText(topLeft(p, 219, 158), QStringLiteral("starting number"));
    p.drawText(topLeft(p, 222, 200), QStringLiteral("increment"));
    return pixmap;
}
