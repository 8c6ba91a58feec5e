#pragma once

// Rows of the save editors' drop-down lists, in row order. The lists are
// constant: every control that shows a list is filled with all of its rows,
// row 0 first, before any save value is shown. Pages select and read rows by
// index only; what an index means in a save is defined by the page that uses
// the list. Texts are UTF-8 and exact, blanks included: U+3000 (ideographic
// space), U+FF0B (full-width plus), full-width capitals and the few ASCII
// blanks are all part of the displayed text and must never be trimmed.

#include <array>
#include <string_view>

namespace choicelists {

// House size. Property page (dialog 129, control 1006) and the girl-edition
// window (dialog 102, control 1006); the row is the houseSize byte.
// clang-format off
inline constexpr std::array<std::string_view, 3> kHouseSizeList = {
    "小",
    "中",
    "大",
};
// clang-format on

// Villas owned, property page (129/1007). The row is the villas byte, a set
// of mountain (1), town (2) and seaside (4); each row starts with its index
// plus one and two ASCII blanks. The plus sign is full-width (U+FF0B).
// clang-format off
inline constexpr std::array<std::string_view, 8> kVillaList = {
    "1  无",
    "2  山里别墅",
    "3  街中别墅",
    "4  山＋街",
    "5  海边别墅",
    "6  山＋海",
    "7  街＋海",
    "8  山＋街＋海",
};
// clang-format on

// Villas owned, girl-edition window (102/1005): the same names without the
// number and blanks.
// clang-format off
inline constexpr std::array<std::string_view, 8> kGirlVillaList = {
    "无",
    "山里别墅",
    "街中别墅",
    "山＋街",
    "海边别墅",
    "山＋海",
    "街＋海",
    "山＋街＋海",
};
// clang-format on

// Stamina maximum, property page (129/1008): keep the stored value, or raise
// it to the maximum.
// clang-format off
inline constexpr std::array<std::string_view, 2> kStaminaMaxList = {
    "保留原值",
    "加到最大",
};
// clang-format on

// Stamina maximum, girl-edition window (102/1004).
// clang-format off
inline constexpr std::array<std::string_view, 2> kGirlStaminaList = {
    "正常",
    "最大",
};
// clang-format on

// Furniture, girl-edition window only (102/1007).
// clang-format off
inline constexpr std::array<std::string_view, 2> kFurnitureList = {
    "正常",
    "全满",
};
// clang-format on

// Season and day, property page (129/1009). Row k is the season character
// for k mod 4 (春 夏 秋 冬), the day k / 4 + 1 in decimal, a colon and k as
// two lower-case hex digits; the row is the seasonDay byte.
// clang-format off
inline constexpr std::array<std::string_view, 120> kSeasonDayList = {
    "春1:00",
    "夏1:01",
    "秋1:02",
    "冬1:03",
    "春2:04",
    "夏2:05",
    "秋2:06",
    "冬2:07",
    "春3:08",
    "夏3:09",
    "秋3:0a",
    "冬3:0b",
    "春4:0c",
    "夏4:0d",
    "秋4:0e",
    "冬4:0f",
    "春5:10",
    "夏5:11",
    "秋5:12",
    "冬5:13",
    "春6:14",
    "夏6:15",
    "秋6:16",
    "冬6:17",
    "春7:18",
    "夏7:19",
    "秋7:1a",
    "冬7:1b",
    "春8:1c",
    "夏8:1d",
    "秋8:1e",
    "冬8:1f",
    "春9:20",
    "夏9:21",
    "秋9:22",
    "冬9:23",
    "春10:24",
    "夏10:25",
    "秋10:26",
    "冬10:27",
    "春11:28",
    "夏11:29",
    "秋11:2a",
    "冬11:2b",
    "春12:2c",
    "夏12:2d",
    "秋12:2e",
    "冬12:2f",
    "春13:30",
    "夏13:31",
    "秋13:32",
    "冬13:33",
    "春14:34",
    "夏14:35",
    "秋14:36",
    "冬14:37",
    "春15:38",
    "夏15:39",
    "秋15:3a",
    "冬15:3b",
    "春16:3c",
    "夏16:3d",
    "秋16:3e",
    "冬16:3f",
    "春17:40",
    "夏17:41",
    "秋17:42",
    "冬17:43",
    "春18:44",
    "夏18:45",
    "秋18:46",
    "冬18:47",
    "春19:48",
    "夏19:49",
    "秋19:4a",
    "冬19:4b",
    "春20:4c",
    "夏20:4d",
    "秋20:4e",
    "冬20:4f",
    "春21:50",
    "夏21:51",
    "秋21:52",
    "冬21:53",
    "春22:54",
    "夏22:55",
    "秋22:56",
    "冬22:57",
    "春23:58",
    "夏23:59",
    "秋23:5a",
    "冬23:5b",
    "春24:5c",
    "夏24:5d",
    "秋24:5e",
    "冬24:5f",
    "春25:60",
    "夏25:61",
    "秋25:62",
    "冬25:63",
    "春26:64",
    "夏26:65",
    "秋26:66",
    "冬26:67",
    "春27:68",
    "夏27:69",
    "秋27:6a",
    "冬27:6b",
    "春28:6c",
    "夏28:6d",
    "秋28:6e",
    "冬28:6f",
    "春29:70",
    "夏29:71",
    "秋29:72",
    "冬29:73",
    "春30:74",
    "夏30:75",
    "秋30:76",
    "冬30:77",
};
// clang-format on

// Tool box contents: items page (130/1006 to 1009, sorted controls) and the
// girl-edition window (102/1008). Row k begins with k as two upper-case hex
// digits and an ideographic space (U+3000), so sorting keeps code order; the
// empty slot, row 0x51, has two ASCII blanks instead.
// clang-format off
inline constexpr std::array<std::string_view, 82> kToolList = {
    // 0x00
    "00　镰刀",
    "01　铜镰刀",
    "02　银镰刀",
    "03　金镰刀",
    "04　秘银镰刀",
    "05　诅咒镰刀",
    "06　祝福镰刀",
    "07　贤者镰刀",
    "08　锄头",
    "09　铜锄头",
    "0A　银锄头",
    "0B　金锄头",
    "0C　秘银锄头",
    "0D　诅咒锄头",
    "0E　祝福锄头",
    "0F　贤者锄头",
    // 0x10
    "10　铁斧",
    "11　铜斧",
    "12　银斧",
    "13　金斧",
    "14　秘银斧",
    "15　诅咒斧",
    "16　祝福斧",
    "17　贤者斧",
    "18　锤子",
    "19　铜锤子",
    "1A　银锤子",
    "1B　金锤子",
    "1C　秘银锤子",
    "1D　诅咒锤子",
    "1E　祝福锤子",
    "1F　贤者锤子",
    // 0x20
    "20　洒水器",
    "21　铜洒水器",
    "22　银洒水器",
    "23　金洒水器",
    "24　秘银洒水器",
    "25　诅咒洒水器",
    "26　祝福洒水器",
    "27　贤者洒水器",
    "28　钓竿",
    "29　铜钓竿",
    "2A　银钓竿",
    "2B　金钓竿",
    "2C　秘银钓竿",
    "2D　诅咒钓竿",
    "2E　祝福钓竿",
    "2F　贤者钓竿",
    // 0x30
    "30　牛种",
    "31　羊种",
    "32　萝卜种子",
    "33　马铃薯种子",
    "34　黄瓜种子",
    "35　草莓种子",
    "36　包心菜种子",
    "37　番茄种子",
    "38　玉米种子",
    "39　洋葱种子",
    "3A　南瓜种子",
    "3B　菠萝种子",
    "3C　茄子种子",
    "3D　胡萝卜种子",
    "3E　红薯种子",
    "3F　菠菜",
    // 0x40
    "40　辣椒",
    "41　牧草种子",
    "42　月泪草",
    "43　猫薄荷",
    "44　奇幻花",
    "45　三色花",
    "46　刷子",
    "47　挤奶器",
    "48　剪刀",
    "49　铃铛",
    "4A　动物药",
    "4B　青色羽毛",
    "4C　万步计",
    "4D　飞行石",
    "4E　女神秘宝",
    "4F　河童秘宝",
    // 0x50
    "50　真实密宝",
    "51  无物品",  // two ASCII blanks
};
// clang-format on

// Rucksack contents, items page (130/1012 to 1015). Rows 0 to 170 are the
// first item table, prefixed with the code (= row) in two hex digits and
// "00"; row 171, "AB00", is the empty slot; rows 172 to 266 are the second
// table, prefixed with the code (= row - 172) and "01". Rows 0 and 171 have
// two ASCII blanks where the others have an ideographic space; rows 16 and 71
// carry trailing blanks. Duplicate names are distinct rows.
// clang-format off
inline constexpr std::array<std::string_view, 267> kItemList = {
    // 0x00, first table (code = row)
    "0000  萝卜",  // two ASCII blanks
    "0100　马铃薯",
    "0200　黃瓜",
    "0300　草莓",
    "0400　卷心菜",
    "0500　西紅柿",
    "0600　玉米",
    "0700　洋葱",
    "0800　南瓜",
    "0900　菠萝",
    "0A00　茄子",
    "0B00　胡夢卜",
    "0C00　地瓜",
    "0D00　芹菜",
    "0E00　辣椒",
    "0F00　普通蛋",
    // 0x10
    "1000　高品质蛋　　　　",  // four trailing U+3000
    "1100　超高品质蛋",
    "1200　金蛋",
    "1300　Ｐ型蛋",
    "1400　Ｘ型蛋",
    "1500　温泉蛋",
    "1600　蛋黄酱S型",
    "1700　蛋黄酱M型",
    "1800　蛋黄酱L型",
    "1900　蛋黄酱G型",
    "1A00　蛋黄酱P型",
    "1B00　蛋黄酱X型",
    "1C00　牛乳Ｓ型",
    "1D00　牛乳Ｍ型",
    "1E00　牛乳Ｌ型",
    "1F00　牛乳Ｇ型",
    // 0x20
    "2000　牛乳Ｐ型",
    "2100　牛乳Ｘ型",
    "2200　Ｓ奶酪",
    "2300　Ｍ奶酪",
    "2400　Ｌ奶酪",
    "2500　Ｇ奶酪",
    "2600　Ｐ奶酪",
    "2700　Ｘ奶酪",
    "2800　苹果",
    "2900　蜂蜜",
    "2A00　竹笋",
    "2B00　野葡萄",
    "2C00　蘑菇",
    "2D00　毒蘑菇",
    "2E00　松菇",
    "2F00　青色草",
    // 0x30
    "3000　绿色草",
    "3100　红色草",
    "3200　黄色草",
    "3300　橙色草",
    "3400　紫色草",
    "3500　蓝色草",
    "3600　黑色草",
    "3700　白色草",
    "3800　月下美人",
    "3900　回力剂",
    "3A00　大回力剂",
    "3B00　提神剂",
    "3C00　大提神剂",
    "3D00　葡萄酒",
    "3E00　葡萄汁",
    "3F00　饭团",
    // 0x40
    "4000　面包",
    "4100　油",
    "4200　小麦粉",
    "4300　咖喱粉",
    "4400　肉丸粉",
    "4500　巧克力",
    "4600　消闲茶叶",
    "4700　ＳＵＧＤＷ苹果 ",  // one trailing ASCII blank
    "4800　ＨＭＳＧＢ苹果",
    "4900　ＡＥＰＦＥ苹果",
    "4A00　荞麦粉",
    "4B00　野葡萄酒",
    "4C00　沙拉",
    "4D00　咖喱饭",
    "4E00　炖品",
    "4F00　味增汁",
    // 0x50
    "5000　炒青菜",
    "5100　炒饭",
    "5200　锅烙",
    "5300　三文治",
    "5400　果汁",
    "5500　菜汁",
    "5600　调和汁",
    "5700　果奶",
    "5800　菜奶",
    "5900　混合奶",
    "5A00　草莓牛奶",
    "5B00　草莓酱",
    "5C00　番茄汁",
    "5D00　腌萝卜",
    "5E00　烤马铃薯",
    "5F00　腌黄瓜",
    // 0x60
    "6000　番茄酱",
    "6100　爆米花",
    "6200　玉米片",
    "6300　烤玉米",
    "6400　菠萝汁",
    "6500　南瓜布丁",
    "6600　炖南瓜",
    "6700　酱烤茄子",
    "6800　地瓜布丁",
    "6900　烤地瓜",
    "6A00　凉拌青菜",
    "6B00　炒鸡蛋",
    "6C00　菜肉蛋卷",
    "6D00　蛋炒饭",
    "6E00　煮鸡蛋",
    "6F00　热牛奶",
    // 0x70
    "7000　奶油",
    "7100　奶酪蛋糕",
    "7200　干酪",
    "7300　苹果派",
    "7400　苹果酱",
    "7500　苹果烧",
    "7600　蘑菇饭",
    "7700　竹笋饭",
    "7800　松菇饭",
    "7900　寿司",
    "7A00　果酱面包",
    "7B00　奶油烤面包",
    "7C00　葡萄面包",
    "7D00　葡萄酱",
    "7E00　咖喱面包",
    "7F00　鱼片",
    // 0x80
    "8000　煮鱼",
    "8100　杂锦寿司",
    "8200　比萨",
    "8300　乌东",
    "8400　咖喱乌东",
    "8500　天麸锣",
    "8600　乌东烧",
    "8700　荞面条",
    "8800　天麸锣面",
    "8900　干烧伊面",
    "8A00　烫荞面",
    "8B00　曲奇",
    "8C00　巧克力曲奇",
    "8D00　天麸锣",
    "8E00　冰激淋",
    "8F00　蛋糕",
    // 0x90
    "9000　巧克力蛋糕",
    "9100　消闲茶",
    "9200　土司",
    "9300　法国土司",
    "9400　布丁",
    "9500　筑前煮",
    "9600　赏月年糕",
    "9700　年糕",
    "9800　烤年糕",
    "9900　回复草",
    "9A00　失败作",
    "9B00　失败作",
    "9C00　失败作",
    "9D00　失败作",
    "9E00　失败作",
    "9F00　失败作",
    // 0xA0
    "A000　小鱼",
    "A100　中鱼",
    "A200　大鱼",
    "A300　烤饭团",
    "A400　天麸锣饭",
    "A500　鸡蛋饭",
    "A600　粥",
    "A700　热蛋糕",
    "A800　鱼糕",
    "A900　大学芋",
    "AA00　炸肉饼",
    "AB00  无物品",  // two ASCII blanks
    // 0x00, second table (code = row - 172)
    "0001　月泪草",
    "0101　猫薄荷草",
    "0201　青色奇幻草",
    "0301　红色奇幻草",
    "0401　三色花",
    "0501　羊毛Ｓ型羊毛",
    "0601　羊毛Ｍ型羊毛",
    "0701　羊毛Ｌ型羊毛",
    "0801　羊毛Ｇ型羊毛",
    "0901　羊毛Ｐ型羊毛",
    "0A01　羊毛Ｘ型羊毛",
    "0B01　Ｓ型羊毛团",
    "0C01　Ｍ型羊毛团",
    "0D01　Ｌ型羊毛团",
    "0E01　Ｇ型羊毛团",
    "0F01　Ｐ型羊毛团",
    // 0x10
    "1001　Ｘ型羊毛团",
    "1101　废矿石",
    "1201　铜",
    "1301　银",
    "1401　金",
    "1501　银秘",
    "1601　奥利哈刚",
    "1701　金刚石",
    "1801　月亮石",
    "1901　沙漠玫瑰石",
    "1A01　粉红钻石",
    "1B01　亚历山大石",
    "1C01　贤者之石",
    "1D01　钻石",
    "1E01　祖母绿宝石",
    "1F01　红宝石",
    // 0x20
    "2001　黄玉",
    "2101　橄榄石",
    "2201　蛍石",
    "2301　玛瑙",
    "2401　紫水晶",
    "2501　女神之玉",
    "2601　河童之玉",
    "2701　真实之玉",
    "2801　未使用道具",
    "2901　未使用道具",
    "2A01　未使用道具",
    "2B01　未使用道具",
    "2C01　手镯",
    "2D01　项链",
    "2E01　耳环",
    "2F01　胸针",
    // 0x30
    "3001　杂草",
    "3101　石头",
    "3201　树枝",
    "3301　烤地瓜料理瓶子",
    "3401　番茄酱料理瓶子",
    "3501　和狗玩得球",
    "3601　海盗之宝",
    "3701　古代鱼化石",
    "3801　空罐",
    "3901　长靴",
    "3A01　鱼骨头",
    "3B01　卡莲的葡萄酒",
    "3C01　珀布利的泥団子",
    "3D01　琳的音乐盒",
    "3E01　让玛丽感动的书",
    "3F01　艾莉的干花",
    // 0x40
    "4001　cd1",
    "4101　cd2",
    "4201　cd3",
    "4301　cd4",
    "4401　cd5",
    "4501　cd6",
    "4601　cd7",
    "4701　cd8",
    "4801　cd9",
    "4901　cd10",
    "4A01　未使用唱片",
    "4B01　未使用唱片",
    "4C01　未使用唱片",
    "4D01　未使用唱片",
    "4E01　未使用唱片",
    "4F01　创可贴",
    // 0x50
    "5001　女神答对100次证书",
    "5101　香水",
    "5201　克里夫身上掉下来的照片",
    "5301　植物百科",
    "5401　小矮人招待券",
    "5501　包装的裙子",
    "5601　面膜",
    "5701　化装水",
    "5801　防晒霜",
    "5901　木材",
    "5A01　黄金木材",
    "5B01　牛羊牧草",
    "5C01　鸡饲料",
    "5D01　猜拳100次女神证书",
    "5E01　狗飞盘",
};
// clang-format on

// Affection and ability levels: relations page (131/1006 to 1015, 1021 to
// 1026) and the girl-edition window (102/1010 to 1013).
// clang-format off
inline constexpr std::array<std::string_view, 4> kLevelList = {
    "低",
    "中",
    "高",
    "满",
};
// clang-format on

// Married or not, relations page (131/1027 to 1032).
// clang-format off
inline constexpr std::array<std::string_view, 2> kMarriedList = {
    "已婚",
    "未婚",
};
// clang-format on

// Spot checks: rows that depart from their list's pattern, and list ends.
static_assert(kItemList[0] == "0000  萝卜");
static_assert(kItemList[16] == "1000　高品质蛋　　　　");
static_assert(kItemList[71] == "4700　ＳＵＧＤＷ苹果 ");
static_assert(kItemList[171] == "AB00  无物品");
static_assert(kItemList[172] == "0001　月泪草");
static_assert(kItemList.back() == "5E01　狗飞盘");
static_assert(kToolList.front() == "00　镰刀");
static_assert(kToolList.back() == "51  无物品");
static_assert(kSeasonDayList[10] == "秋3:0a");
static_assert(kSeasonDayList[119] == "冬30:77");

}  // namespace choicelists
