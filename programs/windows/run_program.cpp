#include "programs/windows/run_program.h"

#include <exception>
#include <optional>
#include <string>

#include "dialog/win32/win32_backend.h"
#include "wintext/wide_text.h"

namespace programs {
namespace {

// The one argument a program takes, a file to open once its window is shown
// (a shortcut's or "Open with"'s), read from the wide command line.
std::optional<std::string> startFile() {
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr) return std::nullopt;
    std::optional<std::string> path;
    if (count > 1) path = wintext::narrow(arguments[1]);
    ::LocalFree(arguments);
    return path;
}

}  // namespace

// A failure of the window system itself is told in a message box: these
// programs have no console to write to.
int runProgram(HINSTANCE instance, dlg::CWinApp& app) {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&controls);
    try {
        dlg::win32::Win32Backend backend(instance);
        dlg::setBackend(&backend);
        app.SetStartFile(startFile());
        app.InitInstance();
        dlg::setBackend(nullptr);
        return 0;
    } catch (const std::exception& failure) {
        dlg::setBackend(nullptr);
        const std::wstring caption = wintext::widen(dlg::CWinApp::AppName());
        ::MessageBoxW(nullptr, wintext::widen(failure.what()).c_str(), caption.c_str(), MB_OK | MB_ICONHAND);
        return 1;
    }
}

}  // namespace programs
