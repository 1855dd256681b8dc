#pragma once

#include <QPixmap>

// The main window's background, 632 x 449 pixels: a golden gradient with dark streaks, a flat
// panel behind each group of controls, and the words that name the groups.
QPixmap backgroundPicture(qreal devicePixelRatio);

class QPainter;
class QRect;
// "TALLYO 1.31" in large light-yellow letters with a dark shadow, filling the box; the splash
// shows the same title.
void drawProgramTitle(QPainter &p, const QRect &box);
