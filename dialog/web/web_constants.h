#pragma once
// Everything the page needs to know of the layer, as one JSON object handed
// to it before the first window: the numbers of the control kinds, styles,
// traits and narrow places it is sent, the role a screen reader hears for
// each kind, the texts it draws and the sizes it draws at. The page types
// none of them itself.

#include <string>

namespace dlg::web {

namespace trait {
inline constexpr int InTabCycle = 1;     // reached by Tab
inline constexpr int ReportsClicks = 2;  // a click is a command
}  // namespace trait

// The row of tabs the page draws, in CSS px: tabs of one width side by side,
// in from the tab control's corner, the selected one raised by kTabRaisePx.
// Where each tab is follows from these, so the module never has the page lay
// itself out to find a tab while the window is being built.
inline constexpr int kTabInsetPx = 2;
inline constexpr int kTabWidthPx = 42;  // two ideographs of the 12 px dialog font, the padding and the frame
inline constexpr int kTabHeightPx = 20;
inline constexpr int kTabRaisePx = 2;

std::string pageConstants();

}  // namespace dlg::web
