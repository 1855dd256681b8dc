#pragma once

#include <QFont>

// The fonts of the windows' controls. Each is complete in itself, face, size, weight and style, so
// that nothing of the desktop's font (its size above all) reaches a control laid out in fixed
// pixels; a window sets windowFont() for the controls that have no font of their own.

// Arial at a point size; fontconfig gives its stand-in (Liberation Sans where installed).
QFont arialFont(qreal points, bool bold);

// The same face at a size in pixels, for lettering painted into pictures.
QFont arialPixelFont(int pixels, bool bold);

// Liberation Sans at a point size: a scalable sans that really draws bold at the smallest sizes,
// where a face found for Arial may not. It stands in for MS Sans Serif, the windows' own font.
QFont scalableSansFont(qreal points, bool bold);

// The font of a window's text boxes and lists: MS Sans Serif 8.25 point.
QFont windowFont();
