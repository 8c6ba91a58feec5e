#pragma once
// The girl edition's battery save: its byte table and its typed record.

#include <array>
#include <cstdint>

#include "boysave/save_format.h"
#include "boysave/save_image.h"

struct GirlSaveValues {
    bool operator==(const GirlSaveValues&) const = default;

    std::uint32_t money = 0;
    std::uint8_t rucksackSize = 0;
    std::uint8_t staminaMax = 0;
    std::uint8_t villas = 0;  // bit 0 mountain, bit 1 town, bit 2 seaside
    std::uint8_t houseSize = 0;
    std::array<std::uint8_t, 4> furniture{};
    std::uint8_t toolboxItem = 0;
    std::uint8_t toolboxCount = 0;
    std::uint16_t dogAffection = 0;
    std::uint8_t dogAbility = 0;
    std::uint8_t spriteAffection = 0;  // mean of 7 bytes
    std::uint8_t spriteAbility = 0;    // mean of 21 bytes
};

struct GirlSaveFormat {
    using Record = GirlSaveValues;

    static constexpr std::array<savefile::OffsetRun, 18> kRuns{{
        // entry, offset, count, step
        {0, 0x355C, 3, 1},    // checksum, low byte first; 0x355F is never touched
        {4, 0x1AE4, 4, 1},    // money
        {8, 0x1C74, 1, 1},    // rucksackSize
        {9, 0x1C58, 1, 1},    // staminaMax
        {10, 0x002C, 1, 1},   // villas
        {11, 0x0220, 2, 1},   // houseSize, furniture[0]
        {13, 0x0223, 3, 1},   // furniture[1..3]; 0x0222 is no part of them
        {16, 0x03AC, 2, 1},   // toolboxItem, toolboxCount of the first slot
        {18, 0x1CC6, 2, 1},   // dogAffection
        {20, 0x1CC5, 1, 1},   // dogAbility, just before the affection
        {21, 0x205C, 7, 36},  // spriteAffection: byte +0 of each sprite's 36-byte record
        {28, 0x2068, 3, 1},   // spriteAbility: bytes +12..+14 of sprite 0
        {31, 0x208C, 3, 1},   //   sprite 1
        {34, 0x20B0, 3, 1},   //   sprite 2
        {37, 0x20D4, 3, 1},   //   sprite 3
        {40, 0x20F8, 3, 1},   //   sprite 4
        {43, 0x211C, 3, 1},   //   sprite 5
        {46, 0x2140, 3, 1},   //   sprite 6
    }};
    static constexpr savefile::OffsetTable kOffsets = savefile::offsetsFromRuns(kRuns);

    static constexpr std::array<savefile::FieldSpec<GirlSaveValues>, 12> kFields{{
        savefile::field<&GirlSaveValues::money>("money", {.firstEntry = 4, .bytes = 4}),
        savefile::field<&GirlSaveValues::rucksackSize>("rucksackSize", {.firstEntry = 8}),
        savefile::field<&GirlSaveValues::staminaMax>("staminaMax", {.firstEntry = 9}),
        savefile::field<&GirlSaveValues::villas>("villas", {.firstEntry = 10}),
        savefile::field<&GirlSaveValues::houseSize>("houseSize", {.firstEntry = 11}),
        savefile::field<&GirlSaveValues::furniture>("furniture", {.firstEntry = 12}),
        savefile::field<&GirlSaveValues::toolboxItem>("toolboxItem", {.firstEntry = 16}),
        savefile::field<&GirlSaveValues::toolboxCount>("toolboxCount", {.firstEntry = 17}),
        savefile::field<&GirlSaveValues::dogAffection>("dogAffection", {.firstEntry = 18, .bytes = 2}),
        savefile::field<&GirlSaveValues::dogAbility>("dogAbility", {.firstEntry = 20}),
        savefile::field<&GirlSaveValues::spriteAffection>("spriteAffection", {.firstEntry = 21, .group = 7}),
        savefile::field<&GirlSaveValues::spriteAbility>("spriteAbility", {.firstEntry = 28, .group = 21}),
    }};
};

static_assert(savefile::usedEntries(GirlSaveFormat::kOffsets) == 48);
static_assert(savefile::highestOffset(GirlSaveFormat::kOffsets) == 0x355E);
static_assert(savefile::offsetsDistinct(GirlSaveFormat::kOffsets));
static_assert(GirlSaveFormat::kOffsets[27] == 0x2134 && GirlSaveFormat::kOffsets[48] == 0x2142);
static_assert(savefile::fieldsCoverTable(GirlSaveFormat::kFields, GirlSaveFormat::kOffsets));

using CGirlSaveImage = savefile::CSaveImageBase<GirlSaveFormat>;
