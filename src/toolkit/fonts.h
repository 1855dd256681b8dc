#pragma once

#include <QFont>

// Arial at a point size; fontconfig gives its stand-in (Liberation Sans where installed).
QFont arialFont(qreal points, bool bold);

// The same face at a size in pixels, for lettering painted into pictures.
QFont arialPixelFont(int pixels, bool bold);
