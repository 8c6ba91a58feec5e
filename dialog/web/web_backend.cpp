/*
 * WebBackend runs the dialogs in a browser page. Each CDialog gets a WebWindow that the page knows
 * by a handle, and each widget operation is a call into the page's JavaScript through EM_JS. add
 * sends the constants with the first window, declares the window, then its controls, and attaches
 * the dialog; runModal and createChild then initialise the dialog and send the list rows it added.
 * Rows are kept in the module as one newline-joined string per list and are resent only after they
 * change. runModal returns at once, and the player's later actions arrive through the web_* entry
 * points.
 */
#include "dialog/web/web_backend.h"

#include "dialog/dialog_rules.h"
#include "dialog/screen_reader.h"
#include "dialog/web/web_constants.h"
#include "dialog/web/web_narrow.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

// The page's side of the backend (ui.js); windows are known there by handle.
// Texts cross as UTF-8; a text coming back is malloc'ed by the page.
EM_JS(void, ui_constants, (const char* json), { Module["ui"].constants(JSON.parse(UTF8ToString(json))); });
EM_JS(void, ui_window, (int handle, int parent, int hostId, int tab, const char* caption, int width, int height),
      { Module["ui"].window(handle, parent, hostId, tab, UTF8ToString(caption), width, height); });
// The texts as the template's own bytes and lengths: no copy, so nothing in
// the loop over the controls that can throw (each such call costs a trip
// through the runtime's JavaScript).
EM_JS(void, ui_control,
      (int handle, int index, int id, int kind, int left, int top, int width, int height, const char* text,
       int textLength, int styles, int traits, const char* name, int nameLength, int label, int group),
      {
          Module["ui"].control(handle, index, id, kind, left, top, width, height, UTF8ToString(text, textLength),
                               styles, traits, UTF8ToString(name, nameLength), label, group);
      });
EM_JS(void, ui_set_text, (int handle, int id, const char* text),
      { Module["ui"].setText(handle, id, UTF8ToString(text)); });
EM_JS(char*, ui_text, (int handle, int id), { return Module["ui"].newUtf8(Module["ui"].text(handle, id)); });
EM_JS(void, ui_set_enabled, (int handle, int id, int enabled), { Module["ui"].setEnabled(handle, id, enabled); });
EM_JS(int, ui_is_enabled, (int handle, int id), { return Module["ui"].isEnabled(handle, id); });
EM_JS(void, ui_set_checked, (int handle, int id, int checked), { Module["ui"].setChecked(handle, id, checked); });
EM_JS(int, ui_is_checked, (int handle, int id), { return Module["ui"].isChecked(handle, id); });
// All rows of a list go in one string, each row ending in a newline.
EM_JS(void, ui_set_rows, (int handle, int id, const char* rows),
      { Module["ui"].setRows(handle, id, UTF8ToString(rows)); });
EM_JS(void, ui_select_row, (int handle, int id, int row), { Module["ui"].selectRow(handle, id, row); });
EM_JS(int, ui_selected_row, (int handle, int id), { return Module["ui"].selectedRow(handle, id); });
EM_JS(void, ui_focus, (int handle, int id), { Module["ui"].focus(handle, id); });
EM_JS(int, ui_focused_control, (int handle), { return Module["ui"].focusedControl(handle); });
EM_JS(void, ui_select_all_text, (int handle, int id), { Module["ui"].selectAllText(handle, id); });
EM_JS(void, ui_insert_tab, (int handle, int id, int index, const char* title),
      { Module["ui"].insertTab(handle, id, index, UTF8ToString(title)); });
EM_JS(int, ui_focused_tab, (int handle, int id), { return Module["ui"].focusedTab(handle, id); });
EM_JS(void, ui_select_tab, (int handle, int id, int index), { Module["ui"].selectTab(handle, id, index); });
EM_JS(void, ui_show, (int handle, int shown), { Module["ui"].show(handle, shown); });
EM_JS(void, ui_place, (int handle, int left, int top, int width, int height),
      { Module["ui"].place(handle, left, top, width, height); });
EM_JS(void, ui_show_program_icon, (int handle), { Module["ui"].showProgramIcon(handle); });
EM_JS(void, ui_end, (int handle, int result), { Module["ui"].end(handle, result); });
EM_JS(void, ui_message_box, (const char* text, const char* caption, int icon),
      { Module["ui"].messageBox(UTF8ToString(text), UTF8ToString(caption), icon); });
EM_JS(void, ui_request_file, (int handle, const char* label, const char* pattern),
      { Module["ui"].requestFile(handle, UTF8ToString(label), UTF8ToString(pattern)); });

namespace dlg::web {
namespace {

// One scale for every window, so the rectangles sent to the page agree with those tabClientRect
// returns.
constexpr DialogScale kScale{};

// A control is in the tab cycle only if its kind takes the focus and it has the TabStop style.
int traitsOf(const ControlTemplate& c) {
    int traits = 0;
    if (takesFocus(c.kind) && (c.styles & style::TabStop) != 0) traits |= trait::InTabCycle;
    if (reportsClicks(c.kind)) traits |= trait::ReportsClicks;
    return traits;
}

// The layer's name for a control; where it has none, the control's own text
// (a button's caption, a label) names it in the page as it does on the desktop.
std::string_view accessibleName(const ControlTemplate& c) { return screenReaderName(c).value_or(std::string_view{}); }

// The page's buffer is copied and then freed, so each ui_text result is freed exactly once, here.
std::string takeText(char* text) {
    std::string taken(text);
    std::free(text);
    return taken;
}

}  // namespace

WebWindow::WebWindow(CDialog& dialog, int handle, WebWindow* parent, int hostId)
    : m_dialog(dialog), m_handle(handle), m_parent(parent), m_hostId(hostId) {}

// The index i lets the page resolve the label and group indices, where -1 means none. Each
// control's rectangle is its drawn rectangle at kScale.
void WebWindow::build() {
    const DialogTemplate& t = m_dialog.Template();
    const auto indexOrNone = [](std::optional<std::size_t> index) { return index ? static_cast<int>(*index) : -1; };
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        const Rect r = drawnRectOf(c, kScale);
        const std::string_view name = accessibleName(c);
        ui_control(m_handle, static_cast<int>(i), c.id, static_cast<int>(c.kind), r.left, r.top, r.width(), r.height(),
                   c.text.data(), static_cast<int>(c.text.size()), static_cast<int>(c.styles), traitsOf(c), name.data(),
                   static_cast<int>(name.size()), indexOrNone(screenReaderLabel(t, i)),
                   indexOrNone(screenReaderGroup(t, i)));
        // An empty row entry is made for every drop-down, so list(id) finds it before any rows are
        // added.
        if (c.kind == ControlKind::DropDownList) m_lists[c.id];
    }
    sendNarrowLayout(m_handle, t, m_parent == nullptr ? WindowRole::TopLevel : WindowRole::Page);
}

// Throws for an id that is not a drop-down of this template.
WebWindow::List& WebWindow::list(int id) {
    const auto found = m_lists.find(id);
    if (found == m_lists.end()) throw std::out_of_range("no list " + std::to_string(id));
    return found->second;
}

void WebWindow::showRows() {
    for (auto& [id, rows] : m_lists) showRows(id, rows);
}

// A list unchanged since its last send is skipped.
void WebWindow::showRows(int id, List& list) {
    if (list.shown) return;
    ui_set_rows(m_handle, id, list.rows.c_str());
    list.shown = true;
}

void WebWindow::setText(int id, const std::string& text) { ui_set_text(m_handle, id, text.c_str()); }
std::string WebWindow::text(int id) const { return takeText(ui_text(m_handle, id)); }
void WebWindow::setEnabled(int id, bool enabled) { ui_set_enabled(m_handle, id, enabled); }
bool WebWindow::isEnabled(int id) const { return ui_is_enabled(m_handle, id) != 0; }
void WebWindow::setChecked(int id, bool checked) { ui_set_checked(m_handle, id, checked); }
bool WebWindow::isChecked(int id) const { return ui_is_checked(m_handle, id) != 0; }

// Copied into one string with memcpy, which cannot throw: every call that
// may throw costs a trip through the runtime's JavaScript here, and lists
// have hundreds of rows.
void WebWindow::addRows(int id, std::span<const std::string_view> rows) {
    List& l = list(id);
    std::size_t length = l.rows.size();
    for (const std::string_view row : rows) length += row.size() + 1;
    std::string joined(length, '\n');
    std::memcpy(joined.data(), l.rows.data(), l.rows.size());
    char* next = joined.data() + l.rows.size();
    for (const std::string_view row : rows) {
        std::memcpy(next, row.data(), row.size());
        next += row.size() + 1;
    }
    l.rows = std::move(joined);
    l.count += static_cast<int>(rows.size());
    l.shown = false;
}

// The count is kept in the module, so this makes no trip to the page. The const_cast only reuses
// the lookup.
int WebWindow::rowCount(int id) const { return const_cast<WebWindow*>(this)->list(id).count; }

// Pending rows are sent first, so the page has the row before it selects it.
void WebWindow::setSelectedRow(int id, int row) {
    showRows(id, list(id));
    ui_select_row(m_handle, id, row);
}

int WebWindow::selectedRow(int id) const { return ui_selected_row(m_handle, id); }
void WebWindow::focus(int id) { ui_focus(m_handle, id); }
int WebWindow::focusedControl() const { return ui_focused_control(m_handle); }
void WebWindow::selectAllText(int id) { ui_select_all_text(m_handle, id); }

void WebWindow::insertTab(int id, int index, const std::string& title) {
    ui_insert_tab(m_handle, id, index, title.c_str());
}

// The tab control's whole size at kScale, with its origin at 0,0. It throws when the id is not in
// the template.
Rect WebWindow::tabClientRect(int id) const {
    const ControlTemplate* c = findControl(m_dialog.Template(), id);
    if (c == nullptr) throw std::out_of_range("no tab control " + std::to_string(id));
    const Rect r = kScale.rectOf(*c);
    return {0, 0, r.width(), r.height()};
}

// Where the page draws the tab (web_constants.h), as it is when not selected.
Rect WebWindow::tabItemRect(int id, int index) const {
    if (findControl(m_dialog.Template(), id) == nullptr) throw std::out_of_range("no tab control " + std::to_string(id));
    // For example, tab 2 starts at kTabInsetPx + 2 × kTabWidthPx. The tabs are all the same width,
    // in one row.
    const int left = kTabInsetPx + index * kTabWidthPx;
    return {left, kTabInsetPx, left + kTabWidthPx, kTabInsetPx + kTabHeightPx};
}

int WebWindow::focusedTab(int id) const { return ui_focused_tab(m_handle, id); }
void WebWindow::selectTab(int id, int index) { ui_select_tab(m_handle, id, index); }
void WebWindow::show(Visibility visibility) { ui_show(m_handle, visibility == Visibility::Shown); }
void WebWindow::place(const Rect& pixels) {
    ui_place(m_handle, pixels.left, pixels.top, pixels.width(), pixels.height());
}
void WebWindow::setIcon(int iconId) {
    if (iconId == kProgramIconId) ui_show_program_icon(m_handle);
}
void WebWindow::end(int result) { ui_end(m_handle, result); }

// The constants go out once, before the first window. Handles run from 1 in order of creation, and
// window() indexes handle − 1. The window is declared to the page before build sends its controls,
// and the dialog is attached last.
WebWindow& WebBackend::add(CDialog& dialog, WebWindow* parent, int hostId) {
    if (m_windows.empty()) ui_constants(pageConstants().c_str());
    const int handle = static_cast<int>(m_windows.size()) + 1;
    m_windows.push_back(std::make_unique<WebWindow>(dialog, handle, parent, hostId));
    WebWindow& window = *m_windows.back();
    const DialogTemplate& t = dialog.Template();
    // The caption is copied into a std::string to pass a terminated string.
    ui_window(handle, parent == nullptr ? 0 : parent->handle(), hostId, pageIndex(parent, hostId),
              std::string(t.caption).c_str(), kScale.rectOf(t).width(), kScale.rectOf(t).height());
    window.build();
    dialog.attach(&window);
    return window;
}

// A tab control's pages are made one per tab, in the order of their tabs
// (CTabPages): a page is its host's how-manyth page, and so the panel of the
// tab of that index. -1 for a top-level window or a page of any other host.
int WebBackend::pageIndex(const WebWindow* parent, int hostId) const {
    if (parent == nullptr) return -1;
    const ControlTemplate* host = findControl(parent->dialog().Template(), hostId);
    if (host == nullptr || host->kind != ControlKind::TabControl) return -1;
    return static_cast<int>(
               std::count_if(m_windows.begin(), m_windows.end(),
                             [&](const auto& w) { return w->parent() == parent && w->hostId() == hostId; })) -
           1;
}

// No loop is run, so IDCANCEL is returned at once. Rows are sent after initialise, so lists filled
// there go out in one call each.
int WebBackend::runModal(CDialog& dialog) {
    WebWindow& window = add(dialog, nullptr, 0);
    dialog.initialise();
    window.showRows();
    return IDCANCEL;
}

// The parent is found by its dialog. The page stays hidden until the layer shows it.
void WebBackend::createChild(CDialog& page, CDialog& parent, int hostId) {
    const auto found =
        std::find_if(m_windows.begin(), m_windows.end(), [&](const auto& w) { return &w->dialog() == &parent; });
    if (found == m_windows.end()) throw std::logic_error("the parent dialog has no window");
    WebWindow& window = add(page, found->get(), hostId);
    window.show(Visibility::Hidden);
    page.initialise();
    window.showRows();
}

// The owner is ignored; the page shows the box.
void WebBackend::messageBox(CDialog*, const std::string& text, const std::string& caption, Icon icon) {
    ui_message_box(text.c_str(), caption.c_str(), static_cast<int>(icon));
}

// A stored answer is returned once and cleared. Otherwise the page is asked to pick a file and
// nothing is returned for now. An owner without a window is sent as handle 0.
std::optional<std::string> WebBackend::openFileDialog(CDialog* owner, const FileFilter& filter) {
    if (m_fileAnswer) {
        std::optional<std::string> answer = std::move(m_fileAnswer);
        m_fileAnswer.reset();
        return answer;
    }
    const auto found =
        std::find_if(m_windows.begin(), m_windows.end(), [&](const auto& w) { return &w->dialog() == owner; });
    ui_request_file(found == m_windows.end() ? 0 : (*found)->handle(), std::string(filter.label).c_str(),
                    std::string(filter.pattern).c_str());
    return std::nullopt;
}

// Said in the program's window, as any refusal is: the player pressed 打开
// and no picker came.
void WebBackend::pickerFailed(const std::string& reason) {
    messageBox(nullptr, "浏览器没有打开选择文件的窗口（" + reason + "），没有打开任何文件。",
               std::string(CWinApp::AppName()), Icon::Stop);
}

// Handles outside 1 to the window count give null, so the page's calls for them do nothing.
WebWindow* WebBackend::window(int handle) {
    if (handle < 1 || handle > static_cast<int>(m_windows.size())) return nullptr;
    return m_windows[static_cast<std::size_t>(handle - 1)].get();
}

}  // namespace dlg::web
