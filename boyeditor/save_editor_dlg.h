#pragma once
// TavoSaveEditor's main window: open and save buttons, the tab control with
// the four pages, and the flows that join the pages to the save image.

#include <string>

#include "boyeditor/pages.h"
#include "boysave/save_values.h"
#include "dialog/dialog.h"
#include "dialog/tab_pages.h"

namespace boyeditor {

// The tab control of the four pages; the layer keeps, places and switches them.
class CPageTabCtrl : public dlg::CTabPages {
public:
    static constexpr int kCapacity = 16;

    CPageTabCtrl() : CTabPages(kCapacity) {}
    // The page's window is made from the page's own template.
    bool AddPage(const std::string& title, dlg::CDialog& page, int /*templateId*/) {
        return CTabPages::AddPage(title, page);
    }
};

class CSaveEditorDlg : public dlg::CDialog {
public:
    explicit CSaveEditorDlg(fileio::IFileSystem& fileSystem = fileio::nativeFileSystem());

    CSaveImage& Image() { return m_image; }
    CPageTabCtrl& Tabs() { return m_tab; }
    CAssetsPage& AssetsPage() { return m_assetsPage; }
    CItemsPage& ItemsPage() { return m_itemsPage; }
    CRelationsPage& RelationsPage() { return m_relationsPage; }
    CInstructionsPage& InstructionsPage() { return m_instructionsPage; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(dlg::CDataExchange& dx) override;
    void OnCommand(int id) override;
    void OnKeyEnter(int focusedId) override;
    void OnOpenFile(const std::string& path) override;

private:
    void OnOpen();
    void OnSave();

    CSaveImage m_image;
    CPageTabCtrl m_tab;
    CAssetsPage m_assetsPage;
    CItemsPage m_itemsPage;
    CRelationsPage m_relationsPage;
    CInstructionsPage m_instructionsPage;
};

class CSaveEditorApp : public dlg::CWinApp {
public:
    CSaveEditorApp();
    void InitInstance() override;
};

}  // namespace boyeditor
