/*
 * Implements a window system that keeps every control in memory so a test can drive dialogs
 * without a screen. HeadlessBackend owns every window it opens; each HeadlessWindow copies its
 * template's addressable controls into a map keyed by id and applies the player's actions to that
 * state. Each action first checks that the window is reachable and the control enabled, then moves
 * the focus, which the backend tracks as a single window, and reports to the CDialog (command,
 * mouseDown, tabChanged, keys, drops). A page is a child window that sits over its host control in
 * the parent window and starts hidden.
 */
#include "dialog/headless/headless_backend.h"

#include <algorithm>
#include <stdexcept>

namespace dlg::headless {
namespace {

// The headless windows are drawn in the 9-point dialog font at 96 DPI.
constexpr DialogScale kScale{};

}  // namespace

// A page takes its placement from the host control's pixel rectangle in the parent, so the parent
// window must already exist and hold hostId; otherwise control() throws. Only a top-level window
// starts visible.
HeadlessWindow::HeadlessWindow(HeadlessBackend& backend, CDialog& dialog, HeadlessWindow* parent, int hostId)
    : m_backend(backend), m_dialog(dialog), m_parent(parent), m_visible(parent == nullptr) {
    const DialogTemplate& t = dialog.Template();
    m_placement = kScale.rectOf(t);
    if (parent != nullptr) m_placement = parent->control(hostId).pixels;
    for (const ControlTemplate& c : t.controls) {
        // IDC_STATIC controls are not stored, so control(IDC_STATIC) throws out_of_range.
        if (c.id == IDC_STATIC) continue;
        ControlState& state = m_controls[c.id];
        state.source = &c;
        state.pixels = kScale.rectOf(c);
        state.text = std::string(c.text);
        state.enabled = (c.styles & style::Disabled) == 0;
    }
}

const ControlState& HeadlessWindow::control(int id) const {
    auto found = m_controls.find(id);
    if (found == m_controls.end()) throw std::out_of_range("no control " + std::to_string(id));
    return found->second;
}

// Reuses control()'s lookup, so an unknown id throws here too.
ControlState& HeadlessWindow::mutableControl(int id) { return const_cast<ControlState&>(control(id)); }

std::string HeadlessWindow::selectedText(int id) const {
    const ControlState& c = control(id);
    // A selectedRow of -1 gives an empty string; a row past the end throws from at().
    return c.selectedRow < 0 ? std::string() : c.rows.at(static_cast<std::size_t>(c.selectedRow));
}

// A page of an ended or hidden top-level window refuses input even while the page itself is shown.
bool HeadlessWindow::reachable() const {
    if (m_result.has_value() || !m_visible) return false;
    return m_parent == nullptr || m_parent->reachable();
}

bool HeadlessWindow::accepts(int id) const { return reachable() && control(id).enabled; }

// The check box toggles before command() runs, so the dialog's handler reads the new state.
bool HeadlessWindow::click(int id) {
    if (!accepts(id)) return false;
    const ControlState& c = control(id);
    if (takesFocus(c.source->kind)) takeFocus(id);
    if (c.source->kind == ControlKind::CheckBox) mutableControl(id).checked = !c.checked;
    if (reportsClicks(c.source->kind)) m_dialog.command(id);
    return true;
}

bool HeadlessWindow::type(int id, const std::string& text) {
    const ControlState& c = control(id);
    // For example, "a1b2" typed into a Digits edit becomes "12"; paste() is not filtered.
    if ((c.source->styles & style::Digits) == 0) return paste(id, text);
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), [](char ch) { return ch >= '0' && ch <= '9'; });
    return paste(id, digits);
}

bool HeadlessWindow::paste(int id, const std::string& text) {
    if (!accepts(id) || control(id).source->kind != ControlKind::Edit ||
        (control(id).source->styles & style::ReadOnly)) {
        return false;
    }
    takeFocus(id);
    ControlState& c = mutableControl(id);
    c.text = text;
    // The caret ends up after the new text.
    c.selectionStart = c.selectionEnd = static_cast<int>(text.size());
    return true;
}

bool HeadlessWindow::pick(int id, int row) {
    // The row must be one that addRows() has already added.
    if (!accepts(id) || row < 0 || row >= rowCount(id)) return false;
    takeFocus(id);
    mutableControl(id).selectedRow = row;
    return true;
}

// A mouse press reports mouseDown, while arrowToTab reports tabChanged; both move focusedTab
// first.
bool HeadlessWindow::pressTab(int id, int index) {
    if (!accepts(id) || index < 0 || index >= static_cast<int>(control(id).tabs.size())) return false;
    takeFocus(id);
    mutableControl(id).focusedTab = index;
    m_dialog.mouseDown(id);
    return true;
}

bool HeadlessWindow::arrowToTab(int id, int index) {
    if (!accepts(id) || index < 0 || index >= static_cast<int>(control(id).tabs.size())) return false;
    takeFocus(id);
    mutableControl(id).focusedTab = index;
    m_dialog.tabChanged(id);
    return true;
}

void HeadlessWindow::pressTabKey(TabKey key) {
    if (reachable()) m_dialog.keyTab(key);
}

void HeadlessWindow::pressEnter() {
    // m_focus is IDC_STATIC if nothing in this window has been focused yet.
    if (reachable()) m_dialog.keyEnter(m_focus);
}

void HeadlessWindow::pressEscape() {
    if (reachable()) m_dialog.keyEscape();
}

void HeadlessWindow::pressCloseBox() {
    // Pressed on a page, the close box goes to the top-level window's dialog.
    if (reachable()) topLevel().m_dialog.closeBox();
}

bool HeadlessWindow::drop(const std::vector<std::string>& paths) {
    if (!reachable()) return false;
    m_dialog.filesDropped(paths);
    return true;
}

HeadlessWindow& HeadlessWindow::topLevel() { return m_parent == nullptr ? *this : m_parent->topLevel(); }

void HeadlessWindow::setText(int id, const std::string& text) {
    ControlState& c = mutableControl(id);
    c.text = text;
    // Unlike paste(), the caret goes to the start.
    c.selectionStart = c.selectionEnd = 0;
}
std::string HeadlessWindow::text(int id) const { return control(id).text; }
void HeadlessWindow::setEnabled(int id, bool enabled) { mutableControl(id).enabled = enabled; }
bool HeadlessWindow::isEnabled(int id) const { return control(id).enabled; }
void HeadlessWindow::setChecked(int id, bool checked) { mutableControl(id).checked = checked; }
bool HeadlessWindow::isChecked(int id) const { return control(id).checked; }

void HeadlessWindow::addRows(int id, std::span<const std::string_view> rows) {
    auto& shown = mutableControl(id).rows;
    shown.insert(shown.end(), rows.begin(), rows.end());
}
int HeadlessWindow::rowCount(int id) const { return static_cast<int>(control(id).rows.size()); }
void HeadlessWindow::setSelectedRow(int id, int row) { mutableControl(id).selectedRow = row; }
int HeadlessWindow::selectedRow(int id) const { return control(id).selectedRow; }

void HeadlessWindow::focus(int id) { takeFocus(id); }
// Gives IDC_STATIC when another window holds the keyboard focus, even if this window remembers a
// control.
int HeadlessWindow::focusedControl() const { return m_backend.m_focusWindow == this ? m_focus : IDC_STATIC; }

void HeadlessWindow::takeFocus(int id) {
    m_focus = id;
    m_backend.m_focusWindow = this;
}

void HeadlessWindow::selectAllText(int id) {
    ControlState& c = mutableControl(id);
    c.selectionStart = 0;
    c.selectionEnd = static_cast<int>(c.text.size());
}

void HeadlessWindow::insertTab(int id, int index, const std::string& title) {
    auto& tabs = mutableControl(id).tabs;
    // The clamp lets index -1 insert at the front and any index past the end append.
    tabs.insert(tabs.begin() + std::clamp(index, 0, static_cast<int>(tabs.size())), title);
}

Rect HeadlessWindow::tabClientRect(int id) const {
    const Rect& r = control(id).pixels;
    // The client area's origin is the tab control's own top-left corner.
    return {0, 0, r.width(), r.height()};
}

// Tabs of equal width in one row along the top, 2 pixels in from the corner.
Rect HeadlessWindow::tabItemRect(int id, int index) const {
    (void)control(id);
    // For index 2: left = 2 + 2 × 48 = 98, so the rectangle is {98, 2, 146, 22}. The index is not
    // checked against the tab count.
    const int left = 2 + index * HeadlessBackend::kTabWidth;
    return {left, 2, left + HeadlessBackend::kTabWidth, 2 + HeadlessBackend::kTabHeight};
}

int HeadlessWindow::focusedTab(int id) const { return control(id).focusedTab; }
void HeadlessWindow::selectTab(int id, int index) { mutableControl(id).focusedTab = index; }
void HeadlessWindow::show(Visibility visibility) { m_visible = visibility == Visibility::Shown; }
void HeadlessWindow::place(const Rect& pixels) { m_placement = pixels; }

void HeadlessWindow::resize(int id, const Rect& pixels) {
    mutableControl(id).pixels = pixels;
    m_dialog.controlsResized();
}
void HeadlessWindow::setIcon(int iconId) { m_icon = iconId; }
void HeadlessWindow::end(int result) { m_result = result; }

HeadlessWindow& HeadlessBackend::open(CDialog& dialog) {
    // unique_ptr keeps each window at a fixed address as the vector grows, so returned references
    // and m_focusWindow stay valid.
    m_windows.push_back(std::make_unique<HeadlessWindow>(*this, dialog, nullptr, 0));
    HeadlessWindow& window = *m_windows.back();
    // The dialog is attached before initialise(), so initialisation can already call the window.
    dialog.attach(&window);
    dialog.initialise();
    dialog.shown();
    return window;
}

HeadlessWindow& HeadlessBackend::windowOf(const CDialog& dialog) const {
    for (const auto& window : m_windows) {
        if (&window->dialog() == &dialog) return *window;
    }
    throw std::out_of_range("the dialog has no headless window");
}

std::vector<ShownMessage> HeadlessBackend::takeMessages() {
    std::vector<ShownMessage> taken;
    // The swap leaves the backend's list empty for the next messages.
    taken.swap(m_messages);
    return taken;
}

int HeadlessBackend::runModal(CDialog& dialog) {
    HeadlessWindow& window = open(dialog);
    if (onModal) onModal(window);
    // If onModal never ended the window, the result counts as IDCANCEL.
    return window.result().value_or(IDCANCEL);
}

void HeadlessBackend::createChild(CDialog& page, CDialog& parent, int hostId) {
    // windowOf() throws if the parent dialog has no window yet.
    m_windows.push_back(std::make_unique<HeadlessWindow>(*this, page, &windowOf(parent), hostId));
    HeadlessWindow& window = *m_windows.back();
    window.show(Visibility::Hidden);
    page.attach(&window);
    // Unlike open(), a page is initialised but not told it was shown.
    page.initialise();
}

void HeadlessBackend::messageBox(CDialog*, const std::string& text, const std::string& caption, Icon icon) {
    m_messages.push_back({text, caption, icon});
}

std::optional<std::string> HeadlessBackend::openFileDialog(CDialog*, const FileFilter& filter) {
    m_fileDialogs.push_back({std::string(filter.label), std::string(filter.pattern)});
    // The filter is recorded even when no answer is waiting.
    if (m_fileAnswers.empty()) {
        ++m_unexpectedFileDialogs;
        return std::nullopt;
    }
    std::optional<std::string> answer = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    return answer;
}

}  // namespace dlg::headless
