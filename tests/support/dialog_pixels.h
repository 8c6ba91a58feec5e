#pragma once
// Dialog units in pixels, worked out here apart from the dialog layer: a
// horizontal unit is a quarter of the font's average width, a vertical one an
// eighth of its height, both at 96 DPI, scaled to the display's DPI and
// rounded to the nearest pixel (half a pixel away from zero).

#include <cmath>

namespace dialogpixels {

inline int across(int dialogUnits, int baseX, int dpi = 96) {
    return static_cast<int>(std::lround(dialogUnits * baseX / 4.0 * dpi / 96.0));
}

inline int down(int dialogUnits, int baseY, int dpi = 96) {
    return static_cast<int>(std::lround(dialogUnits * baseY / 8.0 * dpi / 96.0));
}

}  // namespace dialogpixels
