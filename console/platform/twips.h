// Geometry given in twips (1440 per inch) is drawn at 15 twips per pixel.
#pragma once

#include <cmath>

inline constexpr int kTwipsPerPixel = 15;

// Twips to whole pixels, to the nearest pixel.
inline int TwipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

inline int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}
