#pragma once
// The boy edition's battery save: its byte table and its typed record.

#include <array>
#include <cstdint>

#include "boysave/save_format.h"
#include "boysave/save_image.h"

struct SaveValues {
    bool operator==(const SaveValues&) const = default;

    std::uint32_t money = 0;
    std::array<std::uint8_t, 4> toolboxItem{};
    std::array<std::uint8_t, 4> toolboxCount{};
    std::array<std::uint8_t, 4> rucksackItem{};
    std::array<std::uint8_t, 4> rucksackKind{};
    std::uint8_t rucksackSize = 0;
    std::uint8_t houseSize = 0;
    std::array<std::uint8_t, 4> furniture{};
    std::uint8_t villas = 0;
    std::uint8_t staminaMax = 0;
    std::uint32_t pedometer = 0;  // only bits 0 to 23 reach the file
    std::uint8_t year = 0;
    std::uint8_t seasonDay = 0;
    std::uint16_t dogAffection = 0;
    std::uint8_t dogAbility = 0;
    std::uint16_t horseAffection = 0;
    std::uint16_t horseAbility = 0;
    std::uint8_t babyAffection = 0;
    std::uint8_t babyAbility = 0;
    std::uint8_t chickenAffection = 0;     // mean of 8 bytes
    std::uint8_t barnAnimalAffection = 0;  // mean of 16 bytes
    std::uint8_t spriteAffection = 0;      // mean of 7 bytes
    std::uint8_t spriteAbility = 0;        // mean of 21 bytes
    // The six marriage candidates, in the order of the relations page's columns.
    std::array<std::uint8_t, 6> bacheloretteAffection{};
    std::array<std::uint8_t, 6> bacheloretteMarried{};
};

struct BoySaveFormat {
    using Record = SaveValues;

    static constexpr std::array<savefile::OffsetRun, 35> kRuns{{
        // entry, offset, count, step
        {0, 0x3520, 3, 1},     // checksum, low byte first; 0x3523 is never touched
        {4, 0x1AD4, 4, 1},     // money
        {8, 0x03AC, 4, 2},     // toolboxItem: the tool box is (item, count) pairs
        {12, 0x03AD, 4, 2},    // toolboxCount
        {16, 0x1C69, 4, 4},    // rucksackItem: byte +1 of each 4-byte slot
        {20, 0x1C68, 4, 4},    // rucksackKind: byte +0 of each slot
        {24, 0x1C64, 1, 1},    // rucksackSize
        {25, 0x0220, 2, 1},    // houseSize, furniture[0]
        {27, 0x0223, 3, 1},    // furniture[1..3]
        {30, 0x002C, 1, 1},    // villas
        {33, 0x1C48, 1, 1},    // staminaMax
        {34, 0x1C4C, 3, 1},    // pedometer
        {37, 0x003C, 2, 1},    // year, seasonDay
        {39, 0x1CB6, 2, 1},    // dogAffection
        {41, 0x1CB5, 1, 1},    // dogAbility
        {42, 0x006E, 2, 1},    // horseAffection
        {44, 0x006C, 2, 1},    // horseAbility
        {46, 0x1D0C, 1, 1},    // babyAffection
        {47, 0x1D29, 1, 1},    // babyAbility
        {48, 0x0472, 8, 48},   // chickenAffection: one byte in each chicken's record
        {56, 0x0666, 16, 60},  // barnAnimalAffection: one byte in each cow's or sheep's record
        {72, 0x2044, 7, 36},   // spriteAffection: byte +0 of each sprite's record
        {79, 0x2050, 3, 1},    // spriteAbility: bytes +12..+14 of sprite 0
        {82, 0x2074, 3, 1},    //   sprite 1
        {85, 0x2098, 3, 1},    //   sprite 2
        {88, 0x20BC, 3, 1},    //   sprite 3
        {91, 0x20E0, 3, 1},    //   sprite 4
        {94, 0x2104, 3, 1},    //   sprite 5
        {97, 0x2128, 3, 1},    //   sprite 6
        {100, 0x1DAD, 2, 1},   // candidate 0: affection, married
        {102, 0x1E69, 2, 1},   // candidate 1
        {104, 0x1EF9, 2, 1},   // candidate 2
        {106, 0x1F25, 2, 1},   // candidate 3
        {108, 0x1F79, 2, 1},   // candidate 4
        {110, 0x1FF9, 2, 1},   // candidate 5
    }};
    static constexpr savefile::OffsetTable kOffsets = savefile::offsetsFromRuns(kRuns);

    static constexpr std::array<savefile::FieldSpec<SaveValues>, 25> kFields{{
        savefile::field<&SaveValues::money>("money", {.firstEntry = 4, .bytes = 4}),
        savefile::field<&SaveValues::toolboxItem>("toolboxItem", {.firstEntry = 8}),
        savefile::field<&SaveValues::toolboxCount>("toolboxCount", {.firstEntry = 12}),
        savefile::field<&SaveValues::rucksackItem>("rucksackItem", {.firstEntry = 16}),
        savefile::field<&SaveValues::rucksackKind>("rucksackKind", {.firstEntry = 20}),
        savefile::field<&SaveValues::rucksackSize>("rucksackSize", {.firstEntry = 24}),
        savefile::field<&SaveValues::houseSize>("houseSize", {.firstEntry = 25}),
        savefile::field<&SaveValues::furniture>("furniture", {.firstEntry = 26}),
        savefile::field<&SaveValues::villas>("villas", {.firstEntry = 30}),
        savefile::field<&SaveValues::staminaMax>("staminaMax", {.firstEntry = 33}),
        savefile::field<&SaveValues::pedometer>("pedometer", {.firstEntry = 34, .bytes = 3}),
        savefile::field<&SaveValues::year>("year", {.firstEntry = 37}),
        savefile::field<&SaveValues::seasonDay>("seasonDay", {.firstEntry = 38}),
        savefile::field<&SaveValues::dogAffection>("dogAffection", {.firstEntry = 39, .bytes = 2}),
        savefile::field<&SaveValues::dogAbility>("dogAbility", {.firstEntry = 41}),
        savefile::field<&SaveValues::horseAffection>("horseAffection", {.firstEntry = 42, .bytes = 2}),
        savefile::field<&SaveValues::horseAbility>("horseAbility", {.firstEntry = 44, .bytes = 2}),
        savefile::field<&SaveValues::babyAffection>("babyAffection", {.firstEntry = 46}),
        savefile::field<&SaveValues::babyAbility>("babyAbility", {.firstEntry = 47}),
        savefile::field<&SaveValues::chickenAffection>("chickenAffection", {.firstEntry = 48, .group = 8}),
        savefile::field<&SaveValues::barnAnimalAffection>("barnAnimalAffection", {.firstEntry = 56, .group = 16}),
        savefile::field<&SaveValues::spriteAffection>("spriteAffection", {.firstEntry = 72, .group = 7}),
        savefile::field<&SaveValues::spriteAbility>("spriteAbility", {.firstEntry = 79, .group = 21}),
        savefile::field<&SaveValues::bacheloretteAffection>("bacheloretteAffection", {.firstEntry = 100, .stride = 2}),
        savefile::field<&SaveValues::bacheloretteMarried>("bacheloretteMarried", {.firstEntry = 101, .stride = 2}),
    }};
};

static_assert(savefile::usedEntries(BoySaveFormat::kOffsets) == 109);
static_assert(savefile::highestOffset(BoySaveFormat::kOffsets) == 0x3522);
static_assert(savefile::offsetsDistinct(BoySaveFormat::kOffsets));
static_assert(BoySaveFormat::kOffsets[55] == 0x05C2 && BoySaveFormat::kOffsets[71] == 0x09EA);
static_assert(BoySaveFormat::kOffsets[78] == 0x211C && BoySaveFormat::kOffsets[99] == 0x212A);
static_assert(savefile::fieldsCoverTable(BoySaveFormat::kFields, BoySaveFormat::kOffsets));

using CSaveImage = savefile::CSaveImageBase<BoySaveFormat>;
