#pragma once

#include <QPixmap>

// The splash window's title picture, 300 x 200 pixels, drawn at the given device pixel ratio.
QPixmap splashPicture(qreal devicePixelRatio);
