#pragma once

#include <QRect>
#include <QSize>

// The layout tables give places and sizes in twips, 15 to a pixel.
constexpr int TwipsPerPixel = 15;

constexpr int twipsToPixels(int twips)
{
    return twips / TwipsPerPixel;
}

struct TwipsRect
{
    int left, top, width, height;
    constexpr QRect pixels() const
    {
        return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
    }
};
