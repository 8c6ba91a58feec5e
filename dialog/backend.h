#pragma once
// What a window system does for the dialog layer. A backend realises
// templates as windows, shows message boxes and the file-open dialog, and
// reports what the player does (button clicks, keys, mouse presses, a change
// of the selected tab) to the CDialog that owns the window. It decides
// nothing of the programs' own.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dlg {

class CDialog;

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool operator==(const Rect&) const = default;
};

enum class Icon { None, Warning, Stop };

enum class Visibility { Hidden, Shown };

// One entry of a file-open dialog's filter: the label shown and the pattern
// (as the templates give it, possibly with a leading blank).
struct FileFilter {
    std::string_view label;
    std::string_view pattern;
};

// One realised dialog: controls reached by id, and the window itself.
class IWindow {
public:
    virtual ~IWindow() = default;

    virtual void setText(int id, const std::string& text) = 0;
    virtual std::string text(int id) const = 0;
    virtual void setEnabled(int id, bool enabled) = 0;
    virtual bool isEnabled(int id) const = 0;
    virtual void setChecked(int id, bool checked) = 0;
    virtual bool isChecked(int id) const = 0;

    // Drop-down lists; row -1 is "no row selected". Rows are shown in the
    // order they are added, and only a row that is there is selected: the
    // layer sorts and checks them (CDialog). A list's rows come in one call:
    // some lists have hundreds.
    virtual void addRows(int id, std::span<const std::string_view> rows) = 0;
    virtual int rowCount(int id) const = 0;
    virtual void setSelectedRow(int id, int row) = 0;
    virtual int selectedRow(int id) const = 0;

    // The keyboard focus goes into a control the layer says takes it.
    virtual void focus(int id) = 0;
    // This window's control that has the keyboard focus; IDC_STATIC when the
    // focus is in no control of this window (a page's controls are the page's).
    virtual int focusedControl() const = 0;
    virtual void selectAllText(int id) = 0;  // an edit's whole text

    // Tab controls; rectangles in pixels, in the tab control's client coordinates.
    virtual void insertTab(int id, int index, const std::string& title) = 0;
    virtual Rect tabClientRect(int id) const = 0;
    virtual Rect tabItemRect(int id, int index) const = 0;
    virtual int focusedTab(int id) const = 0;
    virtual void selectTab(int id, int index) = 0;  // selects and focuses a tab, as the program asks

    // The window itself. A child window is placed in pixels in its host
    // control's client coordinates, at the top of the sibling order.
    virtual void show(Visibility visibility) = 0;
    virtual void place(const Rect& pixels) = 0;
    virtual void setIcon(int iconId) = 0;  // as both the large and the small icon
    virtual void end(int result) = 0;      // a modal window closes
};

class IBackend {
public:
    virtual ~IBackend() = default;

    // Realises the dialog's template as a top-level window, initialises it
    // (CDialog::initialise) and runs it until it ends; returns the result.
    virtual int runModal(CDialog& dialog) = 0;

    // Realises `page` as a borderless child inside control `hostId` of
    // `parent`, initialises it and leaves it hidden.
    virtual void createChild(CDialog& page, CDialog& parent, int hostId) = 0;

    virtual void messageBox(CDialog* owner, const std::string& text, const std::string& caption, Icon icon) = 0;

    // A full path, or nothing when the player cancels. The dialog creates no
    // file, has no default extension and hides the read-only box.
    virtual std::optional<std::string> openFileDialog(CDialog* owner, const FileFilter& filter) = 0;
};

// The backend the running program uses; set once by the program's entry point.
void setBackend(IBackend* backend);
IBackend& backend();

}  // namespace dlg
