#pragma once
// The dialog classes the programs derive from: an application object, a
// dialog built from a template, a tab control, and the data exchange between
// edit controls and variables. Everything goes through the backend
// (backend.h), so a dialog class is written once for every window system.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/backend.h"
#include "dialog/dialog_rules.h"
#include "dialog/dialog_template.h"

namespace dlg {

class CWinApp {
public:
    explicit CWinApp(std::string_view appName);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Runs the program's one window; the program ends when it returns.
    virtual void InitInstance() = 0;

    // The program's name: the caption of every message box.
    static std::string_view AppName();

    // A file named when the program was started (by "Open with", a shortcut
    // or a command line): its window opens it once it is shown.
    void SetStartFile(std::optional<std::string> path);
};

enum class Exchange { ToControls, FromControls };

class CDataExchange;
class CTabCtrl;
class CDialog;

enum class TabKey { Forward, Backward };  // Tab, or Shift+Tab

// A control that Tab reaches: the dialog it belongs to (a top-level window's
// or a page's) and its id.
struct TabStop {
    CDialog* dialog;
    int id;
    bool operator==(const TabStop&) const = default;
};

class CDialog {
public:
    explicit CDialog(const DialogTemplate& dialogTemplate);
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    const DialogTemplate& Template() const { return m_template; }

    int DoModal();
    void CreateChild(CDialog& parent, int hostId);
    void EndDialog(int result);
    // False when an edit refused its text (the player has been told why).
    bool UpdateData(Exchange direction);

    void SetDlgItemText(int id, const std::string& text);
    std::string GetDlgItemText(int id) const;
    void EnableItem(int id, bool enabled);
    bool IsItemEnabled(int id) const;
    void CheckButton(int id, bool checked);
    bool IsButtonChecked(int id) const;
    // A row past either end selects no row.
    void SetCurSel(int id, int row);
    int GetCurSel(int id) const;
    int GetRowCount(int id) const;
    // The selected row's index into `byte`; a list without a selected row
    // leaves the byte as it was.
    void StoreSelectedRow(int id, std::uint8_t& byte) const;
    // Focus into a control that takes it (dialog_rules.h); an edit's whole
    // text is selected, as after Tab. Any other control is passed by.
    void GotoDlgCtrl(int id);
    void ShowWindow(Visibility visibility);
    void SetWindowPos(const Rect& pixels);
    void SetIcon(int iconId);

    // The focus goes back where it was when the box is closed, unless the
    // program moves it meanwhile.
    void MessageBox(const std::string& text, Icon icon = Icon::None);
    std::optional<std::string> ChooseFile(const FileFilter& filter);

    // The one way a file is opened, however the player chose it: in the file
    // dialog, by dropping it on the window, by naming it at start or by
    // handing it over from the platform. It is opened as if the player had
    // pressed the window's open button and chosen it in the file dialog,
    // with the same checks and messages. The dialog's filter is no check: it
    // lists the files of the program's kind, and the player may still type
    // any other name, so a file of another kind is opened as typed and the
    // program's own checks refuse it as they refuse a typed one.
    void OpenFile(const std::string& path);

    // Called by backends.
    void attach(IWindow* window) { m_window = window; }
    IWindow* window() const { return m_window; }
    void initialise();
    void command(int id);
    void closeBox() { command(IDCANCEL); }
    // The top-level window is on the screen for the first time: the file
    // named at start opens now, so that a refusal is told in a shown window.
    void shown();
    // Files dropped on the window, in the platform's order: the first is
    // opened, the others are not.
    void filesDropped(std::span<const std::string> paths);
    void mouseDown(int controlId);
    void tabChanged(int controlId);  // the selected tab moved, by mouse or keyboard
    // The controls have new sizes in pixels (the window moved to a display
    // of another scale): bound controls place what they hold anew.
    void controlsResized();

    // The keyboard, asked by backends. Each key is reported to the dialog
    // whose control has the focus (a page's or the top-level window's), with
    // that control's id; to the top-level dialog with IDC_STATIC when no
    // control has it. The keys belong to the top-level dialog: a control on
    // a page counts as no control of it, so Enter on a page never presses a
    // button by the page's id.
    void keyEnter(int focusedId);  // the focused push button, else the default button, else OK
    // The same from the control the windows report as focused (focusedStop).
    void keyEnter();
    void keyEscape();  // Cancel
    // Tab or Shift+Tab: the focus moves to the next (or previous) stop of
    // tabCycle() after the focused control, round from the end to the start;
    // from a control that is no stop, to the first (or last). It moves as
    // GotoDlgCtrl moves it: an edit reached so has its whole text selected.
    // Nothing moves when the window has no stop.
    void keyTab(TabKey key, int focusedId);
    // The same from the control the windows report as focused (focusedStop).
    void keyTab(TabKey key);
    // Where keyTab takes the focus.
    std::optional<TabStop> nextTabStop(TabKey key, int focusedId);
    // The stops Tab visits in the top-level window of this dialog: its
    // enabled tab stops that take the focus, in template order, each control
    // that hosts pages followed by the stops of its shown pages (in the order
    // they were created), the same way down.
    std::vector<TabStop> tabCycle();
    CDialog& topLevel() { return m_parent != nullptr ? m_parent->topLevel() : *this; }
    // The control of this dialog's window, or of a page below it, that has
    // the keyboard focus, as the windows report it.
    std::optional<TabStop> focusedStop();

    // Used by CTabCtrl when data exchange binds it.
    void bindControl(int id, CTabCtrl& control) { m_bound[id] = &control; }

protected:
    virtual bool OnInitDialog();  // true: the focus goes to the first tab stop
    virtual void DoDataExchange(CDataExchange&) {}
    virtual void OnCommand(int id);
    virtual void OnOK();
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // The program opens the file the player chose (OpenFile); a window that
    // opens no files ignores it.
    virtual void OnOpenFile(const std::string& /*path*/) {}
    // Enter: the focused push button, else the default button, else OK.
    virtual void OnKeyEnter(int focusedId);
    // Presses the focused control if it is an enabled push button; false
    // when the focus is on no push button at all.
    bool PressFocusedButton(int focusedId);

    IWindow& Window() const;

private:
    void fillLists();
    void focusFirstTabStop();
    bool isTabStop(const ControlTemplate& control) const;
    void appendTabStops(std::vector<TabStop>& stops);

    const DialogTemplate& m_template;
    IWindow* m_window = nullptr;
    std::map<int, CTabCtrl*> m_bound;
    // A page knows its window's dialog and host control; a window its pages.
    CDialog* m_parent = nullptr;
    int m_hostId = IDC_STATIC;
    std::vector<CDialog*> m_pages;
    Visibility m_visibility = Visibility::Shown;  // a page is hidden until shown, and hides when it ends
};

// A tab control reached through its dialog; derived classes take the mouse.
class CTabCtrl {
public:
    virtual ~CTabCtrl() = default;

    void Bind(CDialog& owner, int id);
    bool IsBound() const { return m_owner != nullptr; }
    CDialog& Owner() const { return *m_owner; }
    int Id() const { return m_id; }

    void InsertItem(int index, const std::string& title);
    Rect GetClientRect() const;
    Rect GetItemRect(int index) const;
    int GetCurFocus() const;
    void SetCurSel(int index);

    // After the control itself has handled a press of the left mouse button.
    virtual void OnLButtonDown() {}
    // After the selected tab changed, by the mouse or by the keyboard.
    virtual void OnSelChange() {}
    // After the control got a new size in pixels.
    virtual void OnSize() {}

private:
    CDialog* m_owner = nullptr;
    int m_id = 0;
};

class CDataExchange {
public:
    CDataExchange(CDialog& dialog, Exchange direction) : m_dialog(dialog), m_direction(direction) {}
    CDialog& Dialog() const { return m_dialog; }
    bool Saving() const { return m_direction == Exchange::FromControls; }
    // Tells the player, puts the focus into the control and ends the exchange.
    [[noreturn]] void Fail(int id, std::string_view message);

private:
    CDialog& m_dialog;
    Exchange m_direction;
};

inline constexpr std::string_view kEnterUnsignedMessage = "“请填入一个正整数。”";
inline constexpr std::string_view kEnterByteMessage = "“请填入一个在0和255之间的整数。”";

// Blanks and tabs around a run of decimal digits; a number above
// 4,294,967,295 reads as 4,294,967,295. Anything else reads as nothing.
std::optional<std::uint32_t> parseUnsigned(std::string_view text);

void DDX_Text(CDataExchange& dx, int id, std::uint32_t& value);
void DDX_Text(CDataExchange& dx, int id, std::uint8_t& value);  // above 255 is refused
void DDX_Text(CDataExchange& dx, int id, std::string& value);
void DDX_Control(CDataExchange& dx, int id, CTabCtrl& control);

}  // namespace dlg
