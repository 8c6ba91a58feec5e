/*
 * Builds KCheatFile's dialog from a constant control table and handles its commands. OnInitDialog
 * sets the three info texts, which DoDataExchange pairs with their controls, then builds the patch
 * table and clears the chosen flag. The open button only stores a path. OK runs OnWrite, which
 * refuses until a path is stored, calls WritePatch, and reports failure or success in a message
 * box.
 */
#include "rompatch/rom_patch_dlg.h"

#include <array>

namespace rompatch {
namespace {

using dlg::ControlKind;
using dlg::ControlTemplate;
using dlg::IDC_STATIC;

constexpr unsigned kButton = dlg::style::TabStop;

// Static texts are always 8 high; the three info lines carry no text here, since DoDataExchange
// pairs them with m_info1 to m_info3.
constexpr ControlTemplate text(int id, int x, int y, int cx, std::string_view t = {}) {
    return {id, ControlKind::Static, x, y, cx, 8, t};
}

constexpr std::array kControls{
    ControlTemplate{dlg::IDOK, ControlKind::DefPushButton, 74, 80, 50, 17, "写 入", kButton},
    ControlTemplate{dlg::IDCANCEL, ControlKind::PushButton, 137, 80, 50, 17, "退 出", kButton},
    text(IDC_STATIC, 23, 7, 144, "GBA 青禾谷女孩版 ROM修改器"),
    ControlTemplate{IDC_OPEN, ControlKind::PushButton, 11, 80, 50, 17, "打 开", kButton},
    text(IDC_INFO_1, 32, 23, 121),
    text(IDC_INFO_2, 32, 37, 143),
    text(IDC_INFO_3, 32, 51, 150),
    text(IDC_STATIC, 7, 61, 185, "______________________________________________"),
    text(IDC_STATIC, 17, 108, 25, "说明："),
    text(IDC_STATIC, 29, 123, 85, "1. 修改后任何机种适用"),
    text(IDC_STATIC, 29, 139, 45, "2. 金钱不减"),
    text(IDC_STATIC, 38, 172, 33, "(待添加)"),
    text(IDC_STATIC, 29, 155, 77, "3. 体力不减疲劳不加"),
};
static_assert(dlg::idsUnique(kControls));
// Pins the separator's 46 underscores, so editing that line without updating the count fails the
// build.
static_assert(kControls[7].text.size() == 46);

constexpr dlg::FileFilter kRomFilter{"GBA游戏ROM文件 (*.gba)", " *.gba"};
constexpr fileio::DeliveryWords kWritten{"写入成功!", "修改后的ROM已下载，请用它替换原来的ROM文件!",
                                         "修改后的ROM已分享出去，请用它替换原来的ROM文件!"};
static_assert(fileio::saysEveryDelivery(kWritten));
constexpr char kInfo1[] = "本程序直接修改所选的ROM文件";
constexpr char kInfo2[] = "修改前请先备份原ROM文件";
constexpr char kInfo3[] = "打开ROM后按“写 入”即可";

}  // namespace

const dlg::DialogTemplate kRomPatchDialog{IDD, dlg::DialogKind::Modal, "KelFileCheater", 201, 191, kControls};

CRomPatchDlg::CRomPatchDlg(fileio::IFileSystem& fileSystem) : CDialog(kRomPatchDialog), m_fileSystem(fileSystem) {}

void CRomPatchDlg::DoDataExchange(dlg::CDataExchange& dx) {
    dlg::DDX_Text(dx, IDC_INFO_1, m_info1);
    dlg::DDX_Text(dx, IDC_INFO_2, m_info2);
    dlg::DDX_Text(dx, IDC_INFO_3, m_info3);
}

bool CRomPatchDlg::OnInitDialog() {
    SetIcon(IDR_MAINFRAME);
    m_info1 = kInfo1;
    m_info2 = kInfo2;
    m_info3 = kInfo3;
    CDialog::OnInitDialog();
    // Rebuilt each time the dialog opens, so the table is full before any write; WritePatch would
    // refuse an all-empty one as NotReady.
    BuildPatchTable(m_patchOffsets, m_patchBytes);
    m_romChosen = false;
    return true;
}

void CRomPatchDlg::OnCommand(int id) {
    if (id == IDC_OPEN) {
        OnOpen();
    } else {
        CDialog::OnCommand(id);
    }
}

void CRomPatchDlg::OnOpen() {
    if (const std::optional<std::string> path = ChooseFile(kRomFilter)) OpenFile(*path);
}

// Choosing reads nothing: the write checks the image.
void CRomPatchDlg::OnOpenFile(const std::string& path) {
    m_romPath = path;
    m_romChosen = true;
}

// With no stored path, a prompt is shown and nothing is written. A failure is described with the
// Stop icon. The success text is chosen from kWritten by how the result was delivered.
void CRomPatchDlg::OnWrite() {
    if (!m_romChosen) {
        MessageBox("请先打开ROM文件!");
        return;
    }
    const fileio::FileProblem problem = WritePatch(m_fileSystem, m_romPath, m_patchOffsets, m_patchBytes);
    if (!problem.ok()) {
        MessageBox(fileio::describe(problem), dlg::Icon::Stop);
        return;
    }
    MessageBox(std::string(fileio::wordsFor(kWritten, problem.delivery)));
}

// "KCheatFile" is what CWinApp::AppName returns: the Windows failure box's caption and the name
// web_run matches to pick this program.
CRomPatchApp::CRomPatchApp() : CWinApp("KCheatFile") {}

void CRomPatchApp::InitInstance() {
    CRomPatchDlg dialog;
    dialog.DoModal();
}

}  // namespace rompatch
