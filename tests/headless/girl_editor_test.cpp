// mmTavoSaveEditor driven as a player would, on save files made here.

#include <gtest/gtest.h>

#include "dialog/headless/headless_backend.h"
#include "fileio/testing/test_file_systems.h"
#include "girleditor/girl_editor_dlg.h"
#include "headless_editors.h"
#include "plain_saves.h"
#include "save_bytes.h"
#include "save_shapes.h"

namespace girl_editor_test {

using namespace girleditor;
using dlg::Icon;
using dlg::headless::HeadlessBackend;
using dlg::headless::HeadlessWindow;
using dlg::headless::ShownMessage;
using fileio::testing::MemoryFileSystem;
using F = GirlSaveFormat;

// A freshly opened editor has no save yet: writing is disabled, the number boxes read 0 and no
// list has a row selected. The item list's 82 rows are numbered by byte value, so row 81 is the
// byte 0x51 and is the last row.
TEST_F(GirlEditor, StartsWithWritingImpossibleZerosAndNoRows) {
    EXPECT_FALSE(window->isEnabled(IDC_WRITE));
    EXPECT_EQ(window->focusedControl(), dlg::IDOK);
    EXPECT_EQ(window->icon(), IDR_MAINFRAME);
    for (int box : {IDC_MONEY, IDC_RUCKSACK_SIZE, IDC_TOOLBOX_COUNT}) EXPECT_EQ(window->text(box), "0");
    for (int list : {IDC_STAMINA_MAX, IDC_VILLAS, IDC_HOUSE_SIZE, IDC_FURNITURE, IDC_TOOLBOX_ITEM, IDC_DOG_AFFECTION,
                     IDC_DOG_ABILITY, IDC_SPRITE_AFFECTION, IDC_SPRITE_ABILITY}) {
        EXPECT_EQ(window->selectedRow(list), -1);
        EXPECT_GT(window->rowCount(list), 0);
    }
    EXPECT_EQ(window->rows(IDC_TOOLBOX_ITEM).back(), "51  无物品");
    EXPECT_EQ(window->rowCount(IDC_TOOLBOX_ITEM), 82);
}

// Opens a plain save, checks what each control shows, changes every kind of control, then writes
// the save and reads the results back out of the in-memory file.
TEST_F(GirlEditor, OpensShowsChangesAndWritesTheSave) {
    const Bytes original = plainGirlSave();
    open(original);
    EXPECT_TRUE(window->isEnabled(IDC_WRITE));
    EXPECT_EQ(window->text(IDC_MONEY), "5000");
    EXPECT_EQ(window->selectedText(IDC_VILLAS), "山＋海");
    EXPECT_EQ(window->selectedText(IDC_HOUSE_SIZE), "大");
    EXPECT_EQ(window->selectedText(IDC_STAMINA_MAX), "正常");
    EXPECT_EQ(window->selectedText(IDC_FURNITURE), "正常");
    EXPECT_EQ(window->selectedRow(IDC_TOOLBOX_ITEM), 0x2A);
    EXPECT_EQ(window->selectedText(IDC_DOG_AFFECTION), "中");
    EXPECT_EQ(window->selectedText(IDC_SPRITE_ABILITY), "高");

    // 4000000000 is the largest money the range check accepts; 4000000001 is refused in the range
    // test below.
    window->type(IDC_MONEY, "4000000000");
    window->type(IDC_RUCKSACK_SIZE, "8");
    window->type(IDC_TOOLBOX_COUNT, "99");
    // Row 1 of the stamina list writes 0xFF; row 0 keeps the byte that was read, as the list test
    // below shows.
    window->pick(IDC_STAMINA_MAX, 1);
    window->pick(IDC_FURNITURE, 1);
    // Row 81 of the item list writes the byte 0x51, since rows are numbered by value.
    window->pick(IDC_TOOLBOX_ITEM, 81);
    window->pick(IDC_DOG_AFFECTION, 3);
    // Row 0 of the sprite affection list puts 40 into the field read back below.
    window->pick(IDC_SPRITE_AFFECTION, 0);
    expectOnly(write(), "存档修改成功!");

    const Bytes& after = fs.file(kSave);
    expectConsistentSave<F>(original, after);
    EXPECT_EQ(after[6884], 0x00);
    EXPECT_EQ(after[6887], 0xEE);
    EXPECT_EQ(peek<F>(after, "rucksackSize"), 8u);
    EXPECT_EQ(peek<F>(after, "toolboxCount"), 99u);
    EXPECT_EQ(peek<F>(after, "staminaMax"), 0xFFu);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(peek<F>(after, "furniture", k), 0xFFu);
    EXPECT_EQ(peek<F>(after, "toolboxItem"), 0x51u);
    EXPECT_EQ(after[7366], 0xFF);
    EXPECT_EQ(after[7367], 0xFF);
    EXPECT_EQ(peek<F>(after, "spriteAffection"), 40u);

    // Every write writes and says so again.
    expectOnly(write(), "存档修改成功!");
    // A second write with nothing changed leaves the file byte for byte as the first one did.
    EXPECT_EQ(fs.file(kSave), after);
}

// The bounds are money 0 to 4000000000, rucksack 2 to 8 and count 0 to 99. The checks run money
// first, then rucksack, then count, so a case with all three wrong gets only the money message.
TEST_F(GirlEditor, RangeChecksRunInOrderAndStopTheWrite) {
    struct Case {
        const char* money;
        const char* rucksack;
        const char* count;
        const char* message;
    };
    const Case cases[] = {
        {"4000000000", "2", "99", "存档修改成功!"}, {"0", "8", "0", "存档修改成功!"},
        {"4000000001", "4", "1", "金钱超出范围!"},  {"99999999999", "4", "1", "金钱超出范围!"},
        {"1", "1", "1", "背包格数超出范围!"},       {"1", "9", "1", "背包格数超出范围!"},
        {"1", "4", "100", "物品数量超出范围!"},     {"4000000001", "9", "100", "金钱超出范围!"},
    };
    // Each case reopens a fresh save, so a refused case never sees bytes written by an earlier
    // case.
    for (const Case& c : cases) {
        const Bytes original = plainGirlSave();
        open(original);
        window->type(IDC_MONEY, c.money);
        window->type(IDC_RUCKSACK_SIZE, c.rucksack);
        window->type(IDC_TOOLBOX_COUNT, c.count);
        expectOnly(write(), c.message);
        // Only refused writes are compared; a refused write must leave the file exactly as it was
        // opened.
        if (std::string(c.message) != "存档修改成功!") {
            EXPECT_EQ(fs.file(kSave), original) << c.money << " " << c.rucksack << " " << c.count;
        }
    }
}

TEST_F(GirlEditor, AnEmptyBoxStopsTheWriteWithTheExchangeMessage) {
    const Bytes original = plainGirlSave();
    open(original);
    // An empty box is no number at all, so the write stops with a warning and puts the focus back
    // on that box.
    window->paste(IDC_RUCKSACK_SIZE, "");
    expectOnly(write(), "“请填入一个正整数。”", Icon::Warning);
    EXPECT_EQ(window->focusedControl(), IDC_RUCKSACK_SIZE);
    EXPECT_EQ(fs.file(kSave), original);
}

// The row 0 level of each list keeps whatever byte was read. Full bytes (0xFF) stay full, and a
// partly full set of furniture bytes stays as it was, so picking that row never lowers a byte.
TEST_F(GirlEditor, ListsShowTheirRowsAndNormalNeverLowersAFullByte) {
    struct Case {
        std::uint8_t stamina;
        std::uint8_t furniture[4];
        const char* staminaShown;
        const char* furnitureShown;
    };
    const Case cases[] = {
        {0xFF, {0xFF, 0xFF, 0xFF, 0xFF}, "最大", "全满"},
        {0xFE, {0xFF, 0xFF, 0xFF, 0x00}, "正常", "正常"},
    };
    for (const Case& c : cases) {
        Bytes save = plainGirlSave();
        poke<F>(save, "staminaMax", 0, c.stamina);
        for (std::size_t k = 0; k < 4; ++k) poke<F>(save, "furniture", k, c.furniture[k]);
        open(save);
        EXPECT_EQ(window->selectedText(IDC_STAMINA_MAX), c.staminaShown);
        EXPECT_EQ(window->selectedText(IDC_FURNITURE), c.furnitureShown);
        // In the first case the rows shown are not row 0, yet writing row 0 still gives 0xFF back.
        window->pick(IDC_STAMINA_MAX, 0);
        window->pick(IDC_FURNITURE, 0);
        expectOnly(write(), "存档修改成功!");
        EXPECT_EQ(peek<F>(fs.file(kSave), "staminaMax"), c.stamina);
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(peek<F>(fs.file(kSave), "furniture", k), c.furniture[k]);
    }
}

// A level shown from an odd value is written as that level's own value on the first write. Dog
// affection 12345 shows the low level and is written as 10000. The seven sprite bytes average
// about 125, show the middle level, and are each written as 130.
TEST_F(GirlEditor, AWriteRightAfterOpeningPutsEachLevelAtItsValueOnce) {
    Bytes save = plainGirlSave();
    poke<F>(save, "dogAffection", 0, 12345);
    const std::uint8_t sprites[7] = {85, 169, 100, 120, 150, 90, 160};  // mean 125: "中"
    for (std::size_t k = 0; k < 7; ++k) save[offsetOf<F>("spriteAffection", 0, k)] = sprites[k];
    open(save);
    EXPECT_EQ(window->selectedText(IDC_DOG_AFFECTION), "低");
    expectOnly(write(), "存档修改成功!");
    const Bytes once = fs.file(kSave);
    expectConsistentSave<F>(save, once);
    EXPECT_EQ(peek<F>(once, "dogAffection"), 10000u);
    for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(once[offsetOf<F>("spriteAffection", 0, k)], 130);
    // A second write changes nothing further, because the values are now exactly what the shown
    // levels write.
    expectOnly(write(), "存档修改成功!");
    EXPECT_EQ(fs.file(kSave), once);
    // Where the write is handed over as a download (a browser), it says so.
    fs.setDelivery(fileio::Delivery::Download);
    expectOnly(write(), "修改后的存档已下载，请用它替换原来的存档!");
    fs.setDelivery(fileio::Delivery::Shared);
    expectOnly(write(), "修改后的存档已分享出去，请用它替换原来的存档!");
}

// A byte past a list's last row selects no row, and the write puts the byte back unchanged. 0x52
// is one past the item list's last row, 0x51.
TEST_F(GirlEditor, ValuesBeyondTheirListShowNoRowAndAreKept) {
    Bytes save = plainGirlSave();
    poke<F>(save, "villas", 0, 9);
    poke<F>(save, "houseSize", 0, 3);
    poke<F>(save, "toolboxItem", 0, 0x52);
    open(save);
    for (int list : {IDC_VILLAS, IDC_HOUSE_SIZE, IDC_TOOLBOX_ITEM}) EXPECT_EQ(window->selectedRow(list), -1);
    expectOnly(write(), "存档修改成功!");
    EXPECT_EQ(peek<F>(fs.file(kSave), "villas"), 9u);
    EXPECT_EQ(peek<F>(fs.file(kSave), "houseSize"), 3u);
    EXPECT_EQ(peek<F>(fs.file(kSave), "toolboxItem"), 0x52u);
}

// Cancelling the file dialog keeps the open save's path. A file one byte short of 13663 is refused
// with a stop message naming 13663, and the old save stays open with its values shown.
TEST_F(GirlEditor, CancelKeepsTheFileAndAFailedOpenKeepsTheEarlierOne) {
    open(plainGirlSave());
    backend.cancelFileDialog();
    window->click(IDC_OPEN);
    EXPECT_EQ(dialog.Image().Path(), kSave);

    fs.file("/short.sav") = Bytes(13662, 0);
    backend.answerFileDialog("/short.sav");
    window->click(IDC_OPEN);
    const auto shown = backend.takeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, Icon::Stop);
    EXPECT_NE(shown[0].text.find("13663"), std::string::npos);
    EXPECT_EQ(window->text(IDC_MONEY), "5000");
    EXPECT_EQ(dialog.Image().Path(), kSave);
    // A refused open only reads the file, so its bytes stay as they were.
    EXPECT_EQ(fs.file("/short.sav"), Bytes(13662, 0));
}

TEST_F(GirlEditor, EveryShapeOfSaveOpensAndSavesWithItsPaddingAndFooterUntouched) {
    // The seed rises once per shape, so each shape wraps a save with different contents.
    unsigned seed = 20;
    for (const SaveShape& shape : kSaveShapes) {
        SCOPED_TRACE(shape.name);
        ++seed;
        const Bytes original = inShape(plainGirlSave(seed), shape, seed);
        open(original);
        window->type(IDC_MONEY, "4000000000");
        expectOnly(write(), "存档修改成功!");
        expectConsistentSave<F>(original, fs.file(kSave));
        EXPECT_EQ(peek<F>(fs.file(kSave), "money"), 4000000000u);
    }
}

// Each over-long file is refused with a stop message naming its path and size. The money already
// typed stays in its box, and the later write still goes to the earlier save.
TEST_F(GirlEditor, AFileLongerThanAnySaveIsRefusedAndTheEarlierFileStays) {
    open(plainGirlSave());
    window->type(IDC_MONEY, "4000000000");
    constexpr const char* kWrong = "/home/player/girl.gba";
    for (const SaveShape& shape : kTooLargeShapes) {
        SCOPED_TRACE(shape.name);
        const Bytes wrong = inShape(plainGirlSave(2), shape, 3);
        fs.file(kWrong) = wrong;
        backend.answerFileDialog(kWrong);
        window->click(IDC_OPEN);
        expectOnly(backend.takeMessages(), tooLargeMessage(kWrong, wrong.size()), Icon::Stop);
        EXPECT_EQ(fs.file(kWrong), wrong);
        EXPECT_EQ(window->text(IDC_MONEY), "4000000000");
        EXPECT_EQ(dialog.Image().Path(), kSave);
    }
    expectOnly(write(), "存档修改成功!");
    EXPECT_EQ(peek<F>(fs.file(kSave), "money"), 4000000000u);
}

// Each pass runs its own backend with its own editor. Cancelling with an empty box shows no
// message, so the number check runs only on the way to OK.
TEST_F(GirlEditor, EscapeAndTheCloseBoxCloseEvenWithAnEmptyBox) {
    for (bool closeBox : {false, true}) {
        HeadlessBackend backend2;
        dlg::setBackend(&backend2);
        CGirlSaveEditorDlg other{fs};
        HeadlessWindow& w = backend2.open(other);
        w.paste(IDC_MONEY, "");
        closeBox ? w.pressCloseBox() : w.pressEscape();
        EXPECT_EQ(w.result(), dlg::IDCANCEL);
        EXPECT_TRUE(backend2.messages().empty());
    }
    // Setting the fixture's backend back lets its window keep working after this test.
    dlg::setBackend(&backend);
}

TEST_F(GirlEditor, EnterExchangesTheNumbersThenCloses) {
    window->paste(IDC_MONEY, "");
    // Enter from an empty money box runs the same check as a write, so the warning is shown and
    // the dialog stays open until a number is typed.
    window->pressEnter();  // Enter in a number box is the dialog's OK
    expectOnly(backend.takeMessages(), "“请填入一个正整数。”", Icon::Warning);
    EXPECT_FALSE(window->hasEnded());
    window->type(IDC_MONEY, "12");
    window->pressEnter();
    EXPECT_EQ(window->result(), dlg::IDOK);
}

}  // namespace girl_editor_test
