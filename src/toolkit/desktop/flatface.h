#pragma once

class QColor;
class QPainter;
class QStyle;
class QStyleOption;

// A control's face in one flat colour inside the style's outline, where the style would shade
// the colour into a gradient. A pressed face darkens a little; a focused one gets the focus
// outline.
void paintFlatFace(QPainter &p, const QStyleOption &option, const QColor &face);

// A style for push buttons that shows their Button colour flat and draws everything else as the
// application's style does. One instance, owned by the application, serves every button.
QStyle *flatButtonStyle();
