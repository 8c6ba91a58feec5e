#pragma once
// Playing the part of the player on real Win32 dialogs: a dialog runs modal,
// as in the programs, and a script acts on it from inside its message loop
// with the messages, keys and mouse presses Windows itself would produce.
// The message box and the file-open dialog are answered by stand-ins that
// see exactly what the system would have been given.

#include "dialog/win32/windows_api.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialog/dialog.h"
#include "dialog/win32/win32_backend.h"

namespace win32test {

// A fresh folder with a Chinese name in the temporary folder, removed with
// its files at the end. Paths are UTF-8, as the programs take them.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path() const;
    std::string path(std::u8string_view name) const;
    std::string write(std::u8string_view name, const std::vector<std::uint8_t>& bytes) const;  // the file's path
    std::vector<std::uint8_t> read(std::u8string_view name) const;

private:
    std::filesystem::path m_path;
};

struct ShownMessage {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
    bool ownerShown = false;  // the owner was on the screen when the box came
};

struct FileRequest {
    HWND owner;
    std::wstring filter;  // with its NULs, up to the double NUL
    DWORD flags;
    bool hasDefaultExtension;
};

// Stand-ins for MessageBoxW and GetOpenFileNameW. A file dialog with no
// answer waiting is cancelled and counted as unexpected.
class StandInDialogs {
public:
    dlg::win32::SystemDialogs systemDialogs();

    void answerFileDialog(const std::string& path) { m_answers.emplace_back(path); }
    void cancelFileDialog() { m_answers.emplace_back(std::nullopt); }

    std::vector<ShownMessage> takeMessages();
    const std::vector<FileRequest>& fileRequests() const { return m_requests; }
    int unexpectedFileDialogs() const { return m_unexpected; }

private:
    BOOL openFile(OPENFILENAMEW& request);

    std::deque<std::optional<std::string>> m_answers;
    std::vector<ShownMessage> m_messages;
    std::vector<FileRequest> m_requests;
    int m_unexpected = 0;
};

// Runs `dialog` modal; `script` gets its window once it is on the screen.
// A window the script leaves open is closed; returns what DoModal returned.
int runModal(dlg::CDialog& dialog, const std::function<void(HWND)>& script);

// Handles every message waiting for this thread, as a dialog loop does.
void pump();

HWND control(HWND dialog, int id);
std::string text(HWND window);
void setText(HWND window, const std::string& text);
void click(HWND button);  // BM_CLICK: the button is pressed and released
bool isChecked(HWND button);
int selectedRow(HWND list);
std::string selectedRowText(HWND list);
int rowCount(HWND list);
std::string rowText(HWND list, int row);
void selectRow(HWND list, int row);  // CB_SETCURSEL, which tells no one
// The key goes down and up through the system's input queue, to the focus.
void pressKey(WORD key);
// The modifier goes down, the key down and up, the modifier up: Shift+Tab.
void pressChord(WORD modifier, WORD key);
// The left button goes down and up over the point, through the input queue.
void clickAt(HWND window, POINT clientPoint);
std::string className(HWND window);

}  // namespace win32test
