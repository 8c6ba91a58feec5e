/*
 * Builds the girl-edition editor window from a constant control table and moves values between its
 * controls and a save image. A chosen path goes to OpenFile, and OnOpenFile loads it into m_image,
 * enables writing and fills the window through LoadFromValues. Writing reads the three number
 * boxes through DoDataExchange, checks their ranges, copies boxes and list rows into the record
 * with StoreToValues, then saves and reports the result. OnInitDialog builds the image's offset
 * table before any load can happen.
 */
#include "girleditor/girl_editor_dlg.h"

#include <algorithm>
#include <array>

#include "choicelists/choicelists.h"
#include "choicelists/levels.h"

namespace girleditor {
namespace {

using dlg::ControlKind;
using dlg::ControlTemplate;
using dlg::IDC_STATIC;
namespace style = dlg::style;

constexpr unsigned kButton = style::TabStop;
constexpr unsigned kNumber = style::Digits | style::RightAlign | style::AutoHScroll | style::TabStop;
constexpr unsigned kList = style::VScroll | style::TabStop;

constexpr ControlTemplate text(int x, int y, int cx, std::string_view t) {
    return {IDC_STATIC, ControlKind::Static, x, y, cx, 8, t};
}
// The last argument repeats the text of the label beside the list, as the edit boxes in the table
// do.
constexpr ControlTemplate list(int id, int x, int y, int cx, int cy, std::span<const std::string_view> rows,
                               std::string_view name) {
    return {id, ControlKind::DropDownList, x, y, cx, cy, {}, kList, rows, name};
}

// Edit boxes carry no text of their own; their numbers arrive through DoDataExchange. Each list
// takes its rows from a choicelists table.
constexpr std::array kControls{
    ControlTemplate{dlg::IDOK, ControlKind::PushButton, 145, 236, 44, 24, "退 出", kButton},
    text(8, 69, 24, "金钱："),
    ControlTemplate{IDC_OPEN, ControlKind::PushButton, 23, 236, 44, 24, "打开存档", kButton},
    ControlTemplate{IDC_WRITE, ControlKind::PushButton, 84, 236, 44, 24, "写入存档", kButton},
    ControlTemplate{IDC_MONEY, ControlKind::Edit, 33, 67, 87, 12, {}, kNumber, {}, "金钱："},
    text(123, 68, 73, "(0--4,000,000,000)"),
    ControlTemplate{IDC_RUCKSACK_SIZE, ControlKind::Edit, 51, 91, 11, 12, {}, kNumber, {}, "背包格数："},
    text(8, 92, 41, "背包格数："),
    text(66, 92, 25, "(2--8)"),
    list(IDC_STAMINA_MAX, 146, 90, 40, 34, choicelists::kGirlStaminaList, "体力上限："),
    text(102, 92, 41, "体力上限："),
    text(8, 140, 25, "别墅："),
    list(IDC_VILLAS, 40, 137, 67, 72, choicelists::kGirlVillaList, "别墅："),
    list(IDC_HOUSE_SIZE, 52, 113, 29, 56, choicelists::kHouseSizeList, "牧场房子："),
    text(8, 116, 41, "牧场房子："),
    text(102, 115, 25, "家具："),
    list(IDC_FURNITURE, 133, 112, 38, 52, choicelists::kFurnitureList, "家具："),
    text(8, 162, 57, "道具箱第一格："),
    list(IDC_TOOLBOX_ITEM, 66, 160, 69, 87, choicelists::kToolList, "道具箱第一格："),
    ControlTemplate{IDC_TOOLBOX_COUNT, ControlKind::Edit, 140, 160, 16, 12, {}, kNumber, {}, "道具箱第一格 数量"},
    text(160, 162, 29, "(0--99)"),
    text(16, 188, 33, "狗好感："),
    list(IDC_DOG_AFFECTION, 53, 185, 31, 71, choicelists::kLevelList, "狗好感："),
    list(IDC_DOG_ABILITY, 126, 185, 31, 80, choicelists::kLevelList, "狗能力："),
    list(IDC_SPRITE_AFFECTION, 53, 212, 31, 59, choicelists::kLevelList, "精灵好感："),
    text(97, 188, 25, "能力："),
    text(8, 213, 41, "精灵好感："),
    text(96, 213, 25, "能力："),
    list(IDC_SPRITE_ABILITY, 126, 212, 31, 58, choicelists::kLevelList, "精灵能力："),
    text(7, 7, 133, "GBA女生版青禾谷存档修改器  v1.0"),
    text(88, 19, 49, "请先备份"),
    text(88, 31, 61, "只改VBA存档"),
    text(88, 43, 97, "改好后按“写入存档”"),
    ControlTemplate{IDC_STATIC, ControlKind::Rule, 7, 60, 198, 1},
};
// A repeated control id stops the build here instead of surfacing when the dialog runs.
static_assert(dlg::idsUnique(kControls));

constexpr dlg::FileFilter kSaveFilter{"VBA存档文件 (*.sav)", " *.sav"};
// OnWrite picks one of these three messages through wordsFor, by the delivery the save reports.
constexpr fileio::DeliveryWords kWritten{"存档修改成功!", "修改后的存档已下载，请用它替换原来的存档!",
                                         "修改后的存档已分享出去，请用它替换原来的存档!"};
static_assert(fileio::saysEveryDelivery(kWritten));
// These limits match the ranges printed beside the boxes in kControls, so a change to one needs a
// change to the other.
constexpr std::uint32_t kMaxMoney = 4000000000u;
constexpr std::uint32_t kMinRucksack = 2;
constexpr std::uint32_t kMaxRucksack = 8;
constexpr std::uint32_t kMaxCount = 99;
// The stamina and furniture lists have a normal row 0 and a full row 1; full means the byte 0xFF.
constexpr std::uint8_t kFull = 0xFF;
constexpr int kNormalRow = 0;
constexpr int kFullRow = 1;

}  // namespace

const dlg::DialogTemplate kGirlEditorDialog{IDD, dlg::DialogKind::Modal, "mmTavoSaveEditor", 212, 275, kControls};

// m_image is tied to the given file system, so every load and save goes through it.
CGirlSaveEditorDlg::CGirlSaveEditorDlg(fileio::IFileSystem& fileSystem)
    : CDialog(kGirlEditorDialog), m_image(fileSystem) {}

// Only the three number boxes are exchanged here; the lists are read and set directly through
// GetCurSel and SetCurSel.
void CGirlSaveEditorDlg::DoDataExchange(dlg::CDataExchange& dx) {
    dlg::DDX_Text(dx, IDC_MONEY, m_money);
    dlg::DDX_Text(dx, IDC_RUCKSACK_SIZE, m_rucksackSize);
    dlg::DDX_Text(dx, IDC_TOOLBOX_COUNT, m_toolboxCount);
}

// Writing stays disabled until a load succeeds. BuildTable must run before the first Load.
bool CGirlSaveEditorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(IDR_MAINFRAME);
    EnableItem(IDC_WRITE, false);
    m_image.BuildTable();
    return true;
}

void CGirlSaveEditorDlg::OnCommand(int id) {
    if (id == IDC_OPEN) {
        OnOpen();
    } else if (id == IDC_WRITE) {
        OnWrite();
    } else {
        // Anything else, such as the exit button, gets the base dialog's handling.
        CDialog::OnCommand(id);
    }
}

// Nothing happens when no file is chosen.
void CGirlSaveEditorDlg::OnOpen() {
    if (const std::optional<std::string> path = ChooseFile(kSaveFilter)) OpenFile(*path);
}

void CGirlSaveEditorDlg::OnOpenFile(const std::string& path) {
    // The fuzzer requires a refused load to leave the model and its path unchanged, so after an
    // earlier success the button stays enabled and Write still saves to the earlier file.
    const fileio::FileProblem problem = m_image.Load(path);
    if (!problem.ok()) {
        MessageBox(fileio::describe(problem), dlg::Icon::Stop);
        return;
    }
    EnableItem(IDC_WRITE, true);
    LoadFromValues();
}

// A box that cannot be read stops the write: the player has been shown which.
void CGirlSaveEditorDlg::OnWrite() {
    // Range checks run before StoreToValues, so an out-of-range number never reaches the record,
    // although the member fields already hold it.
    if (!UpdateData(dlg::Exchange::FromControls) || !numbersInRange()) return;
    StoreToValues();
    const fileio::FileProblem problem = m_image.Save();
    if (!problem.ok()) {
        MessageBox(fileio::describe(problem), dlg::Icon::Stop);
        return;
    }
    MessageBox(std::string(fileio::wordsFor(kWritten, problem.delivery)));
}

// Only the first failing check is reported. A rucksack of 1 or 9 is refused; money reaches
// 4294967295 as an unsigned number, so only the upper bound is checked.
bool CGirlSaveEditorDlg::numbersInRange() {
    if (m_money > kMaxMoney) {
        MessageBox("金钱超出范围!");
        return false;
    }
    if (m_rucksackSize < kMinRucksack || m_rucksackSize > kMaxRucksack) {
        MessageBox("背包格数超出范围!");
        return false;
    }
    if (m_toolboxCount > kMaxCount) {
        MessageBox("物品数量超出范围!");
        return false;
    }
    return true;
}

void CGirlSaveEditorDlg::LoadFromValues() {
    const GirlSaveValues& v = m_image.Values();
    // Only exactly 0xFF shows as full; any other value, such as 0x80, shows as normal.
    SetCurSel(IDC_STAMINA_MAX, v.staminaMax == kFull ? kFullRow : kNormalRow);
    // The raw byte serves as the row index; for example, villas 5 selects row 5.
    SetCurSel(IDC_VILLAS, v.villas);
    SetCurSel(IDC_HOUSE_SIZE, v.houseSize);
    // Furniture shows as full only when all four bytes are 0xFF.
    const bool furnished =
        std::all_of(v.furniture.begin(), v.furniture.end(), [](std::uint8_t b) { return b == kFull; });
    SetCurSel(IDC_FURNITURE, furnished ? kFullRow : kNormalRow);
    SetCurSel(IDC_TOOLBOX_ITEM, v.toolboxItem);
    // Dog affection is a 16-bit word, so it takes the word conversion; the other three levels come
    // from bytes.
    SetCurSel(IDC_DOG_AFFECTION, choicelists::levelFromWord(v.dogAffection));
    SetCurSel(IDC_DOG_ABILITY, choicelists::levelFromByte(v.dogAbility));
    SetCurSel(IDC_SPRITE_AFFECTION, choicelists::levelFromByte(v.spriteAffection));
    SetCurSel(IDC_SPRITE_ABILITY, choicelists::levelFromByte(v.spriteAbility));
    m_money = v.money;
    m_rucksackSize = v.rucksackSize;
    m_toolboxCount = v.toolboxCount;
    // The numbers reach their boxes last, after every list has its row.
    UpdateData(dlg::Exchange::ToControls);
}

// "Normal" never lowers a full stamina maximum or complete furniture.
void CGirlSaveEditorDlg::StoreToValues() {
    GirlSaveValues& v = m_image.Values();
    v.money = m_money;
    // These narrowing casts keep every value, since numbersInRange has already limited them to
    // 2..8 and 0..99.
    v.rucksackSize = static_cast<std::uint8_t>(m_rucksackSize);
    v.toolboxCount = static_cast<std::uint8_t>(m_toolboxCount);
    if (GetCurSel(IDC_STAMINA_MAX) == kFullRow) v.staminaMax = kFull;
    StoreSelectedRow(IDC_VILLAS, v.villas);
    StoreSelectedRow(IDC_HOUSE_SIZE, v.houseSize);
    StoreSelectedRow(IDC_TOOLBOX_ITEM, v.toolboxItem);
    if (GetCurSel(IDC_FURNITURE) == kFullRow) v.furniture.fill(kFull);
    // A negative row means nothing is selected, and the loaded value is kept.
    if (const int level = GetCurSel(IDC_DOG_AFFECTION); level >= 0) v.dogAffection = choicelists::wordFromLevel(level);
    if (const int level = GetCurSel(IDC_DOG_ABILITY); level >= 0) v.dogAbility = choicelists::byteFromLevel(level);
    if (const int level = GetCurSel(IDC_SPRITE_AFFECTION); level >= 0)
        v.spriteAffection = choicelists::byteFromLevel(level);
    if (const int level = GetCurSel(IDC_SPRITE_ABILITY); level >= 0)
        v.spriteAbility = choicelists::byteFromLevel(level);
}

CGirlSaveEditorApp::CGirlSaveEditorApp() : CWinApp("mmTavoSaveEditor") {}

// The dialog uses the native file system and runs modally until it is closed.
void CGirlSaveEditorApp::InitInstance() {
    CGirlSaveEditorDlg dialog;
    dialog.DoModal();
}

}  // namespace girleditor
