#pragma once
// Saves for driving the editors' windows: random bytes whose every value has
// its row or box and whose groups are even, so that saving one unchanged
// writes back the bytes it was read from and only what a test changes moves.
// The values differ from their neighbours', so that a control showing the
// value next to its own shows.

#include <cstdint>
#include <utility>

#include "save_bytes.h"

inline Bytes plainBoySave(unsigned seed = 1) {
    using F = BoySaveFormat;
    Bytes b = randomSave<F>(seed);
    const std::pair<const char*, std::uint32_t> scalars[] = {
        {"money", 123456},
        {"houseSize", 1},
        {"villas", 5},
        {"staminaMax", 0x64},
        {"pedometer", 1234},
        {"year", 3},
        {"seasonDay", 0x77},
        {"rucksackSize", 4},
        {"dogAbility", 130},
        {"babyAffection", 40},
        {"babyAbility", 130},
        {"chickenAffection", 210},
        {"barnAnimalAffection", 130},
        {"spriteAffection", 255},
        {"spriteAbility", 130},
        {"dogAffection", 30000},
        {"horseAffection", 10000},
        {"horseAbility", 50000},
    };
    for (const auto& [name, value] : scalars) poke<F>(b, name, 0, value);
    for (std::size_t k = 0; k < 4; ++k) {
        poke<F>(b, "furniture", k, k == 0 ? 0xFF : 0x00);
        poke<F>(b, "toolboxItem", k, 0x10 + k);
        poke<F>(b, "toolboxCount", k, 5 + k);
        poke<F>(b, "rucksackItem", k, 0x20 + k);
        poke<F>(b, "rucksackKind", k, 0x00);
    }
    for (std::size_t k = 0; k < 6; ++k) {
        poke<F>(b, "bacheloretteAffection", k, 210);
        poke<F>(b, "bacheloretteMarried", k, k == 2 ? 0xFF : 0x00);
    }
    return b;
}

inline Bytes plainGirlSave(unsigned seed = 1) {
    using F = GirlSaveFormat;
    Bytes b = randomSave<F>(seed);
    const std::pair<const char*, std::uint32_t> scalars[] = {
        {"money", 5000},     {"rucksackSize", 4},      {"staminaMax", 0x50},   {"villas", 5},
        {"houseSize", 2},    {"toolboxItem", 0x2A},    {"toolboxCount", 9},    {"dogAffection", 30000},
        {"dogAbility", 210}, {"spriteAffection", 210}, {"spriteAbility", 210},
    };
    for (const auto& [name, value] : scalars) poke<F>(b, name, 0, value);
    for (std::size_t k = 0; k < 4; ++k) poke<F>(b, "furniture", k, 0x00);
    return b;
}
