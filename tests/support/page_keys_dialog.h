#pragma once
// A window whose tab control (20) hosts two pages, to see where Tab and
// Enter go. The window's own push button 11 shares its id with a push button
// on each page, so that Enter on a page's button would press the window's
// if the layer took the page's id for the window's. Every backend's test
// drives it; the commands it hears are recorded.

#include <array>
#include <vector>

#include "dialog/dialog.h"

namespace pagekeys {

inline constexpr int kEdit = 10;
inline constexpr int kButton = 11;  // on the window and on each page
inline constexpr int kPageEdit = 12;
inline constexpr int kTabs = 20;
inline constexpr int kUnstopped = 13;  // a button that is no tab stop
inline constexpr int kFrame = 14;      // a group box marked as a tab stop, which takes no focus all the same

inline constexpr std::array kWindowControls{
    dlg::ControlTemplate{kFrame, dlg::ControlKind::GroupBox, 2, 2, 126, 112, "f", dlg::style::TabStop},
    dlg::ControlTemplate{kEdit, dlg::ControlKind::Edit, 4, 4, 40, 12, {}, dlg::style::TabStop},
    dlg::ControlTemplate{kTabs, dlg::ControlKind::TabControl, 4, 20, 120, 60, {}, dlg::style::TabStop},
    dlg::ControlTemplate{dlg::IDC_STATIC, dlg::ControlKind::Static, 4, 84, 20, 8, "x"},
    dlg::ControlTemplate{kButton, dlg::ControlKind::PushButton, 4, 96, 40, 14, "a", dlg::style::TabStop},
    dlg::ControlTemplate{kUnstopped, dlg::ControlKind::PushButton, 50, 96, 40, 14, "c"},
};
inline constexpr std::array kPageControls{
    dlg::ControlTemplate{kButton, dlg::ControlKind::PushButton, 4, 4, 40, 14, "p", dlg::style::TabStop},
    dlg::ControlTemplate{kPageEdit, dlg::ControlKind::Edit, 4, 22, 40, 12, {}, dlg::style::TabStop},
};
inline constexpr dlg::DialogTemplate kWindow{1, dlg::DialogKind::Modal, "keys", 130, 116, kWindowControls};
inline constexpr dlg::DialogTemplate kPage{2, dlg::DialogKind::Child, {}, 110, 40, kPageControls};

// The pages sit in the tab control's client area, below where tabs would be;
// the first is shown.
class PageKeysDialog : public dlg::CDialog {
public:
    PageKeysDialog() : CDialog(kWindow) {}

    dlg::CDialog first{kPage};
    dlg::CDialog second{kPage};
    std::vector<int> commands;

protected:
    bool OnInitDialog() override {
        for (dlg::CDialog* page : {&first, &second}) {
            page->CreateChild(*this, kTabs);
            page->SetWindowPos({2, 24, 200, 100});
        }
        first.ShowWindow(dlg::Visibility::Shown);
        return true;
    }
    void OnCommand(int id) override {
        commands.push_back(id);
        CDialog::OnCommand(id);
    }
};

}  // namespace pagekeys
