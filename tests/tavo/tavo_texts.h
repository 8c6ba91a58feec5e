#pragma once
// Every help text tavo prints, whole, as a player reads it: a changed
// character anywhere in one is a changed text.

#include <string_view>

namespace tavotexts {

// tavo --help and tavo -h
inline constexpr std::string_view kOverviewHelp = R"TEXT(tavo：查看或修改青禾谷存档中的数值，或给女孩版游戏ROM打补丁。

用法：
  tavo show 版本 存档文件                以JSON格式显示存档中的全部数值和校验和
  tavo set 版本 存档文件 字段=值...      修改存档中的数值并保存
  tavo set 版本 存档文件 --json 记录     按一份JSON记录（tavo show 的格式）修改存档
  tavo set --dry-run ...                 只列出会改变的字节，不写入
  tavo patch-rom ROM文件                 给女孩版游戏ROM打补丁：金钱和体力不再减少
  tavo 命令 --help                       显示该命令的用法
  tavo --version                         显示版本

版本：boy（男孩版）或 girl（女孩版）。
以“-”开头的文件名请写在“--”之后，例如：tavo show boy -- -farm.sav

退出状态：0 成功；1 文件被拒绝或操作失败；2 命令行有误。出错时不写入任何数据，原因写到标准错误。
修改存档前请先备份。
)TEXT";

// tavo show --help
inline constexpr std::string_view kShowHelp = R"TEXT(用法：tavo show 版本 存档文件

以JSON格式显示存档中的全部数值（数组为多个值的字段），以及存档中记录的校验和。
版本：boy（男孩版）或 girl（女孩版）。以“-”开头的文件名请写在“--”之后。

例如：tavo show boy farm.sav > farm.json
)TEXT";

// tavo set --help
inline constexpr std::string_view kSetHelp = R"TEXT(用法：
  tavo set [--dry-run] 版本 存档文件 字段=值 [字段[序号]=值...]
  tavo set [--dry-run] 版本 存档文件 --json 记录文件

按字段名修改存档中的数值，并像存档修改器一样修正校验和。值可写十进制，或以 0x 开头的十六进制；
超出字段范围的值、不存在的字段都会被拒绝，这时不写入任何数据。

选项：
  --dry-run        只列出会改变的字节（偏移、原值、新值）和校验和的变化，不写入
  --json 记录文件  按 tavo show 输出的JSON记录修改；记录文件为 - 时从标准输入读入。
                   记录可以只含部分字段；若含 checksum，它须与存档现在的校验和相同，
                   以免把旧记录写回已被游戏改过的存档
  --               其后的参数都不是选项（用于以“-”开头的文件名）

字段（方括号内为值的个数，序号从 0 起）：
  boy：money toolboxItem[4] toolboxCount[4] rucksackItem[4] rucksackKind[4] rucksackSize houseSize furniture[4] villas staminaMax pedometer year seasonDay dogAffection dogAbility horseAffection horseAbility babyAffection babyAbility chickenAffection barnAnimalAffection spriteAffection spriteAbility bacheloretteAffection[6] bacheloretteMarried[6]
  girl：money rucksackSize staminaMax villas houseSize furniture[4] toolboxItem toolboxCount dogAffection dogAbility spriteAffection spriteAbility

例如：tavo set boy farm.sav money=500000 toolboxItem[2]=5
)TEXT";

// tavo patch-rom --help
inline constexpr std::string_view kPatchRomHelp = R"TEXT(用法：tavo patch-rom ROM文件

在女孩版游戏ROM的固定位置写入六个字节，使金钱和体力不再减少、疲劳不再增加。
卡带头校验不符的文件会被拒绝。以“-”开头的文件名请写在“--”之后。
)TEXT";

}  // namespace tavotexts
