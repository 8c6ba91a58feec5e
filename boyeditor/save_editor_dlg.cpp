#include "boyeditor/save_editor_dlg.h"

#include "boyeditor/boy_templates.h"
#include "boyeditor/resource.h"

namespace boyeditor {
namespace {

using namespace main_ids;

// Tab and page indices, in the order the pages are added.
constexpr int kAssetsTab = 0;
constexpr int kItemsTab = 1;
constexpr int kRelationsTab = 2;

constexpr dlg::FileFilter kSaveFilter{"VBA存档文件 (*.sav)", " *.sav"};
constexpr fileio::DeliveryWords kSaved{"保存成功", "修改后的存档已下载，请用它替换原来的存档",
                                       "修改后的存档已分享出去，请用它替换原来的存档"};
static_assert(fileio::saysEveryDelivery(kSaved));
constexpr char kInfoText[] = "先打开VBA存档，改好后按“保  存”";

}  // namespace

CSaveEditorDlg::CSaveEditorDlg(fileio::IFileSystem& fileSystem)
    : CDialog(kMainDialog),
      m_image(fileSystem),
      m_assetsPage(m_image),
      m_itemsPage(m_image),
      m_relationsPage(m_image) {}

void CSaveEditorDlg::DoDataExchange(dlg::CDataExchange& dx) { dlg::DDX_Control(dx, IDC_TAB, m_tab); }

bool CSaveEditorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(IDR_MAINFRAME);
    m_tab.AddPage("财产", m_assetsPage, assets_ids::IDD);
    m_tab.AddPage("物品", m_itemsPage, items_ids::IDD);
    m_tab.AddPage("人际", m_relationsPage, relations_ids::IDD);
    m_tab.AddPage("说明", m_instructionsPage, instructions_ids::IDD);
    m_tab.CreatePages();
    EnableItem(IDC_SAVE, false);
    SetDlgItemText(IDC_INFO, kInfoText);
    m_image.BuildTable();
    return true;
}

void CSaveEditorDlg::OnCommand(int id) {
    if (id == IDC_OPEN) {
        OnOpen();
    } else if (id == IDC_SAVE) {
        OnSave();
    } else {
        CDialog::OnCommand(id);
    }
}

// The window's OK command is its exit button, so the usual Enter (the
// default button, else OK) would end the program and lose every value typed
// into a page. Enter presses a focused push button and does nothing anywhere
// else: in a page's box or list, on the tabs or on the information line.
void CSaveEditorDlg::OnKeyEnter(int focusedId) { PressFocusedButton(focusedId); }

void CSaveEditorDlg::OnOpen() {
    if (const std::optional<std::string> path = ChooseFile(kSaveFilter)) OpenFile(*path);
}

// A failed load keeps the file loaded before, whole: its values stay shown and
// it stays the target of the next save.
void CSaveEditorDlg::OnOpenFile(const std::string& path) {
    const fileio::FileProblem problem = m_image.Load(path);
    if (!problem.ok()) {
        MessageBox(fileio::describe(problem), dlg::Icon::Stop);
        return;
    }
    m_assetsPage.LoadFromValues();
    m_itemsPage.LoadFromValues();
    m_relationsPage.LoadFromValues();
    EnableItem(IDC_SAVE, true);
}

// A page that refuses its values is brought to the front, so that the player
// sees the box the message is about.
void CSaveEditorDlg::OnSave() {
    if (!m_assetsPage.StoreToValues()) return m_tab.ShowPage(kAssetsTab);
    if (!m_itemsPage.StoreToValues()) return m_tab.ShowPage(kItemsTab);
    if (!m_relationsPage.StoreToValues()) return m_tab.ShowPage(kRelationsTab);
    const fileio::FileProblem problem = m_image.Save();
    if (!problem.ok()) {
        MessageBox(fileio::describe(problem), dlg::Icon::Stop);
        return;
    }
    MessageBox(std::string(fileio::wordsFor(kSaved, problem.delivery)));
}

CSaveEditorApp::CSaveEditorApp() : CWinApp("TavoSaveEditor") {}

void CSaveEditorApp::InitInstance() {
    CSaveEditorDlg dialog;
    dialog.DoModal();
}

}  // namespace boyeditor
