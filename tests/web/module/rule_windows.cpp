// The test windows of the layer's rules (where the focus goes, the rows a list
// shows), run in a page as the programs run, on the page's real controls: the
// page's test (tests/web/rules.test.mjs) plays the player's keys and reads the
// page. The module hands the page the tables the other backends' tests play,
// as JSON on `globalThis.ruleWindows`, with the program's own steps.

#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

#include "dialog/web/page_api.h"
#include "focus_cases.h"
#include "list_rows_window.h"

namespace {

// clang-format off
EM_JS(void, rule_publish, (const char* json), {
    const table = JSON.parse(UTF8ToString(json));
    table.takeStep = (index) => Module._rule_take_step(index);
    table.select = (id, row) => Module._rule_select(id, row);
    globalThis.ruleWindows = table;
});
// clang-format on

constexpr std::string_view kStepNames[] = {"Open", "Tab", "ShiftTab", "MessageBox", "DisableEdit", "SwapPages"};
static_assert(std::size(kStepNames) == static_cast<std::size_t>(focusrule::Step::SwapPages) + 1);
constexpr std::string_view kOwnerNames[] = {"window", "first page", "second page"};
static_assert(std::size(kOwnerNames) == static_cast<std::size_t>(focusrule::Owner::SecondPage) + 1);

// A JSON string; the tables' texts hold no control characters.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

template <class Range, class Item>
std::string array(const Range& items, Item&& item) {
    std::string out = "[";
    for (const auto& each : items) out += (out.size() > 1 ? "," : "") + item(each);
    return out + "]";
}

class CApp final : public dlg::CWinApp {
public:
    CApp() : CWinApp("rules") {}
    void InitInstance() override {}
};

pagekeys::PageKeysDialog& pageKeys() {
    static pagekeys::PageKeysDialog dialog;
    return dialog;
}

dlg::CDialog& listRows() {
    static dlg::CDialog dialog(listrows::kDialog);
    return dialog;
}

int handleOf(const dlg::CDialog& dialog) {
    for (int handle = 1;; ++handle) {
        const dlg::web::WebWindow* window = dlg::web::pageBackend().window(handle);
        if (window == nullptr) return 0;
        if (&window->dialog() == &dialog) return handle;
    }
}

std::string focusTable() {
    pagekeys::PageKeysDialog& dialog = pageKeys();
    const std::string cases = array(focusrule::kCases, [](const focusrule::Case& c) {
        return "{\"step\":" + quoted(kStepNames[static_cast<int>(c.step)]) +
               ",\"owner\":" + quoted(kOwnerNames[static_cast<int>(c.focus.owner)]) +
               ",\"id\":" + std::to_string(c.focus.id) + ",\"why\":" + quoted(c.why) + "}";
    });
    const std::string handles = "{" + quoted(kOwnerNames[0]) + ":" + std::to_string(handleOf(dialog)) + "," +
                                quoted(kOwnerNames[1]) + ":" + std::to_string(handleOf(dialog.first)) + "," +
                                quoted(kOwnerNames[2]) + ":" + std::to_string(handleOf(dialog.second)) + "}";
    return "{\"cases\":" + cases + ",\"handles\":" + handles + "}";
}

std::string listTable() {
    const auto text = [](const std::string& row) { return quoted(row); };
    const std::string selections = array(listrows::kSelections, [](const listrows::Selection& s) {
        return "{\"asked\":" + std::to_string(s.asked) + ",\"shown\":" + std::to_string(s.shown) + "}";
    });
    return "{\"handle\":" + std::to_string(handleOf(listRows())) + ",\"sorted\":" + std::to_string(listrows::kSorted) +
           ",\"asGiven\":" + std::to_string(listrows::kAsGiven) +
           ",\"sortedRows\":" + array(listrows::kSortedRows, text) +
           ",\"rowsAsGiven\":" + array(listrows::kRowsAsGiven, text) + ",\"selections\":" + selections + "}";
}

}  // namespace

extern "C" {

// "PageKeys" or "ListRows": the window the page names.
EMSCRIPTEN_KEEPALIVE void web_run(const char* name) {
    static CApp app;
    dlg::setBackend(&dlg::web::pageBackend());
    if (std::string_view(name) == "PageKeys") {
        pageKeys().DoModal();
        rule_publish(focusTable().c_str());
    } else if (std::string_view(name) == "ListRows") {
        listRows().DoModal();
        rule_publish(listTable().c_str());
    }
}

EMSCRIPTEN_KEEPALIVE void rule_take_step(int index) {
    focusrule::takeProgramStep(pageKeys(), focusrule::kCases[index].step);
}

EMSCRIPTEN_KEEPALIVE void rule_select(int id, int row) { listRows().SetCurSel(id, row); }
}
