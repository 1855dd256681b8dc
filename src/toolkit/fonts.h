#pragma once

#include <QFont>

// Arial at a point size as the windows were designed; fontconfig gives its stand-in
// (Liberation Sans where installed).
QFont arialFont(qreal points, bool bold);
