/*
 * Implements the dialog layer on the backend given to setBackend. CWinApp keeps the program's name
 * and a start file in file-level state that every dialog reads. CDialog passes control access to
 * its attached IWindow and links pages to their parent, so keys, focus and the Tab cycle are
 * answered from the top-level dialog. Data exchange runs DoDataExchange and stops at the first
 * refused edit through a private exception. A backend must attach a window before any control
 * call, since Window() throws without one, and then reports initialise, shown and the key, mouse
 * and tab events.
 */
#include "dialog/dialog.h"

#include <algorithm>
#include <stdexcept>

namespace dlg {
namespace {

// Null until setBackend; backend() throws a logic_error while it is null.
IBackend* g_backend = nullptr;
// A view of the string given to CWinApp, so that string must outlive the application object; the
// destructor clears it.
std::string_view g_appName;
std::optional<std::string> g_startFile;

// Thrown only by CDataExchange::Fail and caught only by UpdateData, so the controls after the
// refused one are not exchanged.
struct DataExchangeFailed {};

void forgetPage(std::vector<CDialog*>& pages, const CDialog* page) { std::erase(pages, page); }

}  // namespace

void setBackend(IBackend* backend) { g_backend = backend; }

IBackend& backend() {
    if (g_backend == nullptr) throw std::logic_error("no window system backend was set");
    return *g_backend;
}

CWinApp::CWinApp(std::string_view appName) { g_appName = appName; }
CWinApp::~CWinApp() {
    g_appName = {};
    g_startFile.reset();
}
std::string_view CWinApp::AppName() { return g_appName; }
void CWinApp::SetStartFile(std::optional<std::string> path) { g_startFile = std::move(path); }

CDialog::CDialog(const DialogTemplate& dialogTemplate) : m_template(dialogTemplate) {}

// Unlinks both ways, so neither the parent nor any page keeps a pointer to a destroyed dialog.
CDialog::~CDialog() {
    if (m_parent != nullptr) forgetPage(m_parent->m_pages, this);
    for (CDialog* page : m_pages) page->m_parent = nullptr;
}

int CDialog::DoModal() {
    m_visibility = Visibility::Shown;
    return backend().runModal(*this);
}

void CDialog::CreateChild(CDialog& parent, int hostId) {
    // A dialog made a child again leaves its old parent's page list first, so it never shows up
    // twice in a Tab cycle.
    if (m_parent != nullptr) forgetPage(m_parent->m_pages, this);
    m_parent = &parent;
    m_hostId = hostId;
    m_visibility = Visibility::Hidden;
    parent.m_pages.push_back(this);
    backend().createChild(*this, parent, hostId);
}

void CDialog::EndDialog(int result) {
    // An ended page becomes hidden and so drops out of the Tab cycle; a top-level dialog keeps its
    // visibility.
    if (m_parent != nullptr) m_visibility = Visibility::Hidden;
    Window().end(result);
}

IWindow& CDialog::Window() const {
    if (m_window == nullptr) throw std::logic_error("the dialog has no window");
    return *m_window;
}

bool CDialog::UpdateData(Exchange direction) {
    CDataExchange dx(*this, direction);
    try {
        DoDataExchange(dx);
    } catch (const DataExchangeFailed&) {
        return false;
    }
    return true;
}

void CDialog::SetDlgItemText(int id, const std::string& text) { Window().setText(id, text); }
std::string CDialog::GetDlgItemText(int id) const { return Window().text(id); }
void CDialog::EnableItem(int id, bool enabled) { Window().setEnabled(id, enabled); }
bool CDialog::IsItemEnabled(int id) const { return Window().isEnabled(id); }
void CDialog::CheckButton(int id, bool checked) { Window().setChecked(id, checked); }
bool CDialog::IsButtonChecked(int id) const { return Window().isChecked(id); }
// The row is checked against the list's row count; for example, row 5 of a 3-row list, or row -2,
// selects no row.
void CDialog::SetCurSel(int id, int row) { Window().setSelectedRow(id, row >= 0 && row < GetRowCount(id) ? row : -1); }
int CDialog::GetCurSel(int id) const { return Window().selectedRow(id); }
int CDialog::GetRowCount(int id) const { return Window().rowCount(id); }

void CDialog::StoreSelectedRow(int id, std::uint8_t& byte) const {
    const int row = GetCurSel(id);
    if (row >= 0) byte = static_cast<std::uint8_t>(row);
}
void CDialog::ShowWindow(Visibility visibility) {
    m_visibility = visibility;
    Window().show(visibility);
}
void CDialog::SetWindowPos(const Rect& pixels) { Window().place(pixels); }
void CDialog::SetIcon(int iconId) { Window().setIcon(iconId); }

void CDialog::GotoDlgCtrl(int id) {
    const ControlTemplate* control = findControl(m_template, id);
    if (control == nullptr || !takesFocus(control->kind)) return;
    Window().focus(id);
    if (control->kind == ControlKind::Edit) Window().selectAllText(id);
}

void CDialog::MessageBox(const std::string& text, Icon icon) {
    // The focus is read before the box opens, since the box takes it; afterwards GotoDlgCtrl puts
    // it back and selects an edit's text again.
    const std::optional<TabStop> focused = topLevel().focusedStop();
    backend().messageBox(this, text, std::string(CWinApp::AppName()), icon);
    if (focused) focused->dialog->GotoDlgCtrl(focused->id);
}

std::optional<TabStop> CDialog::focusedStop() {
    if (m_window == nullptr) return std::nullopt;
    const int id = m_window->focusedControl();
    if (id != IDC_STATIC) return TabStop{this, id};
    for (CDialog* page : m_pages) {
        if (std::optional<TabStop> found = page->focusedStop()) return found;
    }
    return std::nullopt;
}

std::optional<std::string> CDialog::ChooseFile(const FileFilter& filter) {
    return backend().openFileDialog(this, filter);
}

void CDialog::OpenFile(const std::string& path) { topLevel().OnOpenFile(path); }

// Only once: a window shown again (restored, moved) opens nothing more.
void CDialog::shown() {
    // Pages return here. The path is moved out and cleared before OpenFile, so a shown() reported
    // while the file is opening opens nothing.
    if (m_parent != nullptr || !g_startFile) return;
    const std::string path = std::move(*g_startFile);
    g_startFile.reset();
    OpenFile(path);
}

void CDialog::filesDropped(std::span<const std::string> paths) {
    if (!paths.empty()) OpenFile(paths.front());
}

void CDialog::initialise() {
    fillLists();
    // Lists are filled before OnInitDialog, because SetCurSel selects no row past the row count,
    // so a selection made during the first exchange needs the rows already there.
    if (OnInitDialog()) focusFirstTabStop();
}

bool CDialog::OnInitDialog() {
    UpdateData(Exchange::ToControls);
    return true;
}

// A sorted list's rows go in in byte order (the order of their UTF-8
// bytes, whatever a platform's collation says), since a row's index is what
// a save stores; rows that compare equal keep the template's order.
void CDialog::fillLists() {
    for (const ControlTemplate& control : m_template.controls) {
        std::vector<std::string_view> rows(control.rows.begin(), control.rows.end());
        if ((control.styles & style::Sorted) != 0) std::stable_sort(rows.begin(), rows.end());
        if (!rows.empty()) Window().addRows(control.id, rows);
    }
}

// The first stop of the cycle Tab goes round within this dialog.
void CDialog::focusFirstTabStop() {
    std::vector<TabStop> stops;
    appendTabStops(stops);
    // The first stop may belong to a page, so the focus goes through the stop's own dialog.
    if (!stops.empty()) stops.front().dialog->GotoDlgCtrl(stops.front().id);
}

void CDialog::command(int id) { OnCommand(id); }

void CDialog::OnCommand(int id) {
    if (id == IDOK) OnOK();
    if (id == IDCANCEL) OnCancel();
}

void CDialog::OnOK() {
    // A refused exchange leaves the dialog open; Fail has already told the player and moved the
    // focus.
    if (UpdateData(Exchange::FromControls)) EndDialog(IDOK);
}

bool CDialog::PressFocusedButton(int focusedId) {
    const ControlTemplate* focused = findControl(m_template, focusedId);
    // A focused push button that is disabled still returns true, so Enter then does nothing rather
    // than pressing the default button.
    if (focused == nullptr || !isPushButton(focused->kind)) return false;
    if (Window().isEnabled(focusedId)) command(focusedId);
    return true;
}

void CDialog::OnKeyEnter(int focusedId) {
    if (PressFocusedButton(focusedId)) return;
    for (const ControlTemplate& control : m_template.controls) {
        if (control.kind == ControlKind::DefPushButton) {
            // Only the first default button in template order counts, and when it is disabled
            // Enter does nothing, without falling back to OK.
            if (Window().isEnabled(control.id)) command(control.id);
            return;
        }
    }
    command(IDOK);
}

void CDialog::keyEnter(int focusedId) {
    CDialog& top = topLevel();
    // A page's control id is replaced by IDC_STATIC, so the top-level dialog never matches a
    // page's id against its own template.
    top.OnKeyEnter(&top == this ? focusedId : IDC_STATIC);
}

void CDialog::keyEnter() {
    const std::optional<TabStop> from = topLevel().focusedStop();
    if (from) {
        from->dialog->keyEnter(from->id);
    } else {
        // No control has the focus: the top-level dialog handles Enter, which falls to its default
        // button or to OK.
        topLevel().keyEnter(IDC_STATIC);
    }
}

void CDialog::keyEscape() { topLevel().command(IDCANCEL); }

std::vector<TabStop> CDialog::tabCycle() {
    std::vector<TabStop> stops;
    topLevel().appendTabStops(stops);
    return stops;
}

bool CDialog::isTabStop(const ControlTemplate& control) const {
    return takesFocus(control.kind) && (control.styles & style::TabStop) != 0 && Window().isEnabled(control.id);
}

void CDialog::appendTabStops(std::vector<TabStop>& stops) {
    for (const ControlTemplate& control : m_template.controls) {
        // Pages hosted by an IDC_STATIC control are never walked either, since this skips before
        // the page loop.
        if (control.id == IDC_STATIC) continue;
        if (isTabStop(control)) stops.push_back({this, control.id});
        for (CDialog* page : m_pages) {
            // Pages follow their host control in creation order; a hidden page, or one without a
            // window, adds no stops.
            if (page->m_hostId == control.id && page->m_visibility == Visibility::Shown && page->m_window != nullptr)
                page->appendTabStops(stops);
        }
    }
}

void CDialog::keyTab(TabKey key, int focusedId) {
    if (const std::optional<TabStop> to = nextTabStop(key, focusedId)) to->dialog->GotoDlgCtrl(to->id);
}

void CDialog::keyTab(TabKey key) {
    const std::optional<TabStop> from = topLevel().focusedStop();
    if (from) {
        from->dialog->keyTab(key, from->id);
    } else {
        topLevel().keyTab(key, IDC_STATIC);
    }
}

std::optional<TabStop> CDialog::nextTabStop(TabKey key, int focusedId) {
    const std::vector<TabStop> stops = tabCycle();
    if (stops.empty()) return std::nullopt;
    const bool forward = key == TabKey::Forward;
    // A stop is a dialog and an id together, so the same id on another dialog is a different stop.
    const auto at = std::find(stops.begin(), stops.end(), TabStop{this, focusedId});
    if (at == stops.end()) return forward ? stops.front() : stops.back();
    const std::size_t count = stops.size();
    const auto index = static_cast<std::size_t>(at - stops.begin());
    // With 4 stops, forward from index 3 gives (3+1)%4 = 0, and backward from index 0 gives
    // (0+4-1)%4 = 3.
    return stops[forward ? (index + 1) % count : (index + count - 1) % count];
}

void CDialog::mouseDown(int controlId) {
    // Only controls bound through DDX_Control receive mouse, tab-change and resize events; any
    // other id is ignored.
    auto bound = m_bound.find(controlId);
    if (bound != m_bound.end()) bound->second->OnLButtonDown();
}

void CDialog::tabChanged(int controlId) {
    auto bound = m_bound.find(controlId);
    if (bound != m_bound.end()) bound->second->OnSelChange();
}

void CDialog::controlsResized() {
    for (const auto& [id, control] : m_bound) control->OnSize();
}

void CTabCtrl::Bind(CDialog& owner, int id) {
    m_owner = &owner;
    m_id = id;
    owner.bindControl(id, *this);
}

// These calls use the owner and id stored by Bind.
void CTabCtrl::InsertItem(int index, const std::string& title) { m_owner->window()->insertTab(m_id, index, title); }
Rect CTabCtrl::GetClientRect() const { return m_owner->window()->tabClientRect(m_id); }
Rect CTabCtrl::GetItemRect(int index) const { return m_owner->window()->tabItemRect(m_id, index); }
int CTabCtrl::GetCurFocus() const { return m_owner->window()->focusedTab(m_id); }
void CTabCtrl::SetCurSel(int index) { m_owner->window()->selectTab(m_id, index); }

void CDataExchange::Fail(int id, std::string_view message) {
    // The message box restores the old focus when it closes; GotoDlgCtrl then overrides that with
    // the refused control before the throw unwinds the exchange.
    m_dialog.MessageBox(std::string(message), Icon::Warning);
    m_dialog.GotoDlgCtrl(id);
    throw DataExchangeFailed{};
}

std::optional<std::uint32_t> parseUnsigned(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        // Signs and any other character make the whole text read as nothing. Because the value is
        // capped at each digit, value × 10 stays far inside 64 bits; "4294967296" gives 4294967296
        // at its last digit, capped to 4294967295.
        if (c < '0' || c > '9') return std::nullopt;
        // Saturates: a number past the largest is above every limit, as the largest is.
        value = std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(c - '0'), 0xFFFFFFFFull);
    }
    return static_cast<std::uint32_t>(value);
}

void DDX_Text(CDataExchange& dx, int id, std::uint32_t& value) {
    if (!dx.Saving()) {
        dx.Dialog().SetDlgItemText(id, std::to_string(value));
        return;
    }
    const std::optional<std::uint32_t> read = parseUnsigned(dx.Dialog().GetDlgItemText(id));
    // Fail never returns, so *read is only reached when a number was read.
    if (!read) dx.Fail(id, kEnterUnsignedMessage);
    value = *read;
}

void DDX_Text(CDataExchange& dx, int id, std::uint8_t& value) {
    if (!dx.Saving()) {
        dx.Dialog().SetDlgItemText(id, std::to_string(value));
        return;
    }
    const std::optional<std::uint32_t> read = parseUnsigned(dx.Dialog().GetDlgItemText(id));
    // "256" is refused rather than wrapped to 0, and a capped huge value is refused the same way.
    if (!read || *read > 255) dx.Fail(id, kEnterByteMessage);
    value = static_cast<std::uint8_t>(*read);
}

void DDX_Text(CDataExchange& dx, int id, std::string& value) {
    if (dx.Saving()) {
        value = dx.Dialog().GetDlgItemText(id);
    } else {
        dx.Dialog().SetDlgItemText(id, value);
    }
}

void DDX_Control(CDataExchange& dx, int id, CTabCtrl& control) {
    // Only the first exchange binds; later exchanges keep that owner and id.
    if (!control.IsBound()) control.Bind(dx.Dialog(), id);
}

}  // namespace dlg
