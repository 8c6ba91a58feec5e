// The three programs in one module: the page runs one of them and passes the
// player's clicks and keys on to its windows (page_api.cpp).

#include <emscripten/emscripten.h>

#include <memory>
#include <string_view>

#include "boyeditor/save_editor_dlg.h"
#include "dialog/web/page_api.h"
#include "girleditor/girl_editor_dlg.h"
#include "rompatch/rom_patch_dlg.h"

namespace {

// Runs the program whose application object bears `name`, the name the page
// has from the programs' table; the application object names the message
// boxes. The dialog lives as long as the page, since the window does not end
// when DoModal returns.
template <class App, class Dialog>
bool runNamed(std::string_view name) {
    auto app = std::make_unique<App>();
    if (dlg::CWinApp::AppName() != name) return false;
    static const std::unique_ptr<App> running = std::move(app);
    static Dialog dialog;
    dialog.DoModal();
    return true;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_run(const char* program) {
    dlg::setBackend(&dlg::web::pageBackend());
    constexpr bool (*kPrograms[])(std::string_view) = {
        runNamed<boyeditor::CSaveEditorApp, boyeditor::CSaveEditorDlg>,
        runNamed<girleditor::CGirlSaveEditorApp, girleditor::CGirlSaveEditorDlg>,
        runNamed<rompatch::CRomPatchApp, rompatch::CRomPatchDlg>,
    };
    for (const auto runs : kPrograms) {
        if (runs(program)) return;
    }
}
}
