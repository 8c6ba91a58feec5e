#pragma once
// Dialogs on displays of any DPI. The dialog manager sizes a dialog from its
// font's rounded metrics at the display's DPI, so at 144 DPI a layout comes
// out a few per cent smaller than 1.5 times its size at 96 DPI, and controls that
// size themselves from their font (a drop-down list's box, a tab control's
// tabs) keep borders of fixed pixels under Wine. The layer therefore places
// every control at its 96-DPI place scaled by the DPI, with the font made
// for that DPI, both when a window is created and when it moves to a display
// of another scale.

#include "dialog/win32/windows_api.h"

#include "dialog/dialog_rules.h"
#include "dialog/dialog_template.h"

namespace dlg::win32 {

inline constexpr UINT kDefaultDpi = dlg::kDefaultDpi;

// The DPI a window is drawn at: its display's, on Windows 10 1607 and later
// (and Wine); the system's before.
UINT dpiOf(HWND window);

// An icon size metric (SM_CXICON, SM_CXSMICON, ...) at a DPI.
int systemMetricAt(int metric, UINT dpi);

// The template's font made for a DPI; the caller deletes it.
HFONT createTemplateFont(const DialogTemplate& dialogTemplate, UINT dpi);

// The dialog base units of a font, as the dialog manager takes them: the
// mean width of the Latin letters and the height of a line.
BaseUnits baseUnitsOf(HFONT font);

// Asks Windows 10 1703 and later to leave the dialog's scaling to the layer,
// so that it scales once, the same on every version; elsewhere nothing does.
void keepSystemFromScaling(HWND dialog);

}  // namespace dlg::win32
