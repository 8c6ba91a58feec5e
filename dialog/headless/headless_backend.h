#pragma once
// A window system without windows: templates become controls in memory, and
// a test acts as the player (clicks, types, picks rows, presses keys, answers
// the file dialog) and reads back everything the player would see.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialog/backend.h"
#include "dialog/dialog.h"

namespace dlg::headless {

struct ControlState {
    const ControlTemplate* source = nullptr;
    Rect pixels;  // in the window's client coordinates
    std::string text;
    bool enabled = true;
    bool checked = false;
    std::vector<std::string> rows;
    int selectedRow = -1;
    std::vector<std::string> tabs;
    int focusedTab = 0;
    int selectionStart = 0;
    int selectionEnd = 0;
};

struct ShownMessage {
    std::string text;
    std::string caption;
    Icon icon;
};

struct ShownFileDialog {
    std::string label;
    std::string pattern;
};

class HeadlessBackend;

using dlg::TabKey;

class HeadlessWindow final : public IWindow {
public:
    HeadlessWindow(HeadlessBackend& backend, CDialog& dialog, HeadlessWindow* parent, int hostId);

    // What the player sees.
    const ControlState& control(int id) const;
    bool isVisible() const { return m_visible; }
    bool hasEnded() const { return m_result.has_value(); }
    std::optional<int> result() const { return m_result; }
    const Rect& placement() const { return m_placement; }
    int icon() const { return m_icon; }
    std::vector<std::string> rows(int id) const { return control(id).rows; }
    std::string selectedText(int id) const;
    CDialog& dialog() const { return m_dialog; }

    // What the player does. Each returns false when the control would not take it
    // (disabled, hidden page, or a closed window).
    bool click(int id);  // the focus where the control takes it; a command where the layer says so
    bool type(int id, const std::string& text);   // an edit, as typed: a digits-only edit drops other keys
    bool paste(int id, const std::string& text);  // an edit, any text
    bool pick(int id, int row);
    bool pressTab(int id, int index);    // the left mouse button on a tab
    bool arrowToTab(int id, int index);  // the keyboard moves the selection to a tab
    // The keys, with the focus where it is (Tab) or on this window's last
    // focused control (Enter, Esc); the layer decides where they lead
    // (CDialog::keyTab, keyEnter, keyEscape).
    void pressTabKey(TabKey key = TabKey::Forward);
    void pressEnter();
    void pressEscape();
    void pressCloseBox();
    // Files dropped on the window (on any of its pages), in the order the
    // platform gives them.
    bool drop(const std::vector<std::string>& paths);

    // What the window system does: a control gets a new size in pixels, as
    // when the window moves to a display of another scale.
    void resize(int id, const Rect& pixels);

    // IWindow
#include "dialog/window_overrides.inc"

private:
    ControlState& mutableControl(int id);
    void takeFocus(int id);
    bool accepts(int id) const;
    bool reachable() const;
    HeadlessWindow& topLevel();

    HeadlessBackend& m_backend;
    CDialog& m_dialog;
    HeadlessWindow* m_parent;
    std::map<int, ControlState> m_controls;
    bool m_visible;
    Rect m_placement;
    int m_focus = IDC_STATIC;
    int m_icon = 0;
    std::optional<int> m_result;
};

class HeadlessBackend final : public IBackend {
public:
    static constexpr int kTabHeight = 20;
    static constexpr int kTabWidth = 48;

    // Realises, initialises and shows a top-level dialog without running a
    // loop; the test then drives it through the returned window.
    HeadlessWindow& open(CDialog& dialog);
    HeadlessWindow& windowOf(const CDialog& dialog) const;

    // Answers for the next file dialogs, in order; a dialog with no answer
    // waiting is cancelled and counted as unexpected.
    void answerFileDialog(const std::string& path) { m_fileAnswers.emplace_back(path); }
    void cancelFileDialog() { m_fileAnswers.emplace_back(std::nullopt); }
    const std::vector<ShownFileDialog>& fileDialogs() const { return m_fileDialogs; }
    int unexpectedFileDialogs() const { return m_unexpectedFileDialogs; }

    // The window whose control has the keyboard focus (see focusedControl()).
    const HeadlessWindow* focusedWindow() const { return m_focusWindow; }

    const std::vector<ShownMessage>& messages() const { return m_messages; }
    std::vector<ShownMessage> takeMessages();

    // Runs while a dialog is "modal", after it was opened; tests may set it.
    std::function<void(HeadlessWindow&)> onModal;

    int runModal(CDialog& dialog) override;
    void createChild(CDialog& page, CDialog& parent, int hostId) override;
    void messageBox(CDialog* owner, const std::string& text, const std::string& caption, Icon icon) override;
    std::optional<std::string> openFileDialog(CDialog* owner, const FileFilter& filter) override;

private:
    friend class HeadlessWindow;

    std::vector<std::unique_ptr<HeadlessWindow>> m_windows;
    HeadlessWindow* m_focusWindow = nullptr;
    std::deque<std::optional<std::string>> m_fileAnswers;
    std::vector<ShownFileDialog> m_fileDialogs;
    std::vector<ShownMessage> m_messages;
    int m_unexpectedFileDialogs = 0;
};

}  // namespace dlg::headless
