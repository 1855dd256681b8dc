#pragma once

#include <QRect>
#include <QSize>

// Places and sizes are designed in twips at 15 twips per pixel.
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
