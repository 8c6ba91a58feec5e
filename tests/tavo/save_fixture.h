#pragma once
// Stand-in battery saves: random bytes long enough for either edition's table.

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "boysave/save_values.h"
#include "girleditor/girl_save_values.h"

template <class Format>
inline constexpr std::size_t kMinimumSaveSize = savefile::highestOffset(Format::kOffsets) + 1;

// Long enough for both editions, so one file serves either.
inline constexpr std::size_t kSaveSize =
    std::max(kMinimumSaveSize<BoySaveFormat>, kMinimumSaveSize<GirlSaveFormat>) + 64;

// Too short for either edition.
inline constexpr std::size_t kShortSaveSize =
    std::min(kMinimumSaveSize<BoySaveFormat>, kMinimumSaveSize<GirlSaveFormat>) - 1;

inline std::vector<std::uint8_t> randomSave(unsigned seed, std::size_t size = kSaveSize) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}
