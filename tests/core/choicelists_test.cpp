/*
 * Checks the choice lists row by row: each list's row count, the exact text of rows that break
 * their pattern, the "<hex code><ideographic space><name>" rule of item and tool rows, the
 * generated season-day and villa names, that repeated names stay distinct rows, and the level
 * conversions on both sides of each bound. The helpers rebuild a row's expected hex prefix from
 * its index and cut the name off after that prefix and one ideographic space.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "choicelists/choicelists.h"
#include "choicelists/levels.h"

namespace choicelists_test {

using choicelists::kFurnitureList;
using choicelists::kGirlStaminaList;
using choicelists::kGirlVillaList;
using choicelists::kHouseSizeList;
using choicelists::kItemList;
using choicelists::kLevelList;
using choicelists::kMarriedList;
using choicelists::kSeasonDayList;
using choicelists::kStaminaMaxList;
using choicelists::kToolList;
using choicelists::kVillaList;

using Rows = std::span<const std::string_view>;

// Spelled as bytes so that a header saved in another encoding fails here.
constexpr std::string_view kIdeoSpace = "\xE3\x80\x80";  // U+3000
// Two ASCII spaces, the separator that the rule-breaking rows use in place of U+3000.
constexpr std::string_view kTwoBlanks = "  ";

// Prints at least two uppercase hex digits, then suffix; 171 with "00" gives "AB00". Sixteen bytes
// hold any unsigned value in hex plus a two-character suffix.
std::string HexPrefix(unsigned value, const char* suffix) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X%s", value, suffix);
    return buf;
}

// Item rows 0..170 and 171 (empty slot) carry code = row and "00"; rows
// 172..266 carry code = row - 172 and "01".
std::string ItemPrefix(std::size_t row) {
    // Row 180, for example, gives 180 - 172 = 8 and so "0801".
    return row < 172 ? HexPrefix(static_cast<unsigned>(row), "00") : HexPrefix(static_cast<unsigned>(row - 172), "01");
}

// Row 81 gives "51".
std::string ToolPrefix(std::size_t row) { return HexPrefix(static_cast<unsigned>(row), ""); }

// Name part of a row that follows the "<hex>　<name>" rule.
std::string_view NameOf(std::string_view row, std::size_t prefix_len) {
    // The caller must already know that the row starts with the prefix and U+3000. For item row 5,
    // a prefix_len of 4 skips "0500" and then the 3 bytes of U+3000.
    return row.substr(prefix_len + kIdeoSpace.size());
}

bool StartsWithBlank(std::string_view s) { return s.starts_with(' ') || s.starts_with(kIdeoSpace); }
bool EndsWithBlank(std::string_view s) { return s.ends_with(' ') || s.ends_with(kIdeoSpace); }

TEST(ChoiceListsTest, EveryListHasItsRowCountAndNoEmptyRow) {
    struct Case {
        const char* name;
        Rows rows;
        std::size_t count;
    };
    const Case cases[] = {
        {"house size", kHouseSizeList, 3},
        {"villa", kVillaList, 8},
        {"girl villa", kGirlVillaList, 8},
        {"stamina max", kStaminaMaxList, 2},
        {"girl stamina", kGirlStaminaList, 2},
        {"furniture", kFurnitureList, 2},
        {"season day", kSeasonDayList, 120},
        {"tool", kToolList, 82},
        {"item", kItemList, 267},
        {"level", kLevelList, 4},
        {"married", kMarriedList, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rows.size(), c.count);
        // A short initialiser would leave value-initialised (empty) rows at the end.
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_FALSE(c.rows[i].empty()) << "row " << i;
        }
    }
}

TEST(ChoiceListsTest, RowsThatBreakTheirPatternKeepTheirExactBlanks) {
    const std::string ideo(kIdeoSpace);
    struct Case {
        const char* list;
        Rows rows;
        std::size_t row;
        std::string text;
    };
    // Row 16 ends in four ideographic spaces and row 71 in one ASCII space. Comparing the whole
    // text and its byte length catches a blank that changed kind or went missing.
    const Case cases[] = {
        {"item", kItemList, 0, "0000" + std::string(kTwoBlanks) + "萝卜"},
        {"item", kItemList, 16, "1000" + ideo + "高品质蛋" + ideo + ideo + ideo + ideo},
        {"item", kItemList, 71, "4700" + ideo + "ＳＵＧＤＷ苹果 "},
        {"item", kItemList, 171, "AB00" + std::string(kTwoBlanks) + "无物品"},
        {"tool", kToolList, 81, "51" + std::string(kTwoBlanks) + "无物品"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " row " + std::to_string(c.row));
        EXPECT_EQ(c.rows[c.row], c.text);
        EXPECT_EQ(c.rows[c.row].size(), c.text.size());
    }
}

// Every other item and tool row is "<hex prefix>　<name>", the name without
// leading or trailing blanks.
TEST(ChoiceListsTest, CodedRowsFollowTheirPrefixRule) {
    struct Case {
        const char* list;
        Rows rows;
        // prefix rebuilds the expected code from the row index. The rows in exceptions are checked
        // only for their prefix.
        std::string (*prefix)(std::size_t);
        std::set<std::size_t> exceptions;
    };
    const Case cases[] = {
        {"item", kItemList, ItemPrefix, {0, 16, 71, 171}},
        {"tool", kToolList, ToolPrefix, {81}},
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(std::string(c.list) + " row " + std::to_string(i));
            const std::string prefix = c.prefix(i);
            // ASSERT ends the whole test at the first wrong prefix, before NameOf could cut the
            // row at the wrong place.
            ASSERT_TRUE(c.rows[i].starts_with(prefix)) << c.rows[i];
            if (c.exceptions.contains(i)) continue;
            EXPECT_TRUE(c.rows[i].substr(prefix.size()).starts_with(kIdeoSpace)) << c.rows[i];
            const std::string_view name = NameOf(c.rows[i], prefix.size());
            EXPECT_FALSE(name.empty());
            EXPECT_FALSE(StartsWithBlank(name)) << c.rows[i];
            EXPECT_FALSE(EndsWithBlank(name)) << c.rows[i];
        }
    }
}

TEST(ChoiceListsTest, SeasonDayRowsFollowSeasonDayHexRule) {
    const char* const seasons[] = {"春", "夏", "秋", "冬"};
    for (std::size_t k = 0; k < kSeasonDayList.size(); ++k) {
        const auto row = static_cast<unsigned>(k);
        char tail[32];
        // Row 5, for example, expects season 5 % 4 = 1, then 5 / 4 + 1 = 2, a colon and "05",
        // giving "夏2:05".
        std::snprintf(tail, sizeof tail, "%u:%02x", row / 4 + 1, row);
        EXPECT_EQ(kSeasonDayList[k], std::string(seasons[k % 4]) + tail) << "row " << k;
    }
}

// Row k holds the villas byte k: bit 1 mountain, bit 2 town, bit 4 seaside.
// The boy list prefixes "<k+1>  " to the girl list's name.
TEST(ChoiceListsTest, VillaRowsNameTheVillaSetOfTheirIndex) {
    const char* const single[] = {"山里别墅", "街中别墅", "海边别墅"};
    const char* const part[] = {"山", "街", "海"};
    const std::string plus = "\xEF\xBC\x8B";  // U+FF0B
    for (unsigned k = 0; k < kGirlVillaList.size(); ++k) {
        SCOPED_TRACE("villa row " + std::to_string(k));
        std::string name;
        if (k == 0) {
            name = "无";
        } else if ((k & (k - 1)) == 0) {
            name = single[k == 1 ? 0 : k == 2 ? 1 : 2];
        } else {
            for (unsigned bit = 0; bit < 3; ++bit) {
                if (k & (1u << bit)) name += (name.empty() ? "" : plus) + part[bit];
            }
        }
        EXPECT_EQ(kGirlVillaList[k], name);
        // Boy row 3, for example, is "4", two spaces, then 山＋街.
        EXPECT_EQ(kVillaList[k], std::to_string(k + 1) + std::string(kTwoBlanks) + name);
    }
}

TEST(ChoiceListsTest, RepeatedNamesKeepOneRowEach) {
    struct Case {
        std::size_t first, last;
        std::string_view name;
    };
    const Case cases[] = {
        {133, 133, "天麸锣"},     {141, 141, "天麸锣"},     {154, 159, "失败作"},
        {212, 215, "未使用道具"}, {246, 250, "未使用唱片"},
    };
    for (const Case& c : cases) {
        for (std::size_t i = c.first; i <= c.last; ++i) {
            EXPECT_EQ(NameOf(kItemList[i], 4), c.name) << "item row " << i;
        }
    }
    // Rows are told apart by their prefixes: no two rows of a list are equal,
    // so looking a text up finds exactly its own row.
    for (Rows rows : {Rows(kItemList), Rows(kToolList), Rows(kSeasonDayList)}) {
        // A set drops equal views, so its size equals the row count only when every row is
        // distinct.
        const std::set<std::string_view> distinct(rows.begin(), rows.end());
        EXPECT_EQ(distinct.size(), rows.size());
    }
    // Row 141 repeats row 133's name but not its prefix, so std::find on its text stops at 141.
    EXPECT_EQ(std::find(kItemList.begin(), kItemList.end(), kItemList[141]) - kItemList.begin(), 141);
}

TEST(ChoiceListsTest, SortingToolRowsKeepsCodeOrder) {
    std::vector<std::string_view> sorted(kToolList.begin(), kToolList.end());
    // Every tool prefix is two uppercase hex digits, and ASCII sorts 0-9 before A-F. Byte order
    // therefore follows code order, and 0x51, the largest code, comes last.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_TRUE(std::equal(sorted.begin(), sorted.end(), kToolList.begin()));
    EXPECT_EQ(sorted.front(), kToolList[0]);
    EXPECT_EQ(sorted.back(), kToolList[0x51]);
}

TEST(ChoiceListsTest, EmptySlotHasTheSameNameInToolAndItemLists) {
    // Skips the two-character tool code or the four-character item code, then the two spaces,
    // leaving both names to compare.
    EXPECT_EQ(kToolList[0x51].substr(2 + kTwoBlanks.size()), kItemList[171].substr(4 + kTwoBlanks.size()));
}

// Both sides of every level bound, and the value written for each level.
TEST(LevelsTest, BoundsSitAtThirdsAndEachLevelWritesItsValue) {
    struct Case {
        unsigned value;
        int level;
    };
    // The byte bounds 85 and 170 are 255/3 and 2·255/3. Each pair of cases is the last value of
    // one level and the first of the next.
    const Case bytes[] = {{0, 0}, {84, 0}, {85, 1}, {169, 1}, {170, 2}, {254, 2}, {255, 3}};
    for (const Case& c : bytes) {
        EXPECT_EQ(choicelists::levelFromByte(static_cast<std::uint8_t>(c.value)), c.level) << c.value;
    }
    // The word bounds 21845 and 43690 are likewise 65535/3 and twice that.
    const Case words[] = {{0, 0}, {21844, 0}, {21845, 1}, {43689, 1}, {43690, 2}, {65534, 2}, {65535, 3}};
    for (const Case& c : words) {
        EXPECT_EQ(choicelists::levelFromWord(static_cast<std::uint16_t>(c.value)), c.level) << c.value;
    }
    // Each written value lies inside its own level's range: 40 < 85 and 30000 lies in
    // 21845..43689. A written value therefore reads back as the same level.
    const unsigned byteOf[] = {40, 130, 210, 255};
    const unsigned wordOf[] = {10000, 30000, 50000, 65535};
    for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(choicelists::byteFromLevel(level), byteOf[level]) << level;
        EXPECT_EQ(choicelists::wordFromLevel(level), wordOf[level]) << level;
    }
}

}  // namespace choicelists_test
