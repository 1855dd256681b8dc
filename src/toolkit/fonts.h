#pragma once

#include <QFont>

// Arial at a point size; fontconfig gives its stand-in (Liberation Sans where installed).
QFont arialFont(qreal points, bool bold);

// The same face at a size in pixels, for lettering painted into pictures.
QFont arialPixelFont(int pixels, bool bold);

// Liberation Sans at a point size: a scalable sans that really draws bold at the smallest sizes,
// where a face found for Arial may not.
QFont scalableSansFont(qreal points, bool bold);
