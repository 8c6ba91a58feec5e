#pragma once
// The dialog layer in a browser page. Templates become HTML controls at their
// template places (ui.js draws them); the page's clicks and keys come back
// through the web_* calls below.
//
// A browser never blocks, so the layer's blocking calls are met thus:
// - runModal builds and initialises the window and returns at once; the
//   program keeps its dialog alive, and the page leaves for the start page
//   when the window ends;
// - a message box is a modal <dialog> in the page: the call returns at once
//   and the focus the program asks for meanwhile is given when it closes;
// - the file dialog answers nothing the first time: the page opens its file
//   picker within the same click, gives the picked file a path and sends the
//   command again, and this time the dialog answers with that path;
// - reading and writing a file wait for the browser (see fileio/web_file.h):
//   the page runs one command at a time and learns when it has ended.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialog/backend.h"
#include "dialog/dialog.h"

namespace dlg::web {

class WebWindow final : public IWindow {
public:
    WebWindow(CDialog& dialog, int handle, WebWindow* parent, int hostId);

    // The template's controls, drawn by the page.
    void build();

    int handle() const { return m_handle; }
    CDialog& dialog() const { return m_dialog; }
    const WebWindow* parent() const { return m_parent; }
    int hostId() const { return m_hostId; }  // the parent's control a page sits in
    WebWindow& topLevel() { return m_parent == nullptr ? *this : m_parent->topLevel(); }
    // Lists get their rows in one go, once the dialog has filled them.
    void showRows();

#include "dialog/window_overrides.inc"

private:
    // The rows as the page takes them, each ended by a line feed.
    struct List {
        std::string rows;
        int count = 0;
        bool shown = false;  // the page's <select> holds the rows
    };
    List& list(int id);
    void showRows(int id, List& list);

    CDialog& m_dialog;
    int m_handle;
    WebWindow* m_parent;
    int m_hostId;
    std::map<int, List> m_lists;
};

class WebBackend final : public IBackend {
public:
    int runModal(CDialog& dialog) override;
    void createChild(CDialog& page, CDialog& parent, int hostId) override;
    void messageBox(CDialog* owner, const std::string& text, const std::string& caption, Icon icon) override;
    std::optional<std::string> openFileDialog(CDialog* owner, const FileFilter& filter) override;

    WebWindow* window(int handle);
    // The path of the file the player picked, for the command the page sends again.
    void answerFileDialog(std::string path) { m_fileAnswer = std::move(path); }
    // The browser refused to open its file picker; `reason` is its name for it.
    void pickerFailed(const std::string& reason);

private:
    WebWindow& add(CDialog& dialog, WebWindow* parent, int hostId);
    int pageIndex(const WebWindow* parent, int hostId) const;

    std::vector<std::unique_ptr<WebWindow>> m_windows;
    std::optional<std::string> m_fileAnswer;
};

}  // namespace dlg::web
