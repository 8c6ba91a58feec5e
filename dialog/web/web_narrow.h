#pragma once
// The narrow layout (dialog/narrow_layout.h) in the page: the layer's rows for
// each window go to the page once, and the page asks which layout a viewport
// takes.

#include "dialog/dialog_template.h"
#include "dialog/narrow_layout.h"

namespace dlg::web {

// Tells the page where each control of window `handle` goes in the narrow layout.
void sendNarrowLayout(int handle, const DialogTemplate& dialog, WindowRole role);

}  // namespace dlg::web
