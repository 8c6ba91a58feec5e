#pragma once
// TavoSaveEditor's main window: open and save buttons, the tab control with
// the four pages, and the flows that join the pages to the save image.

#include <array>
#include <string>

#include "boyeditor/pages.h"
#include "boysave/save_values.h"
#include "dialog/dialog.h"

namespace boyeditor {

// Keeps the pages of a tab control: registers them, creates them as its own
// children, places them below the tabs and switches them on a mouse press.
class CPageTabCtrl : public dlg::CTabCtrl {
public:
    static constexpr int kCapacity = 16;

    bool AddPage(const std::string& title, dlg::CDialog& page, int templateId);
    void CreatePages();
    void LayoutPages();
    void OnLButtonDown() override;
    void OnSelChange() override;
    void OnSize() override;
    // Shows page `index` and selects its tab.
    void ShowPage(int index);

    int PageCount() const { return m_pageCount; }
    int CurrentPage() const { return m_currentPage; }

private:
    void placePages();
    void showFocusedTabsPage();
    void switchTo(int index);

    std::array<std::string, kCapacity> m_titles;
    std::array<int, kCapacity> m_templateIds{};
    std::array<dlg::CDialog*, kCapacity> m_pages{};
    int m_pageCount = 0;
    int m_currentPage = 0;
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
