/*
 * Writes one window's narrow-layout rows as tab-separated lines and hands them to the page's
 * ui.narrowLayout.
 */
#include "dialog/web/web_narrow.h"

#include <emscripten/emscripten.h>

#include <string>

// The rows as lines of "control index, place, label", tab-separated.
EM_JS(void, ui_narrow_layout, (int handle, const char* rows),
      { Module["ui"].narrowLayout(handle, UTF8ToString(rows)); });

namespace dlg::web {

void sendNarrowLayout(int handle, const DialogTemplate& dialog, WindowRole role) {
    std::string rows;
    // Each row becomes "control, place, label" ended by a line feed, the place sent as its enum
    // number.
    for (const NarrowRow& row : narrowLayout(dialog, role)) {
        rows.append(std::to_string(row.control))
            .append("\t")
            .append(std::to_string(static_cast<int>(row.place)))
            .append("\t")
            .append(row.label)
            .append("\n");
    }
    ui_narrow_layout(handle, rows.c_str());
}

}  // namespace dlg::web
