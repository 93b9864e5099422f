#pragma once

#include <QRect>

// Window layouts are given in twips; 15 twips make one device-independent pixel.
inline constexpr int fromTwips(int twips) {
    return (twips + 7) / 15;
}

inline QRect twipsRect(int left, int top, int width, int height) {
    return {fromTwips(left), fromTwips(top), fromTwips(width), fromTwips(height)};
}
