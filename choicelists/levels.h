#pragma once
// The four levels ("低", "中", "高", "满") that affection and ability values are
// shown as. The bounds are thirds of the range; the top level holds only the
// full value, and every value written for a level lies inside that level, so
// a saved level loads again as itself.

#include <array>
#include <cstdint>

namespace choicelists {

inline constexpr int kLevels = 4;
inline constexpr std::array<std::uint8_t, kLevels> kByteOfLevel{40, 130, 210, 255};
inline constexpr std::array<std::uint16_t, kLevels> kWordOfLevel{10000, 30000, 50000, 65535};

constexpr int levelFromByte(std::uint8_t v) { return v < 0x55 ? 0 : v < 0xAA ? 1 : v < 0xFF ? 2 : 3; }
constexpr int levelFromWord(std::uint16_t v) { return v < 0x5555 ? 0 : v < 0xAAAA ? 1 : v < 0xFFFF ? 2 : 3; }
constexpr std::uint8_t byteFromLevel(int level) { return kByteOfLevel.at(static_cast<std::size_t>(level)); }
constexpr std::uint16_t wordFromLevel(int level) { return kWordOfLevel.at(static_cast<std::size_t>(level)); }

constexpr bool levelsRoundTrip() {
    for (int level = 0; level < kLevels; ++level) {
        if (levelFromByte(byteFromLevel(level)) != level || levelFromWord(wordFromLevel(level)) != level) return false;
    }
    return true;
}
static_assert(levelsRoundTrip(), "a written level must load again as itself");

}  // namespace choicelists
