/*
 * Finds the DPI a window is drawn at, system metrics at a given DPI, the template's font made for
 * a DPI and that font's base units. Functions that older Windows lacks are found by name at run
 * time, and each call falls back to the system-wide DPI when its function is absent.
 */
#include "dialog/win32/display_scale.h"

#include "wintext/wide_text.h"

// Exported by gdi32 since Windows 2000, declared in no header: the dialog
// manager's own measure of a font's base units.
extern "C" LONG WINAPI GdiGetCharDimensions(HDC dc, LPTEXTMETRICW metrics, LONG* height);

namespace dlg::win32 {

using wintext::widen;
namespace {

// Functions newer than the oldest Windows the programs start on are looked
// up when needed, so that the programs still load where they are missing.
template <typename Function>
Function user32Function(const char* name) {
    // GetProcAddress gives nullptr where user32 lacks the name; every caller checks for that
    // before calling.
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

UINT systemDpi() {
    const HDC screen = ::GetDC(nullptr);
    // The screen's logical pixels per inch vertically; a value of 0 or less falls back to
    // kDefaultDpi.
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : kDefaultDpi;
}

}  // namespace

UINT dpiOf(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    // Looked up once per process and kept in the static.
    static const auto getDpiForWindow = user32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    const UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
    // GetDpiForWindow answers 0 for a window it cannot read, which also falls back to the system's
    // DPI.
    return dpi != 0 ? dpi : systemDpi();
}

int systemMetricAt(int metric, UINT dpi) {
    using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
    static const auto forDpi = user32Function<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
    if (forDpi != nullptr) return forDpi(metric, dpi);
    // Scales the metric from the system DPI to the one asked for: an icon of 32 px at 96 DPI,
    // asked for at 144, gives MulDiv(32, 144, 96) = 48.
    return ::MulDiv(::GetSystemMetrics(metric), static_cast<int>(dpi), static_cast<int>(systemDpi()));
}

HFONT createTemplateFont(const DialogTemplate& dialogTemplate, UINT dpi) {
    LOGFONTW font{};
    // A negative height asks for the character height, not the cell; 9 pt at 144 DPI gives
    // MulDiv(9, 144, 72) = 18, sent as -18.
    font.lfHeight = -::MulDiv(dialogTemplate.pointSize, static_cast<int>(dpi), 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    const std::wstring face = widen(dialogTemplate.font);
    // At most LF_FACESIZE - 1 characters are copied, so the zeroed last element ends the face
    // name.
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
    return ::CreateFontIndirectW(&font);
}

BaseUnits baseUnitsOf(HFONT font) {
    const HDC screen = ::GetDC(nullptr);
    // The font must be selected into the screen DC for GdiGetCharDimensions to measure it; the
    // previous font goes back before the DC is released.
    const HGDIOBJ previous = ::SelectObject(screen, font);
    LONG height = 0;
    const LONG width = GdiGetCharDimensions(screen, nullptr, &height);
    ::SelectObject(screen, previous);
    ::ReleaseDC(nullptr, screen);
    return {static_cast<int>(width), static_cast<int>(height)};
}

void keepSystemFromScaling(HWND dialog) {
    using SetBehaviorFunction = BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS, DIALOG_DPI_CHANGE_BEHAVIORS);
    static const auto setBehavior = user32Function<SetBehaviorFunction>("SetDialogDpiChangeBehavior");
    if (setBehavior != nullptr) setBehavior(dialog, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
}

}  // namespace dlg::win32
