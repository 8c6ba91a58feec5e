#pragma once
// What a page asks of its module, whatever windows the module runs: the
// player's clicks, keys, files and the browser's answers, passed on to the
// layer (the web_* functions of page_api.cpp). A module adds web_run, which
// starts the window the page names, on pageBackend().

#include "dialog/web/web_backend.h"

namespace dlg::web {

// The module's one backend, whose windows the page draws.
WebBackend& pageBackend();

}  // namespace dlg::web
