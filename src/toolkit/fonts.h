#pragma once

#include <QFont>

// The fonts of the windows' controls. Each is complete in itself, face, size, weight and style, so
// that nothing of the desktop's font (its size above all) reaches a control laid out in fixed
// pixels; a window sets windowFont() for the controls that have no font of their own.

// Arial at a point size; fontconfig gives its stand-in (Liberation Sans where installed).
QFont arialFont(qreal points, bool bold);

// MS Sans Serif, the windows' own font, at a point size: drawn in Liberation Sans, a scalable
// sans that is installed with the program and really draws bold.
QFont msSansSerifFont(qreal points, bool bold);

// The font of a window's text boxes and lists: MS Sans Serif 8.25 point.
QFont windowFont();

// Arial at a size in pixels, for lettering painted into pictures.
QFont arialPixelFont(int pixels, bool bold);
