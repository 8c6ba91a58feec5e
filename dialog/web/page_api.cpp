// The page's calls into its module, one per thing the player or the browser
// does; the layer decides what each means.

#include "dialog/web/page_api.h"

#include <emscripten/emscripten.h>

#include <string>
#include <string_view>
#include <vector>

#include "dialog/dialog_rules.h"
#include "dialog/narrow_layout.h"

namespace dlg::web {

WebBackend& pageBackend() {
    static WebBackend backend;
    return backend;
}

}  // namespace dlg::web

namespace {

template <class F>
void onWindow(int handle, F&& f) {
    if (dlg::web::WebWindow* window = dlg::web::pageBackend().window(handle)) f(*window);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_command(int handle, int id) {
    onWindow(handle, [id](dlg::web::WebWindow& w) { w.dialog().command(id); });
}

EMSCRIPTEN_KEEPALIVE void web_answer_file(const char* name) { dlg::web::pageBackend().answerFileDialog(name); }

// Files the platform handed the page (dropped on it, or opened with the
// installed page): the paths the module knows them by, one a line, in the
// platform's order. The layer opens them as files chosen in the file dialog.
// No lambda here: every function on the way to a file operation is listed
// for Asyncify by name.
EMSCRIPTEN_KEEPALIVE void web_files_dropped(int handle, const char* joinedPaths) {
    dlg::web::WebWindow* window = dlg::web::pageBackend().window(handle);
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
EMSCRIPTEN_KEEPALIVE void web_picker_failed(const char* reason) { dlg::web::pageBackend().pickerFailed(reason); }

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
    dlg::web::WebWindow* window = dlg::web::pageBackend().window(handle);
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
