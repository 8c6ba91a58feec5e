/*
 * Implements the editor's four tab pages: three editing pages and one page of static texts. Each
 * editing page keeps a reference to the shared CSaveImage and works on its SaveValues record.
 * LoadFromValues puts record fields into the controls, either directly as list rows and check
 * states or through members that DoDataExchange moves into the edit boxes. StoreToValues does the
 * reverse, first pulling edit text back through UpdateData, and returns false before writing any
 * field when input is refused. The main dialog calls each LoadFromValues after a successful load,
 * and each StoreToValues in turn before a save.
 */
#include "boyeditor/pages.h"

#include <algorithm>
#include <utility>

#include "boyeditor/boy_templates.h"
#include "boyeditor/resource.h"
#include "choicelists/levels.h"

namespace boyeditor {
namespace {

// Flag bytes in the record (furniture, stamina maximum, married): on load only exactly 0xFF counts
// as yes, and any other byte shows as no.
constexpr std::uint8_t kYes = 0xFF;
constexpr std::uint8_t kNo = 0x00;

}  // namespace

// ---- property page ---------------------------------------------------------

namespace {
namespace assets = assets_ids;
// Upper limit for the pedometer as shown, which is twice the stored value; it matches the
// "0---30,000,000" range label on the page.
constexpr std::uint32_t kPedometerShownMax = 30000000;
// Row indices of the stamina maximum list: row 0 leaves the byte alone, and row 1 sets it to kYes.
constexpr int kStaminaKeep = 0;
constexpr int kStaminaFull = 1;
// Check boxes in furniture index order, so box k shows and stores furniture[k].
constexpr std::array<int, 4> kFurnitureBoxes{assets::IDC_FURNITURE_1, assets::IDC_FURNITURE_2, assets::IDC_FURNITURE_3,
                                             assets::IDC_FURNITURE_4};
}  // namespace

CAssetsPage::CAssetsPage(CSaveImage& image) : CDialog(kAssetsPage), m_image(image) {}

// Only the three edit boxes pass through members; the lists and check boxes are read and set
// directly by id.
void CAssetsPage::DoDataExchange(dlg::CDataExchange& dx) {
    dlg::DDX_Text(dx, assets::IDC_MONEY, m_money);
    dlg::DDX_Text(dx, assets::IDC_PEDOMETER, m_pedometerShown);
    dlg::DDX_Text(dx, assets::IDC_YEAR, m_year);
}

// List rows and check states are set at once, and the edit members are pushed to their boxes by
// the final UpdateData, so every member must be assigned before that call.
void CAssetsPage::LoadFromValues() {
    const SaveValues& v = m_image.Values();
    m_money = v.money;
    SetCurSel(assets::IDC_HOUSE_SIZE, v.houseSize);
    for (std::size_t k = 0; k < kFurnitureBoxes.size(); ++k) CheckButton(kFurnitureBoxes[k], v.furniture[k] == kYes);
    SetCurSel(assets::IDC_VILLAS, v.villas);
    SetCurSel(assets::IDC_STAMINA_MAX, v.staminaMax == kYes ? kStaminaFull : kStaminaKeep);
    // A stored pedometer of 1,000 is shown as 2,000.
    m_pedometerShown = 2 * v.pedometer;
    m_year = v.year;
    SetCurSel(assets::IDC_SEASON_DAY, v.seasonDay);
    UpdateData(dlg::Exchange::ToControls);
}

bool CAssetsPage::StoreToValues() {
    // If any edit box refuses its text, this returns before any field of the record changes.
    if (!UpdateData(dlg::Exchange::FromControls)) return false;
    SaveValues& v = m_image.Values();
    v.money = m_money;
    StoreSelectedRow(assets::IDC_HOUSE_SIZE, v.houseSize);
    for (std::size_t k = 0; k < kFurnitureBoxes.size(); ++k)
        v.furniture[k] = IsButtonChecked(kFurnitureBoxes[k]) ? kYes : kNo;
    StoreSelectedRow(assets::IDC_VILLAS, v.villas);
    // "Keep" never lowers a full stamina maximum.
    if (GetCurSel(assets::IDC_STAMINA_MAX) == kStaminaFull) v.staminaMax = kYes;
    // A pedometer of 0 or beyond the range keeps the stored value, silently.
    if (m_pedometerShown == 0 || m_pedometerShown > kPedometerShownMax) m_pedometerShown = 2 * v.pedometer;
    // Halving drops an odd unit: an entry of 2,001 stores 1,000, which shows as 2,000 on the next
    // load.
    v.pedometer = m_pedometerShown / 2;
    // A year of 0, like a pedometer of 0, silently keeps the stored year.
    if (m_year == 0) m_year = v.year;
    v.year = m_year;
    StoreSelectedRow(assets::IDC_SEASON_DAY, v.seasonDay);
    return true;
}

// ---- items page ------------------------------------------------------------

namespace {
namespace items = items_ids;
constexpr std::array<int, 4> kToolLists{items::IDC_TOOL_1, items::IDC_TOOL_2, items::IDC_TOOL_3, items::IDC_TOOL_4};
constexpr std::array<int, 4> kCountEdits{items::IDC_COUNT_1, items::IDC_COUNT_2, items::IDC_COUNT_3,
                                         items::IDC_COUNT_4};
constexpr std::array<int, 4> kItemLists{items::IDC_ITEM_1, items::IDC_ITEM_2, items::IDC_ITEM_3, items::IDC_ITEM_4};
// Highest tool box quantity accepted on store; every count is checked before anything is written.
constexpr std::uint8_t kMaxCount = 99;
// Accepted rucksack size is 1 to 8; any other value, like a quantity over 99, shows kOutOfRange
// and refuses the store.
constexpr std::uint8_t kMinRucksack = 1;
constexpr std::uint8_t kMaxRucksack = 8;
constexpr char kOutOfRange[] = "数量超出规定范围";

// The item list: rows 0 to 170 are the first table (kind 0x00), row 171 the
// empty slot, rows 172 to 266 the second table (kind 0x21, 0x11 read alike).
constexpr std::uint8_t kEmptySlotCode = 0xAB;
// Row indices in the rucksack item list that split it into its two tables; see rowOfRucksackItem
// for the mapping.
constexpr int kEmptySlotRow = 171;
constexpr int kSecondTableRow = 172;
constexpr std::uint8_t kFirstTableKind = 0x00;
constexpr std::uint8_t kSecondTableKind = 0x21;
constexpr std::uint8_t kSecondTableOldKind = 0x11;
// Row value meaning "no row", for a first-table code past the table; storeRucksackSlot leaves such
// a slot untouched.
constexpr int kNoRow = -1;

// Maps a slot's code and kind to a list row. Code 0xAB gives row 171 whatever the kind; kind 0x21
// or 0x11 with code 5 gives row 177; any other kind with code 5 gives row 5; any other kind with a
// code above 0xAB gives kNoRow.
int rowOfRucksackItem(std::uint8_t code, std::uint8_t kind) {
    if (code == kEmptySlotCode) return kEmptySlotRow;
    if (kind == kSecondTableKind || kind == kSecondTableOldKind) return kSecondTableRow + code;
    // A first-table code beyond the table has no row; keep it as it is.
    return code < kEmptySlotCode ? code : kNoRow;
}
}  // namespace

CItemsPage::CItemsPage(CSaveImage& image) : CDialog(kItemsPage), m_image(image) {}

void CItemsPage::DoDataExchange(dlg::CDataExchange& dx) {
    // Each count box pairs with the same index of m_toolboxCount and of the record's toolboxCount.
    for (std::size_t k = 0; k < kCountEdits.size(); ++k) dlg::DDX_Text(dx, kCountEdits[k], m_toolboxCount[k]);
    dlg::DDX_Text(dx, items::IDC_RUCKSACK_SIZE, m_rucksackSize);
}

void CItemsPage::LoadFromValues() {
    const SaveValues& v = m_image.Values();
    for (std::size_t k = 0; k < kToolLists.size(); ++k) {
        // A tool's byte is used as its row as it is, which is why the tool table must stay in byte
        // order.
        SetCurSel(kToolLists[k], v.toolboxItem[k]);
        m_toolboxCount[k] = v.toolboxCount[k];
    }
    for (std::size_t k = 0; k < kItemLists.size(); ++k) loadRucksackSlot(k);
    m_rucksackSize = v.rucksackSize;
    UpdateData(dlg::Exchange::ToControls);
}

void CItemsPage::loadRucksackSlot(std::size_t slot) {
    const SaveValues& v = m_image.Values();
    // kNoRow is passed to SetCurSel as it is; on store, a list whose current row is kNoRow leaves
    // its slot's code and kind unchanged.
    SetCurSel(kItemLists[slot], rowOfRucksackItem(v.rucksackItem[slot], v.rucksackKind[slot]));
}

bool CItemsPage::StoreToValues() {
    if (!UpdateData(dlg::Exchange::FromControls)) return false;
    // Counts are unsigned bytes, so only the upper bound needs a check; a count of 0 is accepted.
    const bool countOutOfRange =
        std::any_of(m_toolboxCount.begin(), m_toolboxCount.end(), [](std::uint8_t n) { return n > kMaxCount; });
    if (countOutOfRange || m_rucksackSize < kMinRucksack || m_rucksackSize > kMaxRucksack) {
        MessageBox(kOutOfRange);
        return false;
    }
    SaveValues& v = m_image.Values();
    // The four counts are copied as a whole array, after every one of them has passed the range
    // check.
    v.toolboxCount = m_toolboxCount;
    for (std::size_t k = 0; k < kToolLists.size(); ++k) StoreSelectedRow(kToolLists[k], v.toolboxItem[k]);
    for (std::size_t k = 0; k < kItemLists.size(); ++k) storeRucksackSlot(k);
    v.rucksackSize = m_rucksackSize;
    return true;
}

// Undoes rowOfRucksackItem: row 177 writes code 5 with kind 0x21, and row 5 writes code 5 with
// kind 0x00. Any second-table row writes kind 0x21, so a slot loaded with kind 0x11 is rewritten
// as 0x21.
void CItemsPage::storeRucksackSlot(std::size_t slot) {
    SaveValues& v = m_image.Values();
    const int row = GetCurSel(kItemLists[slot]);
    if (row == kNoRow) return;  // a code without a row keeps its code and kind
    if (row == kEmptySlotRow) {
        v.rucksackItem[slot] = kEmptySlotCode;  // the empty slot keeps its kind
    } else if (row < kEmptySlotRow) {
        v.rucksackItem[slot] = static_cast<std::uint8_t>(row);
        v.rucksackKind[slot] = kFirstTableKind;
    } else {
        v.rucksackItem[slot] = static_cast<std::uint8_t>(row - kSecondTableRow);
        v.rucksackKind[slot] = kSecondTableKind;
    }
}

// ---- relations page --------------------------------------------------------

namespace {
namespace relations = relations_ids;
using choicelists::byteFromLevel;
using choicelists::levelFromByte;
using choicelists::levelFromWord;
using choicelists::wordFromLevel;

// Lists whose record fields are 16-bit words; the pointers to members let one loop load and store
// all three through levelFromWord and wordFromLevel.
constexpr std::array<std::pair<int, std::uint16_t SaveValues::*>, 3> kWordLevels{{
    {relations::IDC_DOG_AFFECTION, &SaveValues::dogAffection},
    {relations::IDC_HORSE_AFFECTION, &SaveValues::horseAffection},
    {relations::IDC_HORSE_ABILITY, &SaveValues::horseAbility},
}};
// Lists whose record fields are single bytes, converted through levelFromByte and byteFromLevel.
constexpr std::array<std::pair<int, std::uint8_t SaveValues::*>, 7> kByteLevels{{
    {relations::IDC_DOG_ABILITY, &SaveValues::dogAbility},
    {relations::IDC_BABY_AFFECTION, &SaveValues::babyAffection},
    {relations::IDC_BABY_ABILITY, &SaveValues::babyAbility},
    {relations::IDC_CHICKEN_AFFECTION, &SaveValues::chickenAffection},
    {relations::IDC_BARN_ANIMAL_AFFECTION, &SaveValues::barnAnimalAffection},
    {relations::IDC_SPRITE_AFFECTION, &SaveValues::spriteAffection},
    {relations::IDC_SPRITE_ABILITY, &SaveValues::spriteAbility},
}};
// Rows of the married list: row 0 is married and writes kYes, and row 1 writes kNo.
constexpr int kMarried = 0;
constexpr int kUnmarried = 1;
// Number of candidates; candidate k uses the lists at 1021 + k for affection and 1027 + k for
// married.
constexpr std::size_t kCandidates = 6;

int candidateAffectionList(std::size_t k) { return relations::IDC_CANDIDATE_AFFECTION_1 + static_cast<int>(k); }
int candidateMarriedList(std::size_t k) { return relations::IDC_CANDIDATE_MARRIED_1 + static_cast<int>(k); }
}  // namespace

CRelationsPage::CRelationsPage(CSaveImage& image) : CDialog(kRelationsPage), m_image(image) {}

// There are no edit boxes here, so the page has no DoDataExchange and no UpdateData call; every
// value goes straight into a list row.
void CRelationsPage::LoadFromValues() {
    const SaveValues& v = m_image.Values();
    for (const auto& [id, field] : kWordLevels) SetCurSel(id, levelFromWord(v.*field));
    for (const auto& [id, field] : kByteLevels) SetCurSel(id, levelFromByte(v.*field));
    for (std::size_t k = 0; k < kCandidates; ++k) {
        SetCurSel(candidateAffectionList(k), levelFromByte(v.bacheloretteAffection[k]));
        SetCurSel(candidateMarriedList(k), v.bacheloretteMarried[k] == kYes ? kMarried : kUnmarried);
    }
}

// Every list has a row after a load, so every value is written as its level.
bool CRelationsPage::StoreToValues() {
    SaveValues& v = m_image.Values();
    for (const auto& [id, field] : kWordLevels) {
        // A list with no current row (GetCurSel below 0) leaves its field unchanged instead of
        // writing the level of an invalid row.
        if (GetCurSel(id) >= 0) v.*field = wordFromLevel(GetCurSel(id));
    }
    for (const auto& [id, field] : kByteLevels) {
        if (GetCurSel(id) >= 0) v.*field = byteFromLevel(GetCurSel(id));
    }
    for (std::size_t k = 0; k < kCandidates; ++k) {
        const int level = GetCurSel(candidateAffectionList(k));
        if (level >= 0) v.bacheloretteAffection[k] = byteFromLevel(level);
        const int married = GetCurSel(candidateMarriedList(k));
        // A married list with no row keeps the stored byte, which may be neither kYes nor kNo.
        if (married >= 0) v.bacheloretteMarried[k] = married == kMarried ? kYes : kNo;
    }
    return true;
}

// ---- instructions page -----------------------------------------------------

CInstructionsPage::CInstructionsPage() : CDialog(kInstructionsPage) {}

}  // namespace boyeditor
