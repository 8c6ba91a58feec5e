#pragma once
// The dialog layer's windows on Qt 6 Widgets. A template becomes a fixed-size
// window whose controls sit at their dialog-unit places, converted to pixels
// with the base units of the template's font. What the player does (clicks,
// Enter, Esc, Tab, the close box, a press on a tab) is handed to the CDialog;
// the backend decides nothing of the programs' own, nor of the keys.

#include <QIcon>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialog/backend.h"
#include "dialog/dialog.h"

class QDialog;
class QTabBar;
class QWidget;

namespace dlg::qt {

class QtBackend;

// One realised template: a top-level QDialog, or a borderless page widget
// inside a control of its parent window.
class QtWindow final : public IWindow {
public:
    QtWindow(QtBackend& backend, CDialog& dialog, QtWindow* parent, int hostId);
    ~QtWindow() override;
    QtWindow(const QtWindow&) = delete;
    QtWindow& operator=(const QtWindow&) = delete;

    CDialog& dialog() const { return m_dialog; }
    bool isTopLevel() const { return m_parent == nullptr; }
    QWidget* widget() const { return m_widget; }
    QWidget* control(int id) const;                       // nullptr for an id the template does not have
    QWidget* controlAt(std::size_t templateIndex) const;  // any control, labels and frames too
    QTabBar* tabBar(int id) const;                        // a tab control's tabs; nullptr for any other control
    BaseUnits baseUnits() const { return m_units; }
    std::optional<int> result() const { return m_result; }

    // A top-level window: shows it, tells the dialog it is shown
    // (CDialog::shown) and runs its event loop until end().
    int exec();
    QtWindow& adoptPage(std::unique_ptr<QtWindow> page);

    // Tab or Shift+Tab anywhere in a top-level window: the layer moves the
    // focus (CDialog::keyTab) from the control that has it.
    void tabPressed(TabKey key);

    // IWindow
#include "dialog/window_overrides.inc"

private:
    struct Control {
        const ControlTemplate* source = nullptr;
        QWidget* widget = nullptr;
    };

    void realiseControls();
    void connectControl(Control& control);
    const Control& entry(int id) const;
    Control& entry(int id);

    QtBackend& m_backend;
    CDialog& m_dialog;
    QtWindow* m_parent;
    BaseUnits m_units;
    std::unique_ptr<QDialog> m_frame;  // the top-level window; it owns every widget below it
    QWidget* m_widget = nullptr;
    std::map<int, Control> m_controls;
    std::vector<QWidget*> m_inTemplateOrder;
    std::vector<std::unique_ptr<QtWindow>> m_pages;
    std::optional<int> m_result;
    bool m_running = false;
};

class QtBackend final : public IBackend {
public:
    // `iconFile`: the program's icon, usually a resource path such as ":/program.png".
    explicit QtBackend(QString iconFile);
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    // When set, answers every file-open dialog instead of showing one; tests
    // use it to act as the player.
    std::function<std::optional<std::string>(const FileFilter&)> fileDialogAnswer;

    // The realised window of a dialog while it runs; nullptr before and after.
    QtWindow* windowOf(const CDialog& dialog) const;
    const QIcon& programIcon();

    int runModal(CDialog& dialog) override;
    void createChild(CDialog& page, CDialog& parent, int hostId) override;
    void messageBox(CDialog* owner, const std::string& text, const std::string& caption, Icon icon) override;
    std::optional<std::string> openFileDialog(CDialog* owner, const FileFilter& filter) override;

    // Called by QtWindow as windows come and go.
    void registerWindow(QtWindow& window);
    void forgetWindow(const QtWindow& window);

private:
    QWidget* ownerWidget(const CDialog* owner) const;

    QString m_iconFile;
    std::optional<QIcon> m_icon;
    std::map<const CDialog*, QtWindow*> m_windows;
};

}  // namespace dlg::qt
