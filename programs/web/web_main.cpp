// The three programs in one module: the page runs one of them and passes the
// player's clicks and keys on to its windows.

#include "dialog/dialog_rules.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boyeditor/save_editor_dlg.h"
#include "dialog/narrow_layout.h"
#include "dialog/web/web_backend.h"
#include "girleditor/girl_editor_dlg.h"
#include "rompatch/rom_patch_dlg.h"

namespace {

dlg::web::WebBackend& webBackend() {
    static dlg::web::WebBackend backend;
    return backend;
}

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

template <class F>
void onWindow(int handle, F&& f) {
    if (dlg::web::WebWindow* window = webBackend().window(handle)) f(*window);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_run(const char* program) {
    dlg::setBackend(&webBackend());
    constexpr bool (*kPrograms[])(std::string_view) = {
        runNamed<boyeditor::CSaveEditorApp, boyeditor::CSaveEditorDlg>,
        runNamed<girleditor::CGirlSaveEditorApp, girleditor::CGirlSaveEditorDlg>,
        runNamed<rompatch::CRomPatchApp, rompatch::CRomPatchDlg>,
    };
    for (const auto runs : kPrograms) {
        if (runs(program)) return;
    }
}

EMSCRIPTEN_KEEPALIVE void web_command(int handle, int id) {
    onWindow(handle, [id](dlg::web::WebWindow& w) { w.dialog().command(id); });
}

EMSCRIPTEN_KEEPALIVE void web_answer_file(const char* name) { webBackend().answerFileDialog(name); }

// Files the platform handed the page (dropped on it, or opened with the
// installed page): the paths the module knows them by, one a line, in the
// platform's order. The layer opens them as files chosen in the file dialog.
// No lambda here: every function on the way to a file operation is listed
// for Asyncify by name.
EMSCRIPTEN_KEEPALIVE void web_files_dropped(int handle, const char* joinedPaths) {
    dlg::web::WebWindow* window = webBackend().window(handle);
    if (window == nullptr) return;
    std::vector<std::string> paths;
    std::string_view rest = joinedPaths;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        paths.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    window->dialog().filesDropped(paths);
}

// The browser would not open its file picker (a page framed by another site,
// a permission it lacks): `reason` is its name for the refusal.
EMSCRIPTEN_KEEPALIVE void web_picker_failed(const char* reason) { webBackend().pickerFailed(reason); }

// Keys go to the dialog whose control has the focus (IDC_STATIC: none); the
// layer decides what they do.
EMSCRIPTEN_KEEPALIVE void web_key_enter(int handle, int focusedId) {
    onWindow(handle, [focusedId](dlg::web::WebWindow& w) { w.dialog().keyEnter(focusedId); });
}

EMSCRIPTEN_KEEPALIVE void web_key_escape(int handle) {
    onWindow(handle, [](dlg::web::WebWindow& w) { w.dialog().keyEscape(); });
}

// The layer moves the focus along its tab cycle.
EMSCRIPTEN_KEEPALIVE void web_key_tab(int handle, int focusedId, int backward) {
    onWindow(handle, [=](dlg::web::WebWindow& w) {
        w.dialog().keyTab(backward ? dlg::TabKey::Backward : dlg::TabKey::Forward, focusedId);
    });
}

EMSCRIPTEN_KEEPALIVE void web_tab_pressed(int handle, int id) {
    onWindow(handle, [id](dlg::web::WebWindow& w) { w.dialog().mouseDown(id); });
}

// 1 when window `handle` takes the narrow layout on a viewport this wide (CSS px).
EMSCRIPTEN_KEEPALIVE int web_narrow(int handle, int viewportWidth) {
    dlg::web::WebWindow* window = webBackend().window(handle);
    return window != nullptr && dlg::wantsNarrowLayout(window->dialog().Template(), viewportWidth) ? 1 : 0;
}

// The tab a key on a row of `count` tabs moves to from `current` (move: a
// TabMove the page has from the module's constants).
EMSCRIPTEN_KEEPALIVE int web_tab_after_move(int move, int current, int count) {
    return dlg::tabAfterMove(static_cast<dlg::TabMove>(move), current, count);
}

EMSCRIPTEN_KEEPALIVE void web_tab_changed(int handle, int id) {
    onWindow(handle, [id](dlg::web::WebWindow& w) { w.dialog().tabChanged(id); });
}
}
