/*
 * Drives real Win32 dialogs for tests. runModal stores the dialog and script in one shared run
 * record and starts a thread timer. The timer's tick waits for the window to show, runs the script
 * once, and ends the dialog if it is still visible. Input helpers feed keys and mouse presses
 * through SendInput and then pump the thread's queue, while the control helpers send button and
 * combo-box messages directly. StandInDialogs records every message box and file request and
 * answers file dialogs from a queue, first in, first out.
 */
#include "tests/win32/window_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "temp_dir.h"
#include "wintext/wide_text.h"

namespace win32test {
namespace {

using wintext::narrow;
using wintext::widen;

constexpr UINT kTickMilliseconds = 10;
constexpr DWORD kShowTimeoutMilliseconds = 10000;
// The result DoModal returns when the driver ends the dialog, which lets a caller tell it apart
// from results the dialog sets itself.
constexpr INT_PTR kClosedByTheDriver = 0x7A11;

// A thread timer callback gets no user data, so runModal and onTick share this global record; only
// one run can be active at a time.
struct ScriptRun {
    dlg::CDialog* dialog = nullptr;
    const std::function<void(HWND)>* script = nullptr;
    UINT_PTR timer = 0;
    DWORD started = 0;
};
ScriptRun g_run;

void finishScript() {
    ::KillTimer(nullptr, g_run.timer);
    // A zero id makes any tick still queued return at once.
    g_run.timer = 0;
}

// The script starts once the dialog loop has shown the window.
void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD) {
    if (g_run.timer == 0) return;
    const HWND window = dlg::win32::Win32Backend::handleOf(*g_run.dialog);
    if (window == nullptr || !::IsWindowVisible(window)) {
        // Unsigned subtraction survives the tick counter wrapping: with started 0xFFFFFF00 and now
        // 0x100 it gives 0x200, not a huge value.
        if (::GetTickCount() - g_run.started < kShowTimeoutMilliseconds) return;
        finishScript();
        ADD_FAILURE() << "the dialog was never shown";
        // Ending the dialog lets DoModal return instead of leaving the test hanging.
        if (window != nullptr) ::EndDialog(window, kClosedByTheDriver);
        return;
    }
    // The timer stops before the script runs, so the script's own pumping cannot start it a second
    // time.
    finishScript();
    (*g_run.script)(window);
    // A dialog the layer has ended is hidden until its loop destroys it.
    if (::IsWindow(window) && ::IsWindowVisible(window)) ::EndDialog(window, kClosedByTheDriver);
}

std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    // The UTF-8 bytes are copied unchanged into a narrow string.
    return {text.begin(), text.end()};
}

}  // namespace

TempFolder::TempFolder() {
    std::random_device seed;
    const std::string number = std::to_string(seed());
    // A random number after a non-ASCII prefix puts every path through non-ASCII handling.
    m_path = std::filesystem::temp_directory_path() / (u8"存档测试-" + std::u8string(number.begin(), number.end()));
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
    // The error_code overload keeps the destructor from throwing if removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::path() const { return utf8Of(m_path); }
std::string TempFolder::path(std::u8string_view name) const { return utf8Of(m_path / name); }

std::string TempFolder::write(std::u8string_view name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(m_path / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path(name);
}

std::vector<std::uint8_t> TempFolder::read(std::u8string_view name) const { return readFile(m_path / name); }

dlg::win32::SystemDialogs StandInDialogs::systemDialogs() {
    dlg::win32::SystemDialogs dialogs;
    dialogs.messageBox = [this](HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
        m_messages.push_back(
            {owner, narrow(text), narrow(caption), type, owner != nullptr && ::IsWindowVisible(owner)});
        return dlg::IDOK;
    };
    dialogs.getOpenFileName = [this](OPENFILENAMEW& request) { return openFile(request); };
    return dialogs;
}

BOOL StandInDialogs::openFile(OPENFILENAMEW& request) {
    // The filter is a run of NUL-terminated strings ending in a double NUL. For L"A\0*.a\0\0", the
    // scan stops at index 5, and end + 2 keeps 7 characters, both NULs included.
    const wchar_t* end = request.lpstrFilter;
    while (end[0] != L'\0' || end[1] != L'\0') ++end;
    m_requests.push_back(
        {request.hwndOwner, std::wstring(request.lpstrFilter, end + 2), request.Flags, request.lpstrDefExt != nullptr});
    // No queued answer means the call is treated as a cancel and counted as unexpected.
    if (m_answers.empty()) {
        ++m_unexpected;
        return FALSE;
    }
    const std::optional<std::string> answer = m_answers.front();
    m_answers.pop_front();
    // An answer queued by cancelFileDialog.
    if (!answer) return FALSE;
    const std::wstring path = widen(*answer);
    // nMaxFile counts the terminator, so a path of exactly nMaxFile characters would not fit; it
    // is refused like a cancel.
    if (path.size() >= request.nMaxFile) return FALSE;
    std::copy(path.begin(), path.end(), request.lpstrFile);
    request.lpstrFile[path.size()] = L'\0';
    return TRUE;
}

std::vector<ShownMessage> StandInDialogs::takeMessages() {
    std::vector<ShownMessage> taken;
    // Swapping empties the store, so each message is returned only once.
    taken.swap(m_messages);
    return taken;
}

int runModal(dlg::CDialog& dialog, const std::function<void(HWND)>& script) {
    // The timer is set before DoModal, so its ticks reach onTick from inside the dialog's modal
    // loop.
    g_run = {&dialog, &script, ::SetTimer(nullptr, 0, kTickMilliseconds, onTick), ::GetTickCount()};
    const int result = dialog.DoModal();
    // Kills the timer if the script never ran, for example when the dialog ended itself first.
    finishScript();
    return result;
}

// Hardware input reaches the queue through the server; a few rounds let
// everything that follows from one message arrive too.
void pump() {
    for (int round = 0; round < 3; ++round) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            const HWND root = message.hwnd != nullptr ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
            // IsDialogMessageW gives Tab, arrow and Enter keys their dialog meaning, as the modal
            // loop would.
            if (root != nullptr && ::IsDialogMessageW(root, &message)) continue;
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::Sleep(10);
    }
}

HWND control(HWND dialog, int id) {
    const HWND found = ::GetDlgItem(dialog, id);
    EXPECT_NE(found, nullptr) << "no control " << id;
    return found;
}

std::string text(HWND window) {
    // The extra character is room for the terminator; the resize below trims the string to the
    // count actually copied.
    std::wstring buffer(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    buffer.resize(static_cast<std::size_t>(::GetWindowTextW(window, buffer.data(), static_cast<int>(buffer.size()))));
    return narrow(buffer);
}

void setText(HWND window, const std::string& text) {
    ::SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(widen(text).c_str()));
}
void click(HWND button) { ::SendMessageW(button, BM_CLICK, 0, 0); }
bool isChecked(HWND button) { return ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }
int selectedRow(HWND list) { return static_cast<int>(::SendMessageW(list, CB_GETCURSEL, 0, 0)); }
int rowCount(HWND list) { return static_cast<int>(::SendMessageW(list, CB_GETCOUNT, 0, 0)); }
void selectRow(HWND list, int row) { ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(row), 0); }

std::string rowText(HWND list, int row) {
    const LRESULT length = ::SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(row), 0);
    // An invalid row, including the -1 selectedRow returns when nothing is selected, gives an
    // empty string.
    if (length == CB_ERR) return {};
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    buffer.resize(static_cast<std::size_t>(
        ::SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.data()))));
    return narrow(buffer);
}

std::string selectedRowText(HWND list) { return rowText(list, selectedRow(list)); }

void pressKey(WORD key) {
    INPUT strokes[2]{};
    for (INPUT& stroke : strokes) {
        stroke.type = INPUT_KEYBOARD;
        stroke.ki.wVk = key;
    }
    strokes[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, strokes, sizeof(INPUT));
    pump();
}

void pressChord(WORD modifier, WORD key) {
    INPUT strokes[4]{};
    const WORD keys[4] = {modifier, key, key, modifier};
    for (std::size_t i = 0; i < 4; ++i) {
        strokes[i].type = INPUT_KEYBOARD;
        strokes[i].ki.wVk = keys[i];
        // Only the first two strokes, the modifier and the key going down, are presses; the last
        // two are releases.
        strokes[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    ::SendInput(4, strokes, sizeof(INPUT));
    pump();
}

void clickAt(HWND window, POINT clientPoint) {
    POINT screen = clientPoint;
    ::ClientToScreen(window, &screen);
    ::SetCursorPos(screen.x, screen.y);
    INPUT presses[2]{};
    for (INPUT& press : presses) press.type = INPUT_MOUSE;
    presses[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    presses[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, presses, sizeof(INPUT));
    pump();
}

std::string className(HWND window) {
    // Longer class names are cut to 63 characters.
    wchar_t name[64]{};
    ::GetClassNameW(window, name, 64);
    return narrow(name);
}

}  // namespace win32test
