#pragma once

#include <QByteArray>
#include <QIcon>
#include <QPixmap>

// The program's icon: a pencil drawn diagonally, its point at the lower left.
QPixmap pencilPicture(int size, qreal devicePixelRatio = 1.0);
QIcon pencilIcon(); // 16 x 16 and 32 x 32

// The same pencil as a scalable picture (SVG), for the desktop's icon theme.
QByteArray pencilSvg();
