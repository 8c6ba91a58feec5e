// Which control shows and stores which value of a save. Every control of the
// two editors gets a value of its own in the fixture, unlike its neighbours',
// put into the file at the offsets the save formats document
// (tests/support/documented_layouts.h); each control must show its own, and
// after every control is changed to another value of its own, each value
// must land in its own bytes. A control bound to another control's value, or
// two values swapped, shows on load or on save.

#include <gtest/gtest.h>

#include <string>

#include "boyeditor/resource.h"
#include "boyeditor/save_editor_dlg.h"
#include "dialog/headless/headless_backend.h"
#include "documented_layouts.h"
#include "fileio/testing/test_file_systems.h"
#include "girleditor/girl_editor_dlg.h"
#include "headless_editors.h"
#include "save_bytes.h"

namespace control_binding_test {

using dlg::ControlKind;
using dlg::headless::HeadlessBackend;
using dlg::headless::HeadlessWindow;
using fileio::testing::MemoryFileSystem;
namespace mainw = boyeditor::main_ids;
namespace assets = boyeditor::assets_ids;
namespace items = boyeditor::items_ids;
namespace relations = boyeditor::relations_ids;
namespace boy = documented::boy;
namespace girl = documented::girl;

// What a control shows: an edit's text, a list's selected row, a check box's state.
std::string shown(const HeadlessWindow& window, int id) {
    const auto& c = window.control(id);
    switch (c.source->kind) {
        case ControlKind::DropDownList: return "row " + std::to_string(c.selectedRow);
        case ControlKind::CheckBox: return c.checked ? "checked" : "unchecked";
        default: return c.text;
    }
}

// Does to a control what `input` says: "row N" picks row N, "click" clicks,
// anything else is typed; an empty input does nothing.
void act(HeadlessWindow& window, int id, const std::string& input) {
    // An empty input leaves the control as it was loaded, so a Stored row with "" checks what the
    // save writes for an untouched value. For example, IDC_FURNITURE_4 is loaded from 0x01 and
    // shows unchecked, and its row expects 0x00 after saving.
    if (input.empty()) return;
    // The rest of the input after "row " is parsed as the row number, so "row 266" picks row 266.
    // Text that is not a number there makes std::stoi throw.
    if (input.starts_with("row ")) {
        // The pick, click and type calls each return whether they acted. A false result is
        // reported with the control id and the input, and the remaining actions still run.
        EXPECT_TRUE(window.pick(id, std::stoi(input.substr(4)))) << id << ' ' << input;
    } else if (input == "click") {
        EXPECT_TRUE(window.click(id)) << id;
    } else {
        EXPECT_TRUE(window.type(id, input)) << id << ' ' << input;
    }
}

// The girl tables fill their Page column with this value. The girl test reads every control
// through `window` and never uses the column.
constexpr Page kWindow = kAssets;  // the girl editor's one window

template <class Record>
struct Loaded {
    documented::Field<Record> field;
    // This is the index within a repeated field, such as furniture[0..3], and 0 for a field with
    // one value.
    std::size_t element;
    // The raw number written into the field's bytes, which can differ from what the control shows.
    // For example, pedometer 0x0ABCDE (703710) shows as 1407420.
    std::uint32_t value;
    Page page;
    int id;
    const char* shows;
};

template <class Record>
struct Stored {
    Page page;
    int id;
    // The same language as act(): "row N", "click", typed text, or "" for no change.
    const char* input;
    documented::Field<Record> field;
    std::size_t element;
    std::uint32_t value;
};

using BoyLoaded = Loaded<SaveValues>;
using BoyStored = Stored<SaveValues>;

TEST_F(BoyEditor, EveryPropertyAndItemControlShowsAndStoresItsOwnValue) {
    // Several readings show here. Pedometer is displayed at twice its stored number, which is why
    // typing "600" below expects 300. Stamina 0x64 shows row 0, and furniture shows checked only
    // for 0xFF, so 0x01 shows unchecked. Each rucksack list is driven by two bytes, item and kind,
    // so both rows of a pair expect the same row.
    const BoyLoaded loaded[] = {
        {boy::money, 0, 0x12345678, kAssets, assets::IDC_MONEY, "305419896"},
        {boy::pedometer, 0, 0x0ABCDE, kAssets, assets::IDC_PEDOMETER, "1407420"},
        {boy::year, 0, 7, kAssets, assets::IDC_YEAR, "7"},
        {boy::houseSize, 0, 2, kAssets, assets::IDC_HOUSE_SIZE, "row 2"},
        {boy::villas, 0, 3, kAssets, assets::IDC_VILLAS, "row 3"},
        {boy::staminaMax, 0, 0x64, kAssets, assets::IDC_STAMINA_MAX, "row 0"},
        {boy::seasonDay, 0, 0x4D, kAssets, assets::IDC_SEASON_DAY, "row 77"},
        {boy::furniture, 0, 0xFF, kAssets, assets::IDC_FURNITURE_1, "checked"},
        {boy::furniture, 1, 0x00, kAssets, assets::IDC_FURNITURE_2, "unchecked"},
        {boy::furniture, 2, 0xFF, kAssets, assets::IDC_FURNITURE_3, "checked"},
        {boy::furniture, 3, 0x01, kAssets, assets::IDC_FURNITURE_4, "unchecked"},
        {boy::toolboxItem, 0, 0x03, kItems, items::IDC_TOOL_1, "row 3"},
        {boy::toolboxItem, 1, 0x1A, kItems, items::IDC_TOOL_2, "row 26"},
        {boy::toolboxItem, 2, 0x2F, kItems, items::IDC_TOOL_3, "row 47"},
        {boy::toolboxItem, 3, 0x51, kItems, items::IDC_TOOL_4, "row 81"},
        {boy::toolboxCount, 0, 11, kItems, items::IDC_COUNT_1, "11"},
        {boy::toolboxCount, 1, 22, kItems, items::IDC_COUNT_2, "22"},
        {boy::toolboxCount, 2, 33, kItems, items::IDC_COUNT_3, "33"},
        {boy::toolboxCount, 3, 44, kItems, items::IDC_COUNT_4, "44"},
        {boy::rucksackItem, 0, 0x05, kItems, items::IDC_ITEM_1, "row 5"},
        {boy::rucksackKind, 0, 0x00, kItems, items::IDC_ITEM_1, "row 5"},
        {boy::rucksackItem, 1, 0x02, kItems, items::IDC_ITEM_2, "row 174"},
        {boy::rucksackKind, 1, 0x21, kItems, items::IDC_ITEM_2, "row 174"},
        {boy::rucksackItem, 2, 0xAB, kItems, items::IDC_ITEM_3, "row 171"},
        {boy::rucksackKind, 2, 0x07, kItems, items::IDC_ITEM_3, "row 171"},
        {boy::rucksackItem, 3, 0x01, kItems, items::IDC_ITEM_4, "row 173"},
        {boy::rucksackKind, 3, 0x11, kItems, items::IDC_ITEM_4, "row 173"},
        {boy::rucksackSize, 0, 6, kItems, items::IDC_RUCKSACK_SIZE, "6"},
    };
    // Random bytes fill the rest of the file. A control that reads the wrong offset therefore sees
    // something other than the value put for it.
    Bytes save = randomSave<BoySaveFormat>(21);
    // Every table row names its own field and element, so no put overwrites another before the
    // file is opened.
    for (const auto& l : loaded) documented::put<documented::Boy>(save, l.field, l.element, l.value);
    openQuietly(save);
    for (const auto& l : loaded) {
        // A failure names the field and element, since several rows share a control id (the
        // rucksack pairs).
        EXPECT_EQ(shown(page(l.page), l.id), l.shows) << l.field.name << '[' << l.element << ']';
    }

    // Each expected value differs from the loaded one wherever an input is given. Stamina row 1 is
    // saved as 0xFF. Each click toggles a check box, so furniture 1 goes from 0xFF to 0x00 and
    // furniture 2 from 0x00 to 0xFF. The rucksack rows show that row 10 is stored as item 0x0A
    // with kind 0x00, while rows 200 and 266 both store kind 0x21 with items 66 apart.
    const BoyStored stored[] = {
        {kAssets, assets::IDC_MONEY, "4000000123", boy::money, 0, 4000000123u},
        {kAssets, assets::IDC_PEDOMETER, "600", boy::pedometer, 0, 300},
        {kAssets, assets::IDC_YEAR, "9", boy::year, 0, 9},
        {kAssets, assets::IDC_HOUSE_SIZE, "row 0", boy::houseSize, 0, 0},
        {kAssets, assets::IDC_VILLAS, "row 6", boy::villas, 0, 6},
        {kAssets, assets::IDC_STAMINA_MAX, "row 1", boy::staminaMax, 0, 0xFF},
        {kAssets, assets::IDC_SEASON_DAY, "row 34", boy::seasonDay, 0, 0x22},
        {kAssets, assets::IDC_FURNITURE_1, "click", boy::furniture, 0, 0x00},
        {kAssets, assets::IDC_FURNITURE_2, "click", boy::furniture, 1, 0xFF},
        {kAssets, assets::IDC_FURNITURE_3, "", boy::furniture, 2, 0xFF},
        {kAssets, assets::IDC_FURNITURE_4, "", boy::furniture, 3, 0x00},
        {kItems, items::IDC_TOOL_1, "row 64", boy::toolboxItem, 0, 0x40},
        {kItems, items::IDC_TOOL_2, "row 7", boy::toolboxItem, 1, 0x07},
        {kItems, items::IDC_TOOL_3, "row 34", boy::toolboxItem, 2, 0x22},
        {kItems, items::IDC_TOOL_4, "row 16", boy::toolboxItem, 3, 0x10},
        {kItems, items::IDC_COUNT_1, "1", boy::toolboxCount, 0, 1},
        {kItems, items::IDC_COUNT_2, "2", boy::toolboxCount, 1, 2},
        {kItems, items::IDC_COUNT_3, "3", boy::toolboxCount, 2, 3},
        {kItems, items::IDC_COUNT_4, "99", boy::toolboxCount, 3, 99},
        {kItems, items::IDC_ITEM_1, "row 266", boy::rucksackItem, 0, 0x5E},
        {kItems, items::IDC_ITEM_1, "", boy::rucksackKind, 0, 0x21},
        {kItems, items::IDC_ITEM_2, "row 10", boy::rucksackItem, 1, 0x0A},
        {kItems, items::IDC_ITEM_2, "", boy::rucksackKind, 1, 0x00},
        {kItems, items::IDC_ITEM_3, "row 200", boy::rucksackItem, 2, 0x1C},
        {kItems, items::IDC_ITEM_3, "", boy::rucksackKind, 2, 0x21},
        {kItems, items::IDC_ITEM_4, "row 171", boy::rucksackItem, 3, 0xAB},
        {kItems, items::IDC_ITEM_4, "", boy::rucksackKind, 3, 0x11},
        {kItems, items::IDC_RUCKSACK_SIZE, "3", boy::rucksackSize, 0, 3},
    };
    // All edits are made before a single save. A control that writes another control's bytes would
    // then overwrite a value checked below.
    for (const auto& s : stored) act(page(s.page), s.id, s.input);
    expectSaved();
    for (const auto& s : stored) {
        // The values are read back from the saved file itself, not from the in-memory `save`.
        EXPECT_EQ(documented::valueIn<documented::Boy>(fs.file(kSave), s.field, s.element), s.value)
            << s.field.name << '[' << s.element << ']';
    }
}

// Sixteen level lists of four rows and six married lists of two: no single
// fixture can give each its own value, so three rounds do, in which every
// two lists differ in at least one.
TEST_F(BoyEditor, EveryRelationListShowsAndStoresItsOwnLevel) {
    // One level list. `word` marks a field whose level is kept in two bytes, which selects the
    // word tables below instead of the byte ones.
    struct LevelList {
        int id;
        documented::Field<SaveValues> field;
        std::size_t element;
        bool word;
    };
    // Ids 1021 to 1026 are the six bachelorette level lists, and 1027 to 1032 are the married
    // lists, which the loops below reach as 1027 + k.
    const LevelList levels[] = {
        {relations::IDC_DOG_AFFECTION, boy::dogAffection, 0, true},
        {relations::IDC_DOG_ABILITY, boy::dogAbility, 0, false},
        {relations::IDC_HORSE_AFFECTION, boy::horseAffection, 0, true},
        {relations::IDC_HORSE_ABILITY, boy::horseAbility, 0, true},
        {relations::IDC_BABY_AFFECTION, boy::babyAffection, 0, false},
        {relations::IDC_BABY_ABILITY, boy::babyAbility, 0, false},
        {relations::IDC_CHICKEN_AFFECTION, boy::chickenAffection, 0, false},
        {relations::IDC_BARN_ANIMAL_AFFECTION, boy::barnAnimalAffection, 0, false},
        {relations::IDC_SPRITE_AFFECTION, boy::spriteAffection, 0, false},
        {relations::IDC_SPRITE_ABILITY, boy::spriteAbility, 0, false},
        {1021, boy::bacheloretteAffection, 0, false},
        {1022, boy::bacheloretteAffection, 1, false},
        {1023, boy::bacheloretteAffection, 2, false},
        {1024, boy::bacheloretteAffection, 3, false},
        {1025, boy::bacheloretteAffection, 4, false},
        {1026, boy::bacheloretteAffection, 5, false},
    };
    // A value inside each level, and the value each level is saved as.
    // Indexed one array at a time: GCC 12 with AddressSanitizer at -O0
    // misreads a local constexpr array chosen by ?: before the subscript.
    static constexpr std::uint32_t kByteIn[] = {0x10, 0x60, 0xB0, 0xFF};
    // Values are listed by level. For example, a word field holding 0xB000 must show row 2, and
    // picking row 2 must save it as 50000. A byte field holding 0xB0 shows row 2, and picking row
    // 2 saves 210.
    static constexpr std::uint32_t kWordIn[] = {0x1000, 0x6000, 0xB000, 0xFFFF};
    static constexpr std::uint32_t kByteSaved[] = {40, 130, 210, 255};
    static constexpr std::uint32_t kWordSaved[] = {10000, 30000, 50000, 65535};
    // Chooses the table by `word` and the entry by level, which must be 0 to 3.
    const auto inLevel = [](bool word, int level) { return word ? kWordIn[level] : kByteIn[level]; };
    const auto savedAs = [](bool word, int level) { return word ? kWordSaved[level] : kByteSaved[level]; };

    // The three rounds give list i the levels i%4, (i>>2)%4 and (i+1)%4. Since i equals 4*(i>>2) +
    // i%4, two different lists always differ in round 0 or round 1. For example, list 6 gets
    // levels 2, 1 and 3.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto levelOf = [&](std::size_t i) { return static_cast<int>((i >> (2 * (round % 2))) + round / 2) % 4; };
        // Married list k is married when bit `round` of k is set. The three bits tell apart all
        // six k from 0 to 5. For example, k=5 is married in rounds 0 and 2 and not in round 1.
        const auto marriedOf = [&](std::size_t k) { return ((k >> round) & 1) != 0; };
        Bytes save = randomSave<BoySaveFormat>(22 + round);
        // Each toolbox count is set to 1, within the range that the quantity test shows a save
        // accepts, so the random bytes cannot stop the save below. The rucksack size is also set,
        // to 4.
        for (std::size_t k = 0; k < 4; ++k) documented::put<documented::Boy>(save, boy::toolboxCount, k, 1);
        documented::put<documented::Boy>(save, boy::rucksackSize, 0, 4);
        for (std::size_t i = 0; i < std::size(levels); ++i) {
            const auto& l = levels[i];
            documented::put<documented::Boy>(save, l.field, l.element, inLevel(l.word, levelOf(i)));
        }
        for (std::size_t k = 0; k < 6; ++k) {
            // An unmarried list gets 0x5A rather than 0x00, which shows that a byte other than
            // 0xFF still loads as row 1.
            documented::put<documented::Boy>(save, boy::bacheloretteMarried, k, marriedOf(k) ? 0xFF : 0x5A);
        }
        openQuietly(save);
        HeadlessWindow& r = page(kRelations);
        for (std::size_t i = 0; i < std::size(levels); ++i) {
            EXPECT_EQ(r.selectedRow(levels[i].id), levelOf(i))
                << levels[i].field.name << '[' << levels[i].element << ']';
        }
        for (std::size_t k = 0; k < 6; ++k) {
            // Row 0 means married (0xFF) and row 1 means not married.
            EXPECT_EQ(r.selectedRow(1027 + static_cast<int>(k)), marriedOf(k) ? 0 : 1) << "married " << k;
        }

        // Each list one level up, each married list turned over.
        for (std::size_t i = 0; i < std::size(levels); ++i) r.pick(levels[i].id, (levelOf(i) + 1) % 4);
        // Turning each married list over saves married lists as 0x00 and unmarried ones as 0xFF,
        // the reverse of what was loaded.
        for (std::size_t k = 0; k < 6; ++k) r.pick(1027 + static_cast<int>(k), marriedOf(k) ? 1 : 0);
        expectSaved();
        for (std::size_t i = 0; i < std::size(levels); ++i) {
            const auto& l = levels[i];
            EXPECT_EQ(documented::valueIn<documented::Boy>(fs.file(kSave), l.field, l.element),
                      savedAs(l.word, (levelOf(i) + 1) % 4))
                << l.field.name << '[' << l.element << ']';
        }
        for (std::size_t k = 0; k < 6; ++k) {
            EXPECT_EQ(documented::valueIn<documented::Boy>(fs.file(kSave), boy::bacheloretteMarried, k),
                      marriedOf(k) ? 0x00u : 0xFFu)
                << "married " << k;
        }
    }
}

// Each quantity box is checked on its own: 99 passes, 100 stops the save.
TEST_F(BoyEditor, EveryQuantitySlotIsRangeChecked) {
    // The four quantity boxes, in slot order, so `slot` indexes both this array and the failure
    // message.
    const int counts[] = {items::IDC_COUNT_1, items::IDC_COUNT_2, items::IDC_COUNT_3, items::IDC_COUNT_4};
    Bytes save = randomSave<BoySaveFormat>(30);
    documented::put<documented::Boy>(save, boy::rucksackSize, 0, 4);
    for (std::size_t slot = 0; slot < 4; ++slot) {
        openQuietly(save);
        HeadlessWindow& i = page(kItems);
        // Only the slot under test gets 100, and the others sit at the highest accepted value, 99.
        // The refusal can therefore come only from that slot.
        for (std::size_t k = 0; k < 4; ++k) i.type(counts[k], k == slot ? "100" : "99");
        // The click itself must succeed. The refusal shows only as the message and the unchanged
        // file.
        ASSERT_TRUE(main->click(mainw::IDC_SAVE));
        const auto messages = backend.takeMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "数量超出规定范围") << "slot " << slot + 1;
        // A refused save must leave the file byte for byte as it was opened.
        EXPECT_EQ(fs.file(kSave), save) << "slot " << slot + 1;
        // Setting the slot back to 99 must make the same session save. This shows that the check
        // reads the current box values and not a state left by the refused click.
        i.type(counts[slot], "99");
        expectSaved();
    }
}

// A failed open before any file was read leaves saving impossible; after a
// good open, a failed one leaves it possible, for the file read before.
TEST_F(BoyEditor, TheSaveButtonFollowsOnlyOpensThatRead) {
    // Unlike missing.sav, this file exists, so the two opens below fail in different ways.
    fs.file("/saves/short.sav") = Bytes(13602, 0);
    // Before any good open, each failed open gives exactly one message, leaves Save disabled, and
    // makes clicking Save return false.
    for (const char* path : {"/saves/missing.sav", "/saves/short.sav"}) {
        backend.answerFileDialog(path);
        main->click(mainw::IDC_OPEN);
        EXPECT_EQ(backend.takeMessages().size(), 1u) << path;
        EXPECT_FALSE(main->isEnabled(mainw::IDC_SAVE)) << path;
        EXPECT_FALSE(main->click(mainw::IDC_SAVE)) << path;
    }
    Bytes save = randomSave<BoySaveFormat>(31);
    for (std::size_t k = 0; k < 4; ++k) documented::put<documented::Boy>(save, boy::toolboxCount, k, 1);
    documented::put<documented::Boy>(save, boy::rucksackSize, 0, 4);
    openQuietly(save);
    // After the good open, a failed open must give one message and leave Save enabled.
    backend.answerFileDialog("/saves/short.sav");
    main->click(mainw::IDC_OPEN);
    EXPECT_EQ(backend.takeMessages().size(), 1u);
    EXPECT_TRUE(main->isEnabled(mainw::IDC_SAVE));
    expectSaved();
    // The save after the failed open must not touch the file that failed. The check confirms its
    // zero bytes are still there.
    EXPECT_EQ(fs.file("/saves/short.sav"), Bytes(13602, 0));
}

// Two rounds, so that the stamina and furniture lists are each seen both
// raising a byte and leaving a full one alone.
TEST_F(GirlEditor, EveryControlShowsAndStoresItsOwnValue) {
    using namespace girleditor;
    // One load and store pass. The second round reverses which stamina and furniture cases are
    // exercised.
    struct Round {
        std::vector<Loaded<GirlSaveValues>> loaded;
        std::vector<Stored<GirlSaveValues>> stored;
    };
    // In round 0, three furniture bytes are 0xFF and one is 0x00, so the single list shows row 0.
    // Picking row 1 must write 0xFF into furniture[2]. Stamina 0xFF shows row 1, and picking row 0
    // must still save 0xFF. In round 1, all furniture bytes are 0xFF and show row 1, and stamina
    // 0x64 shows row 0, so the same picks test the other direction. Money 0x0EADBEEF is shown in
    // decimal.
    const Round rounds[] = {
        {{
             {girl::money, 0, 0x0EADBEEF, kWindow, IDC_MONEY, "246267631"},
             {girl::rucksackSize, 0, 5, kWindow, IDC_RUCKSACK_SIZE, "5"},
             {girl::toolboxCount, 0, 42, kWindow, IDC_TOOLBOX_COUNT, "42"},
             {girl::staminaMax, 0, 0xFF, kWindow, IDC_STAMINA_MAX, "row 1"},
             {girl::villas, 0, 6, kWindow, IDC_VILLAS, "row 6"},
             {girl::houseSize, 0, 2, kWindow, IDC_HOUSE_SIZE, "row 2"},
             {girl::furniture, 0, 0xFF, kWindow, IDC_FURNITURE, "row 0"},
             {girl::furniture, 1, 0xFF, kWindow, IDC_FURNITURE, "row 0"},
             {girl::furniture, 2, 0x00, kWindow, IDC_FURNITURE, "row 0"},
             {girl::furniture, 3, 0xFF, kWindow, IDC_FURNITURE, "row 0"},
             {girl::toolboxItem, 0, 0x33, kWindow, IDC_TOOLBOX_ITEM, "row 51"},
             {girl::dogAffection, 0, 0x1000, kWindow, IDC_DOG_AFFECTION, "row 0"},
             {girl::dogAbility, 0, 0x60, kWindow, IDC_DOG_ABILITY, "row 1"},
             {girl::spriteAffection, 0, 0xB0, kWindow, IDC_SPRITE_AFFECTION, "row 2"},
             {girl::spriteAbility, 0, 0xFF, kWindow, IDC_SPRITE_ABILITY, "row 3"},
         },
         {
             {kWindow, IDC_MONEY, "4000000000", girl::money, 0, 4000000000u},
             {kWindow, IDC_RUCKSACK_SIZE, "2", girl::rucksackSize, 0, 2},
             {kWindow, IDC_TOOLBOX_COUNT, "99", girl::toolboxCount, 0, 99},
             {kWindow, IDC_STAMINA_MAX, "row 0", girl::staminaMax, 0, 0xFF},
             {kWindow, IDC_VILLAS, "row 1", girl::villas, 0, 1},
             {kWindow, IDC_HOUSE_SIZE, "row 0", girl::houseSize, 0, 0},
             {kWindow, IDC_FURNITURE, "row 1", girl::furniture, 2, 0xFF},
             {kWindow, IDC_TOOLBOX_ITEM, "row 81", girl::toolboxItem, 0, 0x51},
             {kWindow, IDC_DOG_AFFECTION, "row 2", girl::dogAffection, 0, 50000},
             {kWindow, IDC_DOG_ABILITY, "row 3", girl::dogAbility, 0, 255},
             {kWindow, IDC_SPRITE_AFFECTION, "row 0", girl::spriteAffection, 0, 40},
             {kWindow, IDC_SPRITE_ABILITY, "row 1", girl::spriteAbility, 0, 130},
         }},
        {{
             {girl::money, 0, 7, kWindow, IDC_MONEY, "7"},
             {girl::rucksackSize, 0, 3, kWindow, IDC_RUCKSACK_SIZE, "3"},
             {girl::toolboxCount, 0, 0, kWindow, IDC_TOOLBOX_COUNT, "0"},
             {girl::staminaMax, 0, 0x64, kWindow, IDC_STAMINA_MAX, "row 0"},
             {girl::villas, 0, 0, kWindow, IDC_VILLAS, "row 0"},
             {girl::houseSize, 0, 1, kWindow, IDC_HOUSE_SIZE, "row 1"},
             {girl::furniture, 0, 0xFF, kWindow, IDC_FURNITURE, "row 1"},
             {girl::furniture, 1, 0xFF, kWindow, IDC_FURNITURE, "row 1"},
             {girl::furniture, 2, 0xFF, kWindow, IDC_FURNITURE, "row 1"},
             {girl::furniture, 3, 0xFF, kWindow, IDC_FURNITURE, "row 1"},
             {girl::toolboxItem, 0, 0x00, kWindow, IDC_TOOLBOX_ITEM, "row 0"},
             {girl::dogAffection, 0, 0xFFFF, kWindow, IDC_DOG_AFFECTION, "row 3"},
             {girl::dogAbility, 0, 0xB0, kWindow, IDC_DOG_ABILITY, "row 2"},
             {girl::spriteAffection, 0, 0x60, kWindow, IDC_SPRITE_AFFECTION, "row 1"},
             {girl::spriteAbility, 0, 0x10, kWindow, IDC_SPRITE_ABILITY, "row 0"},
         },
         {
             {kWindow, IDC_MONEY, "0", girl::money, 0, 0},
             {kWindow, IDC_RUCKSACK_SIZE, "8", girl::rucksackSize, 0, 8},
             {kWindow, IDC_TOOLBOX_COUNT, "1", girl::toolboxCount, 0, 1},
             {kWindow, IDC_STAMINA_MAX, "row 1", girl::staminaMax, 0, 0xFF},
             {kWindow, IDC_VILLAS, "row 7", girl::villas, 0, 7},
             {kWindow, IDC_HOUSE_SIZE, "row 2", girl::houseSize, 0, 2},
             {kWindow, IDC_FURNITURE, "row 0", girl::furniture, 1, 0xFF},
             {kWindow, IDC_TOOLBOX_ITEM, "row 16", girl::toolboxItem, 0, 0x10},
             {kWindow, IDC_DOG_AFFECTION, "row 0", girl::dogAffection, 0, 10000},
             {kWindow, IDC_DOG_ABILITY, "row 1", girl::dogAbility, 0, 130},
             {kWindow, IDC_SPRITE_AFFECTION, "row 3", girl::spriteAffection, 0, 255},
             {kWindow, IDC_SPRITE_ABILITY, "row 2", girl::spriteAbility, 0, 210},
         }},
    };
    for (std::size_t r = 0; r < std::size(rounds); ++r) {
        SCOPED_TRACE("round " + std::to_string(r));
        // Each round uses its own seed, so the random bytes around the fields differ between
        // rounds.
        Bytes save = randomSave<GirlSaveFormat>(40 + static_cast<unsigned>(r));
        for (const auto& l : rounds[r].loaded) documented::put<documented::Girl>(save, l.field, l.element, l.value);
        openQuietly(save);
        for (const auto& l : rounds[r].loaded) {
            // Every control is read from the editor's one window. The Page column of the rows is
            // not used.
            EXPECT_EQ(shown(*window, l.id), l.shows) << l.field.name << '[' << l.element << ']';
        }
        for (const auto& s : rounds[r].stored) act(*window, s.id, s.input);
        // The girl editor's write is checked here instead of through expectSaved. The write must
        // produce exactly one message, the success text, before the bytes are compared.
        ASSERT_TRUE(window->click(IDC_WRITE));
        const auto messages = backend.takeMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "存档修改成功!");
        for (const auto& s : rounds[r].stored) {
            EXPECT_EQ(documented::valueIn<documented::Girl>(fs.file(kSave), s.field, s.element), s.value)
                << s.field.name << '[' << s.element << ']';
        }
    }
}

TEST_F(GirlEditor, TheWriteButtonFollowsOnlyOpensThatRead) {
    using namespace girleditor;
    // This file exists but is 13662 bytes of zeros, so the two opens fail in different ways.
    fs.file("/saves/short.sav") = Bytes(13662, 0);
    for (const char* path : {"/saves/missing.sav", "/saves/short.sav"}) {
        backend.answerFileDialog(path);
        window->click(IDC_OPEN);
        EXPECT_EQ(backend.takeMessages().size(), 1u) << path;
        EXPECT_FALSE(window->isEnabled(IDC_WRITE)) << path;
        EXPECT_FALSE(window->click(IDC_WRITE)) << path;
    }
    Bytes save = randomSave<GirlSaveFormat>(50);
    // Money is set to 4 so that the text check at the end shows which file the controls still hold
    // after the failed open.
    documented::put<documented::Girl>(save, girl::rucksackSize, 0, 4);
    documented::put<documented::Girl>(save, girl::toolboxCount, 0, 4);
    documented::put<documented::Girl>(save, girl::money, 0, 4);
    openQuietly(save);
    backend.answerFileDialog("/saves/short.sav");
    window->click(IDC_OPEN);
    EXPECT_EQ(backend.takeMessages().size(), 1u);
    EXPECT_TRUE(window->isEnabled(IDC_WRITE));
    // The controls keep showing the file from the good open. No write is made in this test.
    EXPECT_EQ(window->text(IDC_MONEY), "4");
}

}  // namespace control_binding_test
