// TavoSaveEditor driven as a player would: through its windows, on save files
// made here, reading back every control, message and file byte.

#include <gtest/gtest.h>

#include <stdexcept>

#include "boy_tab_cycle.h"
#include "boyeditor/resource.h"
#include "boyeditor/save_editor_dlg.h"
#include "boysave/save_values.h"
#include "dialog/headless/headless_backend.h"
#include "fileio/testing/test_file_systems.h"
#include "headless_editors.h"
#include "plain_saves.h"
#include "save_bytes.h"
#include "save_shapes.h"

namespace boy_editor_test {

using dlg::Icon;
using dlg::headless::HeadlessBackend;
using dlg::headless::HeadlessWindow;
using dlg::headless::ShownMessage;
using dlg::headless::TabKey;
using fileio::testing::MemoryFileSystem;
namespace mainw = boyeditor::main_ids;
namespace assets = boyeditor::assets_ids;
namespace items = boyeditor::items_ids;
namespace relations = boyeditor::relations_ids;
using F = BoySaveFormat;

// A second save path, under a non-ASCII directory, for tests that open another file and then check
// which of the two a save touches.
constexpr const char* kOther = "/home/player/存档/other.sav";

// Before any file is opened, the save button is disabled and a click on it is refused. Every list
// is already filled, with fixed row counts such as 120 season days and 267 rows per rucksack slot.
TEST_F(BoyEditor, StartsWithSavingImpossibleAndEveryListFilled) {
    EXPECT_FALSE(main->isEnabled(mainw::IDC_SAVE));
    EXPECT_FALSE(main->click(mainw::IDC_SAVE));
    EXPECT_EQ(main->icon(), boyeditor::IDR_MAINFRAME);
    EXPECT_EQ(main->focusedControl(), mainw::IDC_TAB);
    EXPECT_FALSE(main->text(mainw::IDC_INFO).empty());
    // The four tab titles, in the order the page constants kAssets, kItems, kRelations and
    // kInstructions index them.
    EXPECT_EQ(main->control(mainw::IDC_TAB).tabs, (std::vector<std::string>{"财产", "物品", "人际", "说明"}));
    // The first tab selected and its page shown, as on every platform.
    EXPECT_EQ(main->focusedTab(mainw::IDC_TAB), kAssets);
    EXPECT_TRUE(pageWindow(kAssets).isVisible());
    for (Page p : {kItems, kRelations, kInstructions}) EXPECT_FALSE(pageWindow(p).isVisible());

    HeadlessWindow& a = pageWindow(kAssets);
    // With nothing loaded, the number boxes read "0" and the villas list has no selection (-1).
    for (int edit : {assets::IDC_MONEY, assets::IDC_PEDOMETER, assets::IDC_YEAR}) EXPECT_EQ(a.text(edit), "0");
    EXPECT_EQ(a.rowCount(assets::IDC_SEASON_DAY), 120);
    EXPECT_EQ(a.selectedRow(assets::IDC_VILLAS), -1);
    HeadlessWindow& i = pageWindow(kItems);
    for (int list : {items::IDC_ITEM_1, items::IDC_ITEM_4}) EXPECT_EQ(i.rowCount(list), 267);
    // The first and last rows differ in separator: a full-width space after "00" against two ASCII
    // spaces after "51". Both are pinned exactly.
    EXPECT_EQ(i.rows(items::IDC_TOOL_1).front(), "00\u3000镰刀");
    EXPECT_EQ(i.rows(items::IDC_TOOL_1).back(), "51  无物品");
    EXPECT_EQ(i.rowCount(items::IDC_TOOL_3), 82);
    // The list is addressed by its raw id, 1032, and has two rows.
    EXPECT_EQ(pageWindow(kRelations).rowCount(1032), 2);
}

// Cancelling before any open leaves saving impossible. The one file dialog shown carries the label
// and pattern pinned here.
TEST_F(BoyEditor, CancellingTheFileDialogChangesNothing) {
    backend.cancelFileDialog();
    main->click(mainw::IDC_OPEN);
    EXPECT_FALSE(main->isEnabled(mainw::IDC_SAVE));
    ASSERT_EQ(backend.fileDialogs().size(), 1u);
    EXPECT_EQ(backend.fileDialogs()[0].label, "VBA存档文件 (*.sav)");
    EXPECT_EQ(backend.fileDialogs()[0].pattern, " *.sav");

    // With a file already open, a cancelled second dialog keeps it as the loaded image, and the
    // backend reports no unexpected dialog.
    open(kSave, plainBoySave());
    backend.cancelFileDialog();
    main->click(mainw::IDC_OPEN);
    EXPECT_TRUE(main->isEnabled(mainw::IDC_SAVE));
    EXPECT_EQ(dialog.Image().Path(), kSave);
    EXPECT_EQ(backend.unexpectedFileDialogs(), 0);
}

// Only money and the second rucksack slot are poked. Every other value shown comes from the plain
// save's own bytes.
TEST_F(BoyEditor, ShowsEveryValueOfTheSave) {
    Bytes save = plainBoySave();
    poke<F>(save, "money", 0, 123456);
    poke<F>(save, "rucksackItem", 1, 0x05);
    poke<F>(save, "rucksackKind", 1, 0x11);
    open(kSave, save);
    EXPECT_TRUE(main->isEnabled(mainw::IDC_SAVE));

    HeadlessWindow& a = pageWindow(kAssets);
    EXPECT_EQ(a.text(assets::IDC_MONEY), "123456");
    // The pedometer box shows twice the stored value. The plain save holds 1234, the value the
    // pedometer-range test sees kept, so 2468 appears here.
    EXPECT_EQ(a.text(assets::IDC_PEDOMETER), "2468");
    EXPECT_EQ(a.text(assets::IDC_YEAR), "3");
    EXPECT_EQ(a.selectedText(assets::IDC_HOUSE_SIZE), "中");
    EXPECT_EQ(a.selectedText(assets::IDC_VILLAS), "6  山＋海");
    // The stamina list shows its first row for any stored byte other than 0xFF, as the stamina
    // test checks with 0x64.
    EXPECT_EQ(a.selectedText(assets::IDC_STAMINA_MAX), "保留原值");
    EXPECT_EQ(a.selectedText(assets::IDC_SEASON_DAY), "冬30:77");
    EXPECT_TRUE(a.isChecked(assets::IDC_FURNITURE_1));
    EXPECT_FALSE(a.isChecked(assets::IDC_FURNITURE_2));

    HeadlessWindow& i = pageWindow(kItems);
    // Tool and rucksack lists are checked by row index here, for example row 0x10 of the first
    // tool list.
    EXPECT_EQ(i.selectedRow(items::IDC_TOOL_1), 0x10);
    EXPECT_EQ(i.text(items::IDC_COUNT_4), "8");
    EXPECT_EQ(i.selectedRow(items::IDC_ITEM_1), 0x20);
    // Item 0x05 with kind 0x11, poked above, selects its own row. As the rucksack rules test
    // shows, this is row 177, not the row 5 that kind 0x00 gives.
    EXPECT_EQ(i.selectedText(items::IDC_ITEM_2), "0501\u3000羊毛Ｓ型羊毛");
    EXPECT_EQ(i.text(items::IDC_RUCKSACK_SIZE), "4");

    HeadlessWindow& r = pageWindow(kRelations);
    EXPECT_EQ(r.selectedText(relations::IDC_DOG_AFFECTION), "中");
    // The relations lists 1021, 1029 and 1030 are addressed by raw id.
    EXPECT_EQ(r.selectedText(1021), "高");
    EXPECT_EQ(r.selectedText(1029), "已婚");
    EXPECT_EQ(r.selectedText(1030), "未婚");
}

TEST_F(BoyEditor, ChangesOnEveryPageReachTheFileAndNothingElseDoes) {
    const Bytes original = plainBoySave();
    open(kSave, original);

    HeadlessWindow& a = page(kAssets);
    // 4000000000 is below 4294967295, so it fits the 32-bit money field and is stored unchanged.
    a.type(assets::IDC_MONEY, "4000000000");
    // The box shows twice the stored pedometer, so typing 7 stores 7/2 rounded down, which is 3.
    a.type(assets::IDC_PEDOMETER, "7");
    // Checking the second furniture box stores 0xFF in furniture element 1. Picking villas row 7
    // stores 7, and stamina row 1 stores 0xFF.
    a.click(assets::IDC_FURNITURE_2);
    a.pick(assets::IDC_VILLAS, 7);
    a.pick(assets::IDC_STAMINA_MAX, 1);
    HeadlessWindow& i = page(kItems);
    // Row 81 of a tool list is code 0x51, the last row seen at startup.
    i.pick(items::IDC_TOOL_2, 81);
    i.type(items::IDC_COUNT_2, "99");
    // Row 266, the last of the 267, is item 0x5E with kind 0x21, matching the rucksack case {0x5E,
    // 0x21, 266}.
    i.pick(items::IDC_ITEM_3, 266);
    i.type(items::IDC_RUCKSACK_SIZE, "8");
    HeadlessWindow& r = page(kRelations);
    r.pick(relations::IDC_HORSE_ABILITY, 3);
    // Row 0 of list 1032 is saved as 0xFF in bacheloretteMarried element 5, as peeked below.
    r.pick(1032, 0);
    expectSaved();

    const Bytes& after = fs.file(kSave);
    expectConsistentSave<F>(original, after);
    EXPECT_EQ(peek<F>(after, "money"), 4000000000u);
    EXPECT_EQ(peek<F>(after, "pedometer"), 3u);
    EXPECT_EQ(peek<F>(after, "furniture", 1), 0xFFu);
    EXPECT_EQ(peek<F>(after, "villas"), 7u);
    EXPECT_EQ(peek<F>(after, "staminaMax"), 0xFFu);
    EXPECT_EQ(peek<F>(after, "toolboxItem", 1), 0x51u);
    EXPECT_EQ(peek<F>(after, "toolboxCount", 1), 99u);
    EXPECT_EQ(peek<F>(after, "rucksackItem", 2), 0x5Eu);
    EXPECT_EQ(peek<F>(after, "rucksackKind", 2), 0x21u);
    EXPECT_EQ(peek<F>(after, "rucksackSize"), 8u);
    EXPECT_EQ(peek<F>(after, "horseAbility"), 0xFFFFu);
    EXPECT_EQ(peek<F>(after, "bacheloretteMarried", 5), 0xFFu);

    // Saving again without a change writes the same bytes.
    expectSaved();
    // A second save with no edit writes identical bytes, so turning the shown values back into
    // bytes gives the same result each time.
    EXPECT_EQ(fs.file(kSave), after);
    // Where the write is handed over as a download (a browser), it says so.
    fs.setDelivery(fileio::Delivery::Download);
    const auto downloaded = save();
    ASSERT_EQ(downloaded.size(), 1u);
    EXPECT_EQ(downloaded[0].text, "修改后的存档已下载，请用它替换原来的存档");
    // Or to the share sheet (a phone's browser).
    fs.setDelivery(fileio::Delivery::Shared);
    const auto shared = save();
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].text, "修改后的存档已分享出去，请用它替换原来的存档");
    // Delivery goes back to InPlace so that the reopen below reads the in-memory file.
    fs.setDelivery(fileio::Delivery::InPlace);
    // Reopened, the shown pedometer is twice what was stored.
    openExisting(kSave);
    EXPECT_EQ(pageWindow(kAssets).text(assets::IDC_PEDOMETER), "6");
}

// Each case pastes one unreadable text and tries to save. It expects one warning, the bad edit
// focused with its whole text selected, and the file unchanged. The earlier text is pasted back
// before the next case, so only one box is bad at a time.
TEST_F(BoyEditor, EditsThatCannotBeReadStopTheSaveWithTheExchangeMessage) {
    struct Case {
        Page page;
        int edit;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {kAssets, assets::IDC_MONEY, "", "“请填入一个正整数。”"},
        {kAssets, assets::IDC_MONEY, "-5", "“请填入一个正整数。”"},
        {kAssets, assets::IDC_PEDOMETER, "12a", "“请填入一个正整数。”"},
        {kAssets, assets::IDC_YEAR, "256", "“请填入一个在0和255之间的整数。”"},
        {kItems, items::IDC_COUNT_3, "300", "“请填入一个在0和255之间的整数。”"},
        {kItems, items::IDC_RUCKSACK_SIZE, "", "“请填入一个在0和255之间的整数。”"},
    };
    const Bytes original = plainBoySave();
    open(kSave, original);
    for (const Case& c : cases) {
        HeadlessWindow& w = page(c.page);
        const std::string before = w.text(c.edit);
        // Paste rather than type: typing into a number box keeps digits only ("7a7-7" becomes 777
        // below), so pasting is how a non-digit text reaches the box.
        w.paste(c.edit, c.text);
        const auto shown = save();
        ASSERT_EQ(shown.size(), 1u) << c.text;
        EXPECT_EQ(shown[0].text, c.message);
        EXPECT_EQ(shown[0].icon, Icon::Warning);
        EXPECT_EQ(shown[0].caption, "TavoSaveEditor");
        EXPECT_EQ(w.focusedControl(), c.edit);
        EXPECT_EQ(w.control(c.edit).selectionStart, 0);
        // For the empty text the selection is 0 to 0.
        EXPECT_EQ(w.control(c.edit).selectionEnd, static_cast<int>(std::string(c.text).size()));
        EXPECT_EQ(fs.file(kSave), original);
        w.paste(c.edit, before);
    }
    // Once every bad text is put back, the save goes through.
    expectSaved();
}

// A bad count on the items page, while the instructions page is shown, brings the items tab and
// page to the front with the bad edit focused.
TEST_F(BoyEditor, APageThatRefusesItsValuesIsBroughtToTheFront) {
    open(kSave, plainBoySave());
    page(kItems).paste(items::IDC_COUNT_2, "");
    page(kInstructions);
    save();
    EXPECT_TRUE(pageWindow(kItems).isVisible());
    EXPECT_FALSE(pageWindow(kInstructions).isVisible());
    EXPECT_EQ(main->focusedTab(mainw::IDC_TAB), kItems);
    EXPECT_EQ(pageWindow(kItems).focusedControl(), items::IDC_COUNT_2);
}

// Money and year are both invalid here, but only money's message appears: the boxes are read in
// turn and reading stops at the first refusal.
TEST_F(BoyEditor, ReadingStopsAtTheFirstBadEditAndTakesBlanksAroundNumbers) {
    open(kSave, plainBoySave());
    HeadlessWindow& a = page(kAssets);
    a.paste(assets::IDC_MONEY, "");
    a.paste(assets::IDC_YEAR, "999");
    const auto shown = save();
    ASSERT_EQ(shown.size(), 1u);  // the year box was not read
    EXPECT_EQ(shown[0].text, "“请填入一个正整数。”");

    // Blanks around the number are accepted. 99999999999 exceeds 32 bits and is stored as
    // 0xFFFFFFFF. 255 is the highest year taken, since 256 was refused above.
    a.paste(assets::IDC_MONEY, " \t99999999999 ");
    a.paste(assets::IDC_YEAR, "255");
    expectSaved();
    EXPECT_EQ(peek<F>(fs.file(kSave), "money"), 0xFFFFFFFFu);
    EXPECT_EQ(peek<F>(fs.file(kSave), "year"), 255u);
}

TEST_F(BoyEditor, OutOfRangeItemsStopTheSaveButThePropertyPageIsAlreadyStored) {
    struct Case {
        const char* counts[4];
        const char* size;
        bool accepted;
    };
    // The accepted and refused rows bound each count at 99 (100 and 150 are refused) and the
    // rucksack size at 1 through 8 (0 and 9 are refused).
    const Case cases[] = {
        {{"0", "99", "0", "0"}, "1", true}, {{"0", "0", "0", "0"}, "8", true},  {{"100", "0", "0", "0"}, "4", false},
        {{"0", "0", "0", "0"}, "0", false}, {{"0", "0", "0", "0"}, "9", false}, {{"150", "0", "0", "0"}, "0", false},
    };
    constexpr int countEdits[] = {items::IDC_COUNT_1, items::IDC_COUNT_2, items::IDC_COUNT_3, items::IDC_COUNT_4};
    for (const Case& c : cases) {
        const Bytes original = plainBoySave();
        open(kSave, original);
        page(kAssets).type(assets::IDC_MONEY, "7a7-7");  // a number box takes the digits only, as the native one
        HeadlessWindow& i = page(kItems);
        for (int k = 0; k < 4; ++k) i.type(countEdits[k], c.counts[k]);
        i.type(items::IDC_RUCKSACK_SIZE, c.size);
        const auto shown = save();
        ASSERT_EQ(shown.size(), 1u);
        if (c.accepted) {
            EXPECT_EQ(shown[0].text, "保存成功");
            continue;
        }
        EXPECT_EQ(shown[0].text, "数量超出规定范围");
        EXPECT_EQ(shown[0].icon, Icon::None);
        EXPECT_EQ(fs.file(kSave), original);
        // Money is 777 in the image although nothing was written: the property page is stored
        // before the items page is checked.
        EXPECT_EQ(dialog.Image().Values().money, 777u);
        EXPECT_EQ(dialog.Image().Values().rucksackSize, 4u);  // nothing of the items page was stored
    }
    // With the items put right, the next save writes the money stored earlier.
    page(kAssets).type(assets::IDC_MONEY, "12");
    // The file was never written, so the next save that passes writes the money stored now, 12.
    HeadlessWindow& i = page(kItems);
    i.type(items::IDC_COUNT_1, "1");
    i.type(items::IDC_RUCKSACK_SIZE, "2");
    expectSaved();
    EXPECT_EQ(peek<F>(fs.file(kSave), "money"), 12u);
}

// A pedometer typed in 1..30000000 is stored halved, rounded down, and a year in 1..255 is stored
// as typed. 0, or a pedometer above 30000000, keeps the loaded value with no message.
TEST_F(BoyEditor, PedometerAndYearOutOfRangeKeepTheStoredValueSilently) {
    struct Case {
        const char* pedometer;
        const char* year;
        std::uint32_t storedPedometer;
        std::uint32_t storedYear;
    };
    // "1" stores 0 and "30000000" stores 15000000, but "30000001" and "0" keep the loaded 1234.
    // Year "0" keeps the loaded 3.
    const Case cases[] = {
        {"7", "255", 3, 255},       {"1", "1", 0, 1},    {"30000000", "2", 15000000, 2},
        {"30000001", "0", 1234, 3}, {"0", "0", 1234, 3},
    };
    for (const Case& c : cases) {
        open(kSave, plainBoySave());
        HeadlessWindow& a = page(kAssets);
        a.type(assets::IDC_PEDOMETER, c.pedometer);
        a.type(assets::IDC_YEAR, c.year);
        expectSaved();
        EXPECT_EQ(peek<F>(fs.file(kSave), "pedometer"), c.storedPedometer) << c.pedometer;
        EXPECT_EQ(peek<F>(fs.file(kSave), "year"), c.storedYear) << c.year;
        EXPECT_EQ(a.text(assets::IDC_PEDOMETER), c.pedometer);  // the typed text stays until the next load
    }
}

TEST_F(BoyEditor, StaminaAndFurnitureChoicesNeverLowerAFullByte) {
    struct Case {
        std::uint8_t stamina;
        int pickStamina;  // -1: leave as shown
        std::uint8_t storedStamina;
    };
    // A stamina of 0x64 left as shown stays 0x64, and picking row 1 stores 0xFF. Once the byte is
    // 0xFF, picking row 0 still stores 0xFF.
    for (const Case& c : {Case{0x64, -1, 0x64}, Case{0x64, 1, 0xFF}, Case{0xFF, 0, 0xFF}}) {
        Bytes save = plainBoySave();
        poke<F>(save, "staminaMax", 0, c.stamina);
        // A furniture byte of 0x01 is not 0xFF, so its box shows unchecked and the save writes
        // 0x00.
        poke<F>(save, "furniture", 2, 0x01);
        open(kSave, save);
        HeadlessWindow& a = page(kAssets);
        EXPECT_EQ(a.selectedRow(assets::IDC_STAMINA_MAX), c.stamina == 0xFF ? 1 : 0);
        EXPECT_FALSE(a.isChecked(assets::IDC_FURNITURE_3));
        if (c.pickStamina >= 0) a.pick(assets::IDC_STAMINA_MAX, c.pickStamina);
        expectSaved();
        EXPECT_EQ(peek<F>(fs.file(kSave), "staminaMax"), c.storedStamina);
        EXPECT_EQ(peek<F>(fs.file(kSave), "furniture", 2), 0x00u);
    }
    // Opening a save with every box checked, then one with none, clears them all.
    Bytes full = plainBoySave();
    // Opening kOther after a file with every box checked must uncheck them all, so a load clears
    // boxes as well as setting them.
    for (std::size_t k = 0; k < 4; ++k) poke<F>(full, "furniture", k, 0xFF);
    open(kSave, full);
    Bytes bare = plainBoySave(2);
    poke<F>(bare, "furniture", 0, 0x00);
    open(kOther, bare);
    for (int box :
         {assets::IDC_FURNITURE_1, assets::IDC_FURNITURE_2, assets::IDC_FURNITURE_3, assets::IDC_FURNITURE_4}) {
        EXPECT_FALSE(pageWindow(kAssets).isChecked(box));
    }
}

TEST_F(BoyEditor, RelationsAreShownAsLevelsAndSavedAsTheLevelsValue) {
    struct Case {
        const char* field;
        std::size_t element;
        std::uint32_t loaded;
        int list;
        const char* shown;
        std::uint32_t saved;
    };
    // Level borders fall at a third of the field's range: 85 is 255/3, the lowest byte shown as 中,
    // and 21845 is 65535/3. Only the maximum shows 满. Saving writes the level's fixed value (for
    // example 12345 becomes 10000), and marriage shows 已婚 only for 0xFF.
    const Case cases[] = {
        {"dogAffection", 0, 12345, relations::IDC_DOG_AFFECTION, "低", 10000},
        {"dogAffection", 0, 21845, relations::IDC_DOG_AFFECTION, "中", 30000},
        {"dogAffection", 0, 65534, relations::IDC_DOG_AFFECTION, "高", 50000},
        {"dogAffection", 0, 65535, relations::IDC_DOG_AFFECTION, "满", 65535},
        {"bacheloretteAffection", 0, 84, 1021, "低", 40},
        {"bacheloretteAffection", 0, 85, 1021, "中", 130},
        {"bacheloretteAffection", 0, 254, 1021, "高", 210},
        {"bacheloretteAffection", 0, 255, 1021, "满", 255},
        {"bacheloretteMarried", 3, 0x01, 1030, "未婚", 0x00},
        {"bacheloretteMarried", 3, 0xFF, 1030, "已婚", 0xFF},
        {"barnAnimalAffection", 0, 84, relations::IDC_BARN_ANIMAL_AFFECTION, "低", 40},
    };
    for (const Case& c : cases) {
        Bytes save = plainBoySave();
        poke<F>(save, c.field, c.element, c.loaded);
        open(kSave, save);
        EXPECT_EQ(pageWindow(kRelations).selectedText(c.list), c.shown) << c.field << " " << c.loaded;
        expectSaved();
        EXPECT_EQ(peek<F>(fs.file(kSave), c.field, c.element), c.saved) << c.field << " " << c.loaded;
    }
}

TEST_F(BoyEditor, AGroupShowsTheLevelOfItsMeanAndIsSavedWhole) {
    Bytes save = plainBoySave();
    const std::uint8_t chickens[8] = {0, 0, 0, 0, 255, 255, 255, 255};
    // Four chickens at 0 and four at 255 average 127.5, which lies between 85 and 254, so the list
    // shows 中. The save then writes 130, the 中 value, into all eight bytes.
    for (std::size_t k = 0; k < 8; ++k) save[offsetOf<F>("chickenAffection", 0, k)] = chickens[k];
    // Sixteen barn bytes summing to 1,360: a mean of 85.
    for (std::size_t k = 0; k < 16; ++k) save[offsetOf<F>("barnAnimalAffection", 0, k)] = k < 15 ? 90 : 10;
    open(kSave, save);
    HeadlessWindow& r = pageWindow(kRelations);
    EXPECT_EQ(r.selectedText(relations::IDC_CHICKEN_AFFECTION), "中");
    EXPECT_EQ(r.selectedText(relations::IDC_BARN_ANIMAL_AFFECTION), "中");
    expectSaved();
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(fs.file(kSave)[offsetOf<F>("chickenAffection", 0, k)], 130);
    expectConsistentSave<F>(save, fs.file(kSave));
}

TEST_F(BoyEditor, RucksackSlotsFollowTheKindRulesAndCodesWithoutARowAreKept) {
    struct Case {
        std::uint8_t code;
        std::uint8_t kind;
        int row;  // -1: no row
        std::uint8_t savedCode;
        std::uint8_t savedKind;
    };
    // Kinds 0x00 and 0x03 select the code's own row (0x05 gives row 5) and are saved as kind 0x00.
    // 0x05 with kind 0x11 selects row 177 and is saved as kind 0x21. 0xAB keeps whichever kind it
    // had, and codes with no row (0xB0, 0xFF, 0x60) keep both bytes.
    const Case cases[] = {
        {0xAB, 0x21, 171, 0xAB, 0x21}, {0xAB, 0x07, 171, 0xAB, 0x07}, {0x05, 0x11, 177, 0x05, 0x21},
        {0x05, 0x00, 5, 0x05, 0x00},   {0x05, 0x03, 5, 0x05, 0x00},   {0xB0, 0x00, -1, 0xB0, 0x00},
        {0xFF, 0x42, -1, 0xFF, 0x42},  {0x5E, 0x21, 266, 0x5E, 0x21}, {0x60, 0x21, -1, 0x60, 0x21},
    };
    for (const Case& c : cases) {
        Bytes save = plainBoySave();
        poke<F>(save, "rucksackItem", 0, c.code);
        poke<F>(save, "rucksackKind", 0, c.kind);
        open(kSave, save);
        EXPECT_EQ(pageWindow(kItems).selectedRow(items::IDC_ITEM_1), c.row) << int(c.code) << "/" << int(c.kind);
        expectSaved();
        EXPECT_EQ(peek<F>(fs.file(kSave), "rucksackItem"), c.savedCode);
        EXPECT_EQ(peek<F>(fs.file(kSave), "rucksackKind"), c.savedKind);
    }
}

TEST_F(BoyEditor, ListsWithoutARowKeepTheLoadedByte) {
    // Each poked value has no row in its list: season day 120 is one past the 120 rows, and tool
    // code 0x52 is one past 0x51. No row is selected, and the save leaves every byte of the file
    // as loaded.
    Bytes save = plainBoySave();
    poke<F>(save, "houseSize", 0, 3);
    poke<F>(save, "villas", 0, 8);
    poke<F>(save, "seasonDay", 0, 120);
    poke<F>(save, "toolboxItem", 2, 0x52);
    open(kSave, save);
    EXPECT_EQ(pageWindow(kAssets).selectedRow(assets::IDC_HOUSE_SIZE), -1);
    EXPECT_EQ(pageWindow(kItems).selectedRow(items::IDC_TOOL_3), -1);
    expectSaved();
    EXPECT_EQ(fs.file(kSave), save);
}

TEST_F(BoyEditor, PagesSwitchOnAMousePressAndSitBelowTheFirstTab) {
    const dlg::Rect client = main->tabClientRect(mainw::IDC_TAB);
    const dlg::Rect tab0 = main->tabItemRect(mainw::IDC_TAB, 0);
    // Each page sits one pixel below tab 0, starting at its left edge, with width client.right -
    // tab0.left - 2 and height client.bottom - tab0.bottom - 3.
    const dlg::Rect expected{tab0.left, tab0.bottom + 1, tab0.left + client.right - tab0.left - 2,
                             tab0.bottom + 1 + client.bottom - tab0.bottom - 3};
    for (Page p : {kAssets, kItems, kRelations, kInstructions}) EXPECT_EQ(pageWindow(p).placement(), expected);

    main->pressTab(mainw::IDC_TAB, kRelations);
    EXPECT_EQ(dialog.Tabs().CurrentPage(), kRelations);
    EXPECT_TRUE(pageWindow(kRelations).isVisible());
    EXPECT_FALSE(pageWindow(kAssets).isVisible());
    // Pressing the tab already shown keeps its page shown.
    main->pressTab(mainw::IDC_TAB, kRelations);
    EXPECT_TRUE(pageWindow(kRelations).isVisible());
    // The arrow keys move the page along with the tab.
    main->arrowToTab(mainw::IDC_TAB, kInstructions);
    EXPECT_TRUE(pageWindow(kInstructions).isVisible());
    EXPECT_FALSE(pageWindow(kRelations).isVisible());
    // There is no tab after the last one.
    EXPECT_FALSE(main->arrowToTab(mainw::IDC_TAB, kInstructions + 1));
    EXPECT_FALSE(main->pressTab(mainw::IDC_TAB, kInstructions + 1));
    EXPECT_TRUE(pageWindow(kInstructions).isVisible());
    main->pressTab(mainw::IDC_TAB, kRelations);
    // A hidden page takes no input.
    EXPECT_FALSE(pageWindow(kAssets).type(assets::IDC_MONEY, "1"));
}

// On a display of another scale the tab control has another size: every
// page follows it by the same rule, and the page shown stays the one shown.
TEST_F(BoyEditor, PagesFollowTheTabControlToANewSize) {
    main->pressTab(mainw::IDC_TAB, kItems);
    const dlg::Rect before = main->control(mainw::IDC_TAB).pixels;
    // Doubling every coordinate doubles the width, which the client width check below confirms.
    main->resize(mainw::IDC_TAB, {before.left * 2, before.top * 2, before.right * 2, before.bottom * 2});
    const dlg::Rect client = main->tabClientRect(mainw::IDC_TAB);
    const dlg::Rect tab0 = main->tabItemRect(mainw::IDC_TAB, 0);
    // This is the same rule as before, simplified: tab0.left + client.right - tab0.left - 2 is
    // client.right - 2, and tab0.bottom + 1 + client.bottom - tab0.bottom - 3 is client.bottom -
    // 2.
    const dlg::Rect expected{tab0.left, tab0.bottom + 1, client.right - 2, client.bottom - 2};
    EXPECT_EQ(client.width(), 2 * before.width());
    for (Page p : {kAssets, kItems, kRelations, kInstructions}) {
        EXPECT_EQ(pageWindow(p).placement(), expected) << p;
        EXPECT_EQ(pageWindow(p).isVisible(), p == kItems) << p;
    }
    EXPECT_EQ(dialog.Tabs().CurrentPage(), kItems);
}

TEST(PageTabCtrl, TakesNoMoreThanSixteenPages) {
    boyeditor::CPageTabCtrl tabs;
    boyeditor::CInstructionsPage page;
    // The same page object is added every time. kCapacity additions succeed, one more is refused,
    // and the count stays at 16.
    for (int i = 0; i < boyeditor::CPageTabCtrl::kCapacity; ++i) EXPECT_TRUE(tabs.AddPage("p", page, 137));
    EXPECT_FALSE(tabs.AddPage("p", page, 137));
    EXPECT_EQ(tabs.PageCount(), 16);
}

TEST_F(BoyEditor, AFailedOpenKeepsTheEarlierFileShownAndTheTargetOfTheNextSave) {
    const Bytes first = plainBoySave();
    open(kSave, first);
    page(kAssets).type(assets::IDC_MONEY, "31337");

    Bytes shortSave(100, 0);
    // A 100-byte file fails to open. Its stop message names the path, its size and 13603.
    open(kOther, shortSave);
    auto shown = backend.takeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, Icon::Stop);
    EXPECT_NE(shown[0].text.find(kOther), std::string::npos);
    EXPECT_NE(shown[0].text.find("100"), std::string::npos);
    EXPECT_NE(shown[0].text.find("13603"), std::string::npos);

    backend.answerFileDialog("/nowhere/missing.sav");
    main->click(mainw::IDC_OPEN);
    shown = backend.takeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, Icon::Stop);

    // After both failed opens, the money typed for the first file is still shown, and the next
    // save writes it to kSave while kOther is left byte for byte.
    EXPECT_EQ(pageWindow(kAssets).text(assets::IDC_MONEY), "31337");
    expectSaved();
    EXPECT_EQ(peek<F>(fs.file(kSave), "money"), 31337u);
    EXPECT_EQ(fs.file(kOther), shortSave);
}

TEST_F(BoyEditor, EveryShapeOfSaveOpensAndSavesWithItsPaddingAndFooterUntouched) {
    unsigned seed = 20;
    for (const SaveShape& shape : kSaveShapes) {
        SCOPED_TRACE(shape.name);
        ++seed;
        // Each shape gets its own seed, so the padding and footer bytes differ from shape to
        // shape.
        const Bytes original = inShape(plainBoySave(seed), shape, seed);
        open(kSave, original);
        page(kAssets).type(assets::IDC_MONEY, "31337");
        expectSaved();
        expectConsistentSave<F>(original, fs.file(kSave));
        EXPECT_EQ(peek<F>(fs.file(kSave), "money"), 31337u);
    }
}

TEST_F(BoyEditor, AFileLongerThanAnySaveIsRefusedAndTheEarlierFileStays) {
    open(kSave, plainBoySave());
    page(kAssets).type(assets::IDC_MONEY, "31337");
    for (const SaveShape& shape : kTooLargeShapes) {
        SCOPED_TRACE(shape.name);
        const Bytes wrong = inShape(plainBoySave(2), shape, 3);
        // Each too-large file gets one stop message with the exact text tooLargeMessage builds
        // from its path and size. That file is left untouched, and the earlier file stays loaded.
        open(kOther, wrong);
        const auto shown = backend.takeMessages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].icon, Icon::Stop);
        EXPECT_EQ(shown[0].text, tooLargeMessage(kOther, wrong.size()));
        EXPECT_EQ(fs.file(kOther), wrong);
        EXPECT_EQ(pageWindow(kAssets).text(assets::IDC_MONEY), "31337");
    }
    expectSaved();
    EXPECT_EQ(peek<F>(fs.file(kSave), "money"), 31337u);
}

TEST_F(BoyEditor, FileErrorsOnSaveAreShownAndARetryWrites) {
    const Bytes original = plainBoySave();
    open(kSave, original);
    page(kAssets).type(assets::IDC_MONEY, "5");

    // While the file is marked in use, the save fails with one stop message and the bytes stay as
    // opened. Once the mark is cleared, a retry writes money 5.
    fs.setInUse(kSave, true);
    auto shown = save();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, Icon::Stop);
    EXPECT_NE(shown[0].text.find("正被其他程序使用"), std::string::npos);
    EXPECT_EQ(fs.file(kSave), original);

    fs.setInUse(kSave, false);
    expectSaved();
    EXPECT_EQ(peek<F>(fs.file(kSave), "money"), 5u);
}

TEST_F(BoyEditor, ASaveChangedByAnotherProgramIsNotOverwritten) {
    open(kSave, plainBoySave());
    Bytes changed = fs.file(kSave);
    // One bit of money's byte is flipped behind the editor's back after the open. The save must
    // refuse with a stop message and keep the other program's bytes.
    changed[offsetOf<F>("money")] ^= 0x10;
    fs.file(kSave) = changed;
    const auto shown = save();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, Icon::Stop);
    EXPECT_NE(shown[0].text.find("已被其他程序"), std::string::npos);
    EXPECT_EQ(fs.file(kSave), changed);
}

// Enter presses a focused push button and does nothing anywhere else, so a
// value typed into a page is never thrown away; the exit button still ends
// the window, without saving.
TEST_F(BoyEditor, EnterPressesOnlyAFocusedButtonAndNeverEndsTheWindowOverAnEdit) {
    const Bytes original = plainBoySave();
    open(kSave, original);
    page(kAssets).type(assets::IDC_MONEY, "5");
    pageWindow(kAssets).pressEnter();
    page(kRelations).pick(relations::IDC_CANDIDATE_MARRIED_1, 0);
    pageWindow(kRelations).pressEnter();
    page(kAssets);  // the focus is on the tabs now
    main->pressEnter();
    // Back-tabbing from the tab control reaches the info control, two more reach save, and Tab
    // from save reaches IDOK. The main window's order is therefore save, IDOK, info, then the
    // tabs.
    main->pressTabKey(TabKey::Backward);
    ASSERT_EQ(main->focusedControl(), mainw::IDC_INFO);
    main->pressEnter();
    EXPECT_FALSE(main->hasEnded());
    EXPECT_EQ(pageWindow(kAssets).text(assets::IDC_MONEY), "5");
    EXPECT_TRUE(backend.messages().empty());
    EXPECT_EQ(fs.file(kSave), original);

    main->pressTabKey(TabKey::Backward);
    main->pressTabKey(TabKey::Backward);
    ASSERT_EQ(main->focusedControl(), mainw::IDC_SAVE);
    // Enter on the focused save button saves, with its one message.
    main->pressEnter();
    ASSERT_EQ(backend.takeMessages().size(), 1u);
    EXPECT_EQ(peek<F>(fs.file(kSave), "money"), 5u);

    main->pressTabKey();
    ASSERT_EQ(main->focusedControl(), dlg::IDOK);
    main->pressEnter();
    // Enter on IDOK ends only the main window, and since no message appears, nothing was saved.
    EXPECT_EQ(main->result(), dlg::IDOK);
    EXPECT_FALSE(pageWindow(kAssets).hasEnded());
    EXPECT_TRUE(backend.messages().empty());
}

// Tab and Shift+Tab go round the main window's controls and the shown page's
// in one cycle, the page's at the tab control's place; a hidden page's
// controls are never reached, nor a disabled button.
TEST_F(BoyEditor, TabGoesRoundTheMainWindowAndTheShownPageInOneCycle) {
    using boytabs::Owner;
    // Any focused window other than the main window, the assets page or the relations page throws
    // logic_error, because the cycles checked here visit only those.
    const auto focusedStop = [&] {
        const HeadlessWindow* owner = backend.focusedWindow();
        const Owner kind = owner == main                      ? Owner::Main
                           : owner == &pageWindow(kAssets)    ? Owner::AssetsPage
                           : owner == &pageWindow(kRelations) ? Owner::RelationsPage
                                                              : throw std::logic_error("focus on another page");
        return boytabs::Stop{kind, owner->focusedControl()};
    };
    // The walk records the starting stop and then one stop per key press, so passing the cycle
    // size plus one ends where it began.
    const auto walk = [&](TabKey key, std::size_t stops) {
        std::vector<boytabs::Stop> seen{focusedStop()};
        for (std::size_t i = 1; i < stops; ++i) {
            main->pressTabKey(key);
            seen.push_back(focusedStop());
        }
        return seen;
    };
    const auto around = [](std::vector<boytabs::Stop> cycle) {
        cycle.push_back(cycle.front());
        return cycle;
    };

    // The second argument is false before a file is loaded and true after, when the save button is
    // enabled and so becomes a stop.
    const auto start = boytabs::expectedCycle(Owner::AssetsPage, false);
    EXPECT_EQ(walk(TabKey::Forward, start.size() + 1), around(start));
    EXPECT_EQ(walk(TabKey::Backward, start.size() + 1), around(boytabs::reversedCycle(start)));

    open(kSave, plainBoySave());
    main->arrowToTab(mainw::IDC_TAB, kRelations);
    const auto loaded = boytabs::expectedCycle(Owner::RelationsPage, true);
    EXPECT_EQ(walk(TabKey::Forward, loaded.size() + 1), around(loaded));
    EXPECT_EQ(walk(TabKey::Backward, loaded.size() + 1), around(boytabs::reversedCycle(loaded)));

    // An edit reached with Tab has its whole text selected, ready to be typed over.
    main->arrowToTab(mainw::IDC_TAB, kAssets);
    // One Tab from the tab control with the assets page shown reaches the money edit, whose whole
    // text must be selected.
    main->pressTabKey();
    const dlg::headless::ControlState& money = pageWindow(kAssets).control(assets::IDC_MONEY);
    EXPECT_EQ(money.selectionStart, 0);
    EXPECT_EQ(money.selectionEnd, static_cast<int>(money.text.size()));
}

TEST(BoyEditorApp, RunsItsWindowModallyAndEndsWithIt) {
    HeadlessBackend backend;
    // The backend is local to this test, so it is unset before the test returns.
    dlg::setBackend(&backend);
    bool ran = false;
    backend.onModal = [&](HeadlessWindow& window) {
        ran = true;
        EXPECT_EQ(window.dialog().Template().caption, "TavoSaveEditor");
        // Escape ends the modal window, which lets InitInstance return.
        window.pressEscape();
    };
    boyeditor::CSaveEditorApp app;
    app.InitInstance();
    EXPECT_TRUE(ran);
    dlg::setBackend(nullptr);
}

}  // namespace boy_editor_test
