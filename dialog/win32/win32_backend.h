#pragma once
// The dialog layer on Win32. Templates become in-memory dialog resources:
// a modal dialog runs in DialogBoxIndirectParamW, a page is a child dialog
// of its host control (the tab control, not the main window). Clicks, keys,
// the close box, presses on a tab control and changes of its selected tab go
// to the CDialog that owns the window; the window ends only when the layer
// ends it.
//
// Enter and Esc never reach the dialog manager's own handling, which would
// turn them into a click of OK, Cancel or the default button: a message
// filter takes them first and hands them to CDialog::keyEnter and keyEscape
// of the dialog (page or top-level) whose control has the focus. A drop-down
// list that is open keeps them, to close itself.
//
// Tab and Shift+Tab are taken by the same filter, and the focus moves to the
// control CDialog::keyTab names. The dialog manager's own cycle would skip
// the tab control, since it looks only inside a control parent.
//
// Every control sits at its place at 96 DPI scaled by the display's DPI
// (display_scale.h). When the window moves to a display of another scale,
// its dialogs and pages are laid out again for the new DPI, the window takes
// the size Windows suggests, and the dialog is told that its controls were
// resized.

#include "dialog/win32/windows_api.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialog/backend.h"
#include "dialog/dialog.h"
#include "dialog/win32/display_scale.h"
#include "dialog/win32/screen_reader_names.h"

namespace dlg::win32 {

// The system's message box and file-open dialog. Tests put their own in
// place of the real ones; they receive exactly what the system would.
struct SystemDialogs {
    std::function<int(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)> messageBox = ::MessageBoxW;
    std::function<BOOL(OPENFILENAMEW& request)> getOpenFileName = [](OPENFILENAMEW& request) {
        return ::GetOpenFileNameW(&request);
    };
};

class Win32Backend;

class Win32Window final : public IWindow {
public:
    Win32Window(Win32Backend& backend, CDialog& dialog) : m_backend(backend), m_dialog(dialog) {}
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    HWND handle() const { return m_handle; }
    CDialog& dialog() const { return m_dialog; }

#include "dialog/window_overrides.inc"

private:
    friend class Win32Backend;

    // WM_INITDIALOG: TRUE lets the dialog manager put the focus on the
    // first tab stop, FALSE when the layer has placed it already.
    BOOL initialise(HWND handle);
    BOOL onCommand(WPARAM wParam, LPARAM lParam);
    BOOL onNotify(const NMHDR& notification);
    void subclassTabControls();
    void recordControls();
    void nameForScreenReaders();
    DialogScale scale() const { return {m_baseUnitsAt96, static_cast<int>(m_dpi)}; }
    HFONT font() const;
    void layOutControls();
    void fitDropDownLists(HFONT at96);
    void fitTabs(HWND tabControl, HFONT at96);
    void sizeToTemplate();
    void loadIcons();
    void useDpi(UINT dpi);
    void changeDpi(UINT dpi, const RECT& suggested);
    HWND item(int id) const;

    Win32Backend& m_backend;
    CDialog& m_dialog;
    HWND m_handle = nullptr;
    bool m_focusPlaced = false;
    bool m_shownPosted = false;
    std::vector<HWND> m_controls;  // the template's controls, in its order
    BaseUnits m_baseUnitsAt96;
    UINT m_dpi = kDefaultDpi;
    HFONT m_font = nullptr;  // the layer's font for m_dpi; none while the dialog manager's serves
    int m_iconId = 0;
    HICON m_largeIcon = nullptr;
    HICON m_smallIcon = nullptr;
};

class Win32Backend final : public IBackend {
public:
    // One backend per thread: it hooks the thread's dialog messages.
    explicit Win32Backend(HINSTANCE instance, SystemDialogs systemDialogs = {});
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

    int runModal(CDialog& dialog) override;
    void createChild(CDialog& page, CDialog& parent, int hostId) override;
    void messageBox(CDialog* owner, const std::string& text, const std::string& caption, Icon icon) override;
    std::optional<std::string> openFileDialog(CDialog* owner, const FileFilter& filter) override;

    HINSTANCE instance() const { return m_instance; }

    // The window realised for a dialog; null when it has none (yet or any more).
    static HWND handleOf(const CDialog& dialog);

private:
    friend class Win32Window;

    static INT_PTR CALLBACK dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK tabControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                           DWORD_PTR window);
    static LRESULT CALLBACK dialogKeyFilter(int code, WPARAM wParam, LPARAM lParam);

    bool routeDialogKey(const MSG& message);
    Win32Window* windowOf(HWND hwnd) const;
    Win32Window& addWindow(CDialog& dialog);
    void forget(const Win32Window* window);
    void rethrowFailure();

    // Runs one message's handling; an exception cannot cross the system's
    // frames, so it ends the modal dialog and runModal throws it.
    template <typename Handling>
    INT_PTR guarded(HWND hwnd, Handling&& handling) noexcept;

    HINSTANCE m_instance;
    SystemDialogs m_systemDialogs;
    HHOOK m_keyFilter = nullptr;
    ScreenReaderNames m_screenReaderNames;  // outlives the windows, which take their names back
    std::vector<std::unique_ptr<Win32Window>> m_windows;
    std::exception_ptr m_failure;
};

}  // namespace dlg::win32
