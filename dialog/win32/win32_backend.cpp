#include "dialog/win32/win32_backend.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "dialog/dialog.h"
#include "dialog/win32/dialog_resource.h"
#include "wintext/wide_text.h"

namespace dlg::win32 {

using wintext::narrow;
using wintext::widen;
namespace {

// Posted for Enter or Esc to the top-level window: wParam the key.
constexpr UINT kDialogKeyMessage = WM_APP + 0x51;

// Posted when a top-level window is first shown, and so handled once it is
// on the screen.
constexpr UINT kShownMessage = WM_APP + 0x52;

// Longest path the file dialog can return (the extended-length limit).
constexpr std::size_t kPathCapacity = 32768;

thread_local Win32Backend* t_backend = nullptr;

Rect rectOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

bool reportsClicks(const CDialog& dialog, int id) {
    const ControlTemplate* control = findControl(dialog.Template(), id);
    return control != nullptr && reportsClicks(control->kind);
}

UINT iconStyleOf(Icon icon) {
    switch (icon) {
        case Icon::None: return 0;
        case Icon::Warning: return MB_ICONWARNING;
        case Icon::Stop: return MB_ICONHAND;
    }
    return 0;
}

HWND topLevelOf(const CDialog* dialog) {
    const HWND handle = dialog != nullptr ? Win32Backend::handleOf(*dialog) : nullptr;
    return handle != nullptr ? ::GetAncestor(handle, GA_ROOT) : nullptr;
}

// "label\0pattern\0\0", the pattern kept as the template gives it.
std::wstring filterOf(const FileFilter& filter) {
    std::wstring text = widen(filter.label);
    text.push_back(L'\0');
    text += widen(filter.pattern);
    text.push_back(L'\0');
    text.push_back(L'\0');
    return text;
}

bool isKeyDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// The icon's image nearest the size, made for it: not shared, since a shared
// icon keeps the size it was first loaded at.
HICON loadIcon(HINSTANCE instance, int iconId, int size) {
    return static_cast<HICON>(
        ::LoadImageW(instance, MAKEINTRESOURCEW(iconId), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

int heightOf(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return r.bottom - r.top;
}

int tabHeightOf(HWND tabControl) {
    RECT r{};
    ::SendMessageW(tabControl, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r.bottom - r.top;
}

void setFont(HWND window, HFONT font) { ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE); }

// A font made for 96 DPI, deleted at the end of the scope.
class FontAt96 {
public:
    explicit FontAt96(const DialogTemplate& dialogTemplate) : m_font(createTemplateFont(dialogTemplate, kDefaultDpi)) {}
    ~FontAt96() { ::DeleteObject(m_font); }
    FontAt96(const FontAt96&) = delete;
    FontAt96& operator=(const FontAt96&) = delete;
    HFONT get() const { return m_font; }

private:
    HFONT m_font;
};

// The files of a drop, in the order the shell gives them; the drop is done with.
std::vector<std::string> droppedFiles(HDROP drop) {
    std::vector<std::string> paths;
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring path(::DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        path.resize(::DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
        paths.push_back(narrow(path));
    }
    ::DragFinish(drop);
    return paths;
}

}  // namespace

// ---- the window --------------------------------------------------------------

HWND Win32Window::item(int id) const {
    const HWND control = ::GetDlgItem(m_handle, id);
    if (control == nullptr) throw std::out_of_range("no control " + std::to_string(id));
    return control;
}

void Win32Window::setText(int id, const std::string& text) { ::SetWindowTextW(item(id), widen(text).c_str()); }

std::string Win32Window::text(int id) const {
    const HWND control = item(id);
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return narrow(text);
}

void Win32Window::setEnabled(int id, bool enabled) { ::EnableWindow(item(id), enabled); }
bool Win32Window::isEnabled(int id) const { return ::IsWindowEnabled(item(id)) != FALSE; }

void Win32Window::setChecked(int id, bool checked) {
    ::SendMessageW(item(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}
bool Win32Window::isChecked(int id) const { return ::SendMessageW(item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void Win32Window::addRows(int id, std::span<const std::string_view> rows) {
    for (const std::string_view row : rows) {
        ::SendMessageW(item(id), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(widen(row).c_str()));
    }
}

int Win32Window::rowCount(int id) const { return static_cast<int>(::SendMessageW(item(id), CB_GETCOUNT, 0, 0)); }

void Win32Window::setSelectedRow(int id, int row) {
    ::SendMessageW(item(id), CB_SETCURSEL, static_cast<WPARAM>(row), 0);
}
int Win32Window::selectedRow(int id) const { return static_cast<int>(::SendMessageW(item(id), CB_GETCURSEL, 0, 0)); }

// WM_NEXTDLGCTL to the top-level window rather than SetFocus, so the dialog
// manager keeps the default button's border right, for a page's control too.
void Win32Window::focus(int id) {
    ::SendMessageW(::GetAncestor(m_handle, GA_ROOT), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(id)), TRUE);
    m_focusPlaced = true;
}

// The focused window, or the one it belongs to, is a control of this window;
// a page's controls are the page's.
int Win32Window::focusedControl() const {
    for (HWND control = ::GetFocus(); control != nullptr; control = ::GetParent(control)) {
        if (m_backend.windowOf(control) != nullptr) return IDC_STATIC;
        if (::GetParent(control) == m_handle) return ::GetDlgCtrlID(control);
    }
    return IDC_STATIC;
}

void Win32Window::selectAllText(int id) { ::SendMessageW(item(id), EM_SETSEL, 0, -1); }

void Win32Window::insertTab(int id, int index, const std::string& title) {
    std::wstring text = widen(title);
    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = text.data();
    ::SendMessageW(item(id), TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tab));
}

Rect Win32Window::tabClientRect(int id) const {
    RECT client{};
    ::GetClientRect(item(id), &client);
    return rectOf(client);
}

Rect Win32Window::tabItemRect(int id, int index) const {
    RECT tab{};
    ::SendMessageW(item(id), TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tab));
    return rectOf(tab);
}

int Win32Window::focusedTab(int id) const { return static_cast<int>(::SendMessageW(item(id), TCM_GETCURFOCUS, 0, 0)); }

void Win32Window::selectTab(int id, int index) {
    ::SendMessageW(item(id), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(item(id), TCM_SETCURFOCUS, static_cast<WPARAM>(index), 0);
}

void Win32Window::show(Visibility visibility) {
    ::ShowWindow(m_handle, visibility == Visibility::Shown ? SW_SHOW : SW_HIDE);
}

void Win32Window::place(const Rect& pixels) {
    ::SetWindowPos(m_handle, HWND_TOP, pixels.left, pixels.top, pixels.width(), pixels.height(), SWP_NOACTIVATE);
}

void Win32Window::setIcon(int iconId) {
    m_iconId = iconId;
    loadIcons();
}

// The icons at the sizes of the window's DPI; the ones they replace are freed.
void Win32Window::loadIcons() {
    if (m_iconId == 0) return;
    const HINSTANCE instance = m_backend.instance();
    const HICON large = loadIcon(instance, m_iconId, systemMetricAt(SM_CXICON, m_dpi));
    const HICON small = loadIcon(instance, m_iconId, systemMetricAt(SM_CXSMICON, m_dpi));
    ::SendMessageW(m_handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
    ::SendMessageW(m_handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    if (m_largeIcon != nullptr) ::DestroyIcon(m_largeIcon);
    if (m_smallIcon != nullptr) ::DestroyIcon(m_smallIcon);
    m_largeIcon = large;
    m_smallIcon = small;
}

void Win32Window::end(int result) { ::EndDialog(m_handle, result); }

Win32Window::~Win32Window() {
    for (HWND control : m_controls) m_backend.m_screenReaderNames.forget(control);
    if (m_font != nullptr) ::DeleteObject(m_font);
    if (m_largeIcon != nullptr) ::DestroyIcon(m_largeIcon);
    if (m_smallIcon != nullptr) ::DestroyIcon(m_smallIcon);
}

BOOL Win32Window::initialise(HWND handle) {
    m_handle = handle;
    keepSystemFromScaling(handle);
    recordControls();
    nameForScreenReaders();
    m_baseUnitsAt96 = baseUnitsOf(FontAt96(m_dialog.Template()).get());
    m_dpi = dpiOf(handle);
    layOutControls();
    if (m_dialog.Template().kind != DialogKind::Child) sizeToTemplate();
    subclassTabControls();
    m_dialog.attach(this);
    m_focusPlaced = false;
    m_dialog.initialise();
    if (m_dialog.Template().kind != DialogKind::Child) ::DragAcceptFiles(handle, TRUE);
    return m_focusPlaced ? FALSE : TRUE;
}

// The dialog manager has just made the template's controls, in its order.
void Win32Window::recordControls() {
    m_controls.clear();
    for (HWND child = ::GetWindow(m_handle, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        m_controls.push_back(child);
    }
    if (m_controls.size() != m_dialog.Template().controls.size()) throw std::logic_error("the dialog lacks controls");
}

void Win32Window::nameForScreenReaders() {
    const auto& controls = m_dialog.Template().controls;
    for (std::size_t i = 0; i < controls.size(); ++i)
        m_backend.m_screenReaderNames.annotate(m_controls[i], controls[i]);
}

HFONT Win32Window::font() const {
    return m_font != nullptr ? m_font : reinterpret_cast<HFONT>(::SendMessageW(m_handle, WM_GETFONT, 0, 0));
}

// Each control at its place at 96 DPI, scaled; the parts that the controls
// size from their font are made to scale too.
void Win32Window::layOutControls() {
    const DialogScale pixels = scale();
    const auto& controls = m_dialog.Template().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Rect r = pixels.rectOf(controls[i]);
        ::SetWindowPos(m_controls[i], nullptr, r.left, r.top, r.width(), r.height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const FontAt96 at96(m_dialog.Template());
    fitDropDownLists(at96.get());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].kind == ControlKind::TabControl) fitTabs(m_controls[i], at96.get());
    }
}

// A drop-down list's closed box is as high as its font's line and borders
// of its own, as Windows draws it: it is given the height it has at 96 DPI,
// scaled. (Qt and the page draw the layer's height, drawnRectOf, which is
// that of the native control with the classic dialog font.)
//
// With common controls 6 a drop-down list opens to CB_SETMINVISIBLE rows (30
// unless told), whatever height its window was made with. The layer counts
// the rows (openListRows) from the closed box, a row and the border measured
// at 96 DPI, so that every display shows the same rows; their height in
// pixels follows the font.
void Win32Window::fitDropDownLists(HFONT at96) {
    const DialogScale at96Pixels{m_baseUnitsAt96, dlg::kDefaultDpi};
    const auto& controls = m_dialog.Template().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].kind != ControlKind::DropDownList) continue;
        const HWND list = m_controls[i];
        setFont(list, at96);
        const int closedAt96 = heightOf(list);
        const auto rowHeightAt96 = static_cast<int>(::SendMessageW(list, CB_GETITEMHEIGHT, 0, 0));
        const int rows = openListRows(controls[i], at96Pixels,
                                      {closedAt96, rowHeightAt96, systemMetricAt(SM_CYBORDER, kDefaultDpi)});
        setFont(list, font());
        const int wanted = scale().pixels(closedAt96);
        // The field height a list reports and the one it is given differ by a
        // margin on some systems: a second step takes up what the first left.
        int field = static_cast<int>(::SendMessageW(list, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
        for (int step = 0; step < 2 && heightOf(list) != wanted; ++step) {
            field += wanted - heightOf(list);
            ::SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
        }
        ::SendMessageW(list, CB_SETMINVISIBLE, static_cast<WPARAM>(rows), 0);
    }
}

// The tabs are as high as their font's line and margins of their own; they
// are given the height they have at 96 DPI, scaled, measured on a hidden
// tab control of the same kind (the real one may have no tab yet).
void Win32Window::fitTabs(HWND tabControl, HFONT at96) {
    const HWND probe = ::CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD, 0, 0, 200, 100, m_handle, nullptr,
                                         m_backend.instance(), nullptr);
    if (probe == nullptr) return;
    wchar_t title[] = L"标签";
    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = title;
    ::SendMessageW(probe, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&tab));
    setFont(probe, at96);
    const int wanted = scale().pixels(tabHeightOf(probe));
    // The height a tab control is given and the height of its tabs' rectangles
    // may differ by a margin: find it on the probe.
    ::SendMessageW(probe, TCM_SETITEMSIZE, 0, MAKELPARAM(0, wanted));
    const int margin = tabHeightOf(probe) - wanted;
    ::DestroyWindow(probe);
    ::SendMessageW(tabControl, TCM_SETITEMSIZE, 0, MAKELPARAM(0, wanted - margin));
}

// The window's client area as the template's size at the DPI, around the
// same centre (the dialog manager centred it at the size it chose).
void Win32Window::sizeToTemplate() {
    const DialogScale pixels = scale();
    RECT frame{0, 0, pixels.x(m_dialog.Template().cx), pixels.y(m_dialog.Template().cy)};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongW(m_handle, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongW(m_handle, GWL_EXSTYLE)));
    RECT now{};
    ::GetWindowRect(m_handle, &now);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    if (width == now.right - now.left && height == now.bottom - now.top) return;
    ::SetWindowPos(m_handle, nullptr, (now.left + now.right - width) / 2, (now.top + now.bottom - height) / 2, width,
                   height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The controls get the font made for the DPI and their places at it.
void Win32Window::useDpi(UINT dpi) {
    m_dpi = dpi;
    const HFONT made = createTemplateFont(m_dialog.Template(), dpi);
    for (HWND control : m_controls) setFont(control, made);
    if (m_font != nullptr) ::DeleteObject(m_font);
    m_font = made;
    layOutControls();
    loadIcons();
}

// The window moved to a display of another DPI: it and its pages are laid
// out for it, the window takes the place Windows suggests, and the dialogs
// place what their controls hold anew.
void Win32Window::changeDpi(UINT dpi, const RECT& suggested) {
    std::vector<Win32Window*> affected{this};
    for (const auto& window : m_backend.m_windows) {
        if (window.get() != this && window->m_handle != nullptr &&
            ::GetAncestor(window->m_handle, GA_ROOT) == m_handle) {
            affected.push_back(window.get());
        }
    }
    for (Win32Window* window : affected) window->useDpi(dpi);
    ::SetWindowPos(m_handle, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    for (Win32Window* window : affected) window->m_dialog.controlsResized();
    ::RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Win32Window::subclassTabControls() {
    for (const ControlTemplate& control : m_dialog.Template().controls) {
        if (control.kind != ControlKind::TabControl) continue;
        ::SetWindowSubclass(item(control.id), Win32Backend::tabControlProc, static_cast<UINT_PTR>(control.id),
                            reinterpret_cast<DWORD_PTR>(this));
    }
}

// A click of a button (a check box has toggled itself by then). Enter and
// Esc never arrive here: the key filter has taken them.
BOOL Win32Window::onCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) != BN_CLICKED || lParam == 0 || !reportsClicks(m_dialog, id)) return FALSE;
    m_dialog.command(id);
    return TRUE;
}

// A tab control tells of a new selection, whether made with the mouse or the
// arrow keys.
BOOL Win32Window::onNotify(const NMHDR& notification) {
    if (notification.code != static_cast<UINT>(TCN_SELCHANGE)) return FALSE;
    m_dialog.tabChanged(static_cast<int>(notification.idFrom));
    return TRUE;
}

// ---- the backend -------------------------------------------------------------

Win32Backend::Win32Backend(HINSTANCE instance, SystemDialogs systemDialogs)
    : m_instance(instance), m_systemDialogs(std::move(systemDialogs)) {
    if (t_backend != nullptr) throw std::logic_error("this thread has a Win32 backend already");
    m_keyFilter = ::SetWindowsHookExW(WH_MSGFILTER, dialogKeyFilter, nullptr, ::GetCurrentThreadId());
    if (m_keyFilter == nullptr) throw std::runtime_error("cannot filter the dialog keys");
    t_backend = this;
}

Win32Backend::~Win32Backend() {
    ::UnhookWindowsHookEx(m_keyFilter);
    t_backend = nullptr;
}

HWND Win32Backend::handleOf(const CDialog& dialog) {
    const auto* window = dynamic_cast<const Win32Window*>(dialog.window());
    return window != nullptr ? window->handle() : nullptr;
}

Win32Window& Win32Backend::addWindow(CDialog& dialog) {
    m_windows.push_back(std::make_unique<Win32Window>(*this, dialog));
    return *m_windows.back();
}

// The window is gone (or was never made): its dialog no longer reaches it.
// A window destroyed already has been forgotten then, and is not touched.
void Win32Backend::forget(const Win32Window* window) {
    const auto found = std::find_if(m_windows.begin(), m_windows.end(),
                                    [&](const std::unique_ptr<Win32Window>& w) { return w.get() == window; });
    if (found == m_windows.end()) return;
    if (window->dialog().window() == window) window->dialog().attach(nullptr);
    m_windows.erase(found);
}

void Win32Backend::rethrowFailure() {
    if (m_failure) std::rethrow_exception(std::exchange(m_failure, nullptr));
}

int Win32Backend::runModal(CDialog& dialog) {
    const DialogResource resource(dialog.Template());
    Win32Window& window = addWindow(dialog);
    const INT_PTR result =
        ::DialogBoxIndirectParamW(m_instance, resource.get(), nullptr, dialogProc, reinterpret_cast<LPARAM>(&window));
    rethrowFailure();
    if (result == -1) {
        forget(&window);
        throw std::runtime_error("the dialog could not be created");
    }
    return static_cast<int>(result);
}

void Win32Backend::createChild(CDialog& page, CDialog& parent, int hostId) {
    const HWND parentHandle = handleOf(parent);
    const HWND host = parentHandle != nullptr ? ::GetDlgItem(parentHandle, hostId) : nullptr;
    if (host == nullptr) throw std::logic_error("a page needs its host control");
    const DialogResource resource(page.Template());
    Win32Window& window = addWindow(page);
    if (::CreateDialogIndirectParamW(m_instance, resource.get(), host, dialogProc, reinterpret_cast<LPARAM>(&window)) ==
        nullptr) {
        forget(&window);
        throw std::runtime_error("the page could not be created");
    }
}

void Win32Backend::messageBox(CDialog* owner, const std::string& text, const std::string& caption, Icon icon) {
    m_systemDialogs.messageBox(topLevelOf(owner), widen(text).c_str(), widen(caption).c_str(),
                               MB_OK | iconStyleOf(icon));
}

std::optional<std::string> Win32Backend::openFileDialog(CDialog* owner, const FileFilter& filter) {
    const std::wstring filterText = filterOf(filter);
    std::wstring path(kPathCapacity, L'\0');
    OPENFILENAMEW request{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = topLevelOf(owner);
    request.lpstrFilter = filterText.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = path.data();
    request.nMaxFile = static_cast<DWORD>(path.size());
    request.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (!m_systemDialogs.getOpenFileName(request)) return std::nullopt;
    return narrow(request.lpstrFile);
}

template <typename Handling>
INT_PTR Win32Backend::guarded(HWND hwnd, Handling&& handling) noexcept {
    try {
        return handling();
    } catch (...) {
        if (!m_failure) m_failure = std::current_exception();
        ::EndDialog(::GetAncestor(hwnd, GA_ROOT), -1);
        return TRUE;
    }
}

INT_PTR CALLBACK Win32Backend::dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* window = reinterpret_cast<Win32Window*>(lParam);
        ::SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        return window->m_backend.guarded(hwnd, [&] { return window->initialise(hwnd); });
    }
    auto* window = reinterpret_cast<Win32Window*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
    if (window == nullptr) return FALSE;
    Win32Backend& backend = window->m_backend;
    switch (message) {
        case WM_COMMAND: return backend.guarded(hwnd, [&] { return window->onCommand(wParam, lParam); });
        case WM_NOTIFY:
            return backend.guarded(hwnd, [&] { return window->onNotify(*reinterpret_cast<const NMHDR*>(lParam)); });
        case kDialogKeyMessage:
            return backend.guarded(hwnd, [&] {
                if (wParam == VK_RETURN) window->dialog().keyEnter();
                if (wParam == VK_ESCAPE) window->dialog().keyEscape();
                return TRUE;
            });
        case WM_DPICHANGED:
            if (::GetAncestor(hwnd, GA_ROOT) != hwnd) return FALSE;  // a page follows its top-level window
            return backend.guarded(hwnd, [&] {
                window->changeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
                return TRUE;
            });
        case WM_CLOSE:
            return backend.guarded(hwnd, [&] {
                window->dialog().closeBox();
                return TRUE;
            });
        // Only a top-level window accepts files; they come from the shell, the
        // drag already over.
        case WM_DROPFILES: {
            const std::vector<std::string> paths = droppedFiles(reinterpret_cast<HDROP>(wParam));
            return backend.guarded(hwnd, [&] {
                window->dialog().filesDropped(paths);
                return TRUE;
            });
        }
        // The dialog manager shows a modal window once its queue is first
        // empty, after WM_INITDIALOG; what follows the showing waits for it.
        case WM_SHOWWINDOW:
            if (wParam == TRUE && ::GetAncestor(hwnd, GA_ROOT) == hwnd && !window->m_shownPosted) {
                window->m_shownPosted = true;
                ::PostMessageW(hwnd, kShownMessage, 0, 0);
            }
            return FALSE;
        case kShownMessage:
            return backend.guarded(hwnd, [&] {
                window->dialog().shown();
                return TRUE;
            });
        case WM_NCDESTROY:
            ::SetWindowLongPtrW(hwnd, DWLP_USER, 0);
            backend.forget(window);
            return FALSE;
        default: return FALSE;
    }
}

// The control handles the press first, so the tab under the pointer is
// selected and has the focus when the dialog hears of it.
LRESULT CALLBACK Win32Backend::tabControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                              DWORD_PTR window) {
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(hwnd, tabControlProc, id);
        return ::DefSubclassProc(hwnd, message, wParam, lParam);
    }
    if (message != WM_LBUTTONDOWN) return ::DefSubclassProc(hwnd, message, wParam, lParam);
    const LRESULT result = ::DefSubclassProc(hwnd, message, wParam, lParam);
    auto* owner = reinterpret_cast<Win32Window*>(window);
    owner->m_backend.guarded(hwnd, [&] {
        owner->dialog().mouseDown(static_cast<int>(id));
        return TRUE;
    });
    return result;
}

// Called by IsDialogMessage for every message it is given, before it acts.
LRESULT CALLBACK Win32Backend::dialogKeyFilter(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_DIALOGBOX && t_backend != nullptr && t_backend->routeDialogKey(*reinterpret_cast<MSG*>(lParam))) {
        return TRUE;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

bool Win32Backend::routeDialogKey(const MSG& message) {
    const WPARAM key = message.wParam;
    if (message.message != WM_KEYDOWN || (key != VK_RETURN && key != VK_ESCAPE && key != VK_TAB)) return false;
    const Win32Window* top = windowOf(::GetAncestor(message.hwnd, GA_ROOT));
    if (top == nullptr) return false;
    const LRESULT wanted = ::SendMessageW(message.hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&message));
    if ((wanted & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0) return false;
    if (key == VK_TAB && ((wanted & DLGC_WANTTAB) != 0 || isKeyDown(VK_CONTROL) || isKeyDown(VK_MENU))) return false;
    if (key != VK_TAB) {
        ::PostMessageW(top->handle(), kDialogKeyMessage, key, 0);
        return true;
    }
    // Keys show the focus rectangle, as the dialog manager's own Tab does.
    ::SendMessageW(top->handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    guarded(top->handle(), [&] {
        top->dialog().keyTab(isKeyDown(VK_SHIFT) ? TabKey::Backward : TabKey::Forward);
        return TRUE;
    });
    return true;
}

Win32Window* Win32Backend::windowOf(HWND hwnd) const {
    for (const auto& window : m_windows) {
        if (window->handle() == hwnd) return window.get();
    }
    return nullptr;
}

}  // namespace dlg::win32
