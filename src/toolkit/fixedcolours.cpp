/*
 * Gives a control a background colour of its own through its palette, with black text on it. On a
 * Base background the text of selected rows is also checked, by the contrast ratio of the two
 * colours' luminances, and replaced only where it falls short.
 */
#include "fixedcolours.h"

#include <QColor>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr double ReadableContrast = 4.5;

QPalette::ColorRole textRoleOn(QPalette::ColorRole background)
{
    switch (background) {
    case QPalette::Base:
        return QPalette::Text;
    case QPalette::Button:
        return QPalette::ButtonText;
    default:
        return QPalette::WindowText;
    }
}

double luminance(const QColor &colour)
{
    // The weights below hold for linear light, so the sRGB curve is undone first.
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour is divided by the darker, so the order of the arguments does not matter:
    // 1 for equal colours, 1.05 / 0.05 = 21 for black and white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void setFixedBackground(QWidget *control, QPalette::ColorRole background, const QColor &colour)
{
    QPalette look = control->palette();
    // Set without a group, a colour holds for the disabled and inactive control too.
    look.setColor(background, colour);
    look.setColor(textRoleOn(background), Qt::black);
    if (background == QPalette::Base) {
        // The selection keeps the desktop's colour; where the desktop pairs it with a text that
        // is hard to read, the text becomes black or white, whichever reads better on it.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QColor highlight = look.color(group, QPalette::Highlight);
            if (contrastRatio(highlight, look.color(group, QPalette::HighlightedText)) < ReadableContrast) {
                // One of the two always reaches about 4.58, so the threshold is met. Mid grey
                // (128, 128, 128) gives about 5.3 with black and 3.9 with white: black.
                const QColor text = contrastRatio(highlight, Qt::black) >= contrastRatio(highlight, Qt::white)
                                        ? QColor(Qt::black)
                                        : QColor(Qt::white);
                look.setColor(group, QPalette::HighlightedText, text);
            }
        }
    }
    control->setPalette(look);
}
