#pragma once

#include <QPixmap>

// The main window's background, 632 x 449 pixels: a golden gradient with dark streaks, a flat
// panel behind each group of controls, and the words that name the groups.
QPixmap backgroundPicture(qreal devicePixelRatio);
