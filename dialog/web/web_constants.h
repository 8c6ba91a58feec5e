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

std::string pageConstants();

}  // namespace dlg::web
