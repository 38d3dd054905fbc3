// Tool-window geometry is given in twips (1/1440 inch); 15 twips make one
// pixel.
#pragma once

#include <QRect>

inline constexpr int kTwipsPerPixel = 15;

inline QRect twips(int left, int top, int width, int height) {
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
                 height / kTwipsPerPixel);
}
