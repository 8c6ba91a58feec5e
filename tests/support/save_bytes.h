#pragma once
// Save files built in the test: random bytes of a format's length, with
// chosen values poked in through the format's own field table, and the checks
// every save must pass afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "boysave/save_format.h"
#include "boysave/save_values.h"
#include "girleditor/girl_save_values.h"

using Bytes = std::vector<std::uint8_t>;

// The shortest a save of the format may be.
template <class Format>
inline constexpr std::size_t kMinimumSize = savefile::highestOffset(Format::kOffsets) + 1;

// A file long enough for either edition's table, so that one serves both.
struct EitherEdition;
template <>
inline constexpr std::size_t kMinimumSize<EitherEdition> = std::max(kMinimumSize<BoySaveFormat>,
                                                                    kMinimumSize<GirlSaveFormat>);

// Too short for either edition.
inline constexpr std::size_t kShortSaveSize = std::min(kMinimumSize<BoySaveFormat>, kMinimumSize<GirlSaveFormat>) - 1;

inline Bytes randomBytes(unsigned seed, std::size_t size) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

template <class Format>
Bytes randomSave(unsigned seed, std::size_t extra = 32) {
    return randomBytes(seed, kMinimumSize<Format> + extra);
}

template <class Format>
const savefile::FieldSpec<typename Format::Record>& fieldOf(std::string_view name) {
    for (const auto& f : Format::kFields) {
        if (f.name == name) return f;
    }
    ADD_FAILURE() << "no field " << name;
    return Format::kFields[0];
}

template <class Format>
std::size_t offsetOf(std::string_view name, std::size_t element = 0, std::size_t byte = 0) {
    return Format::kOffsets[fieldOf<Format>(name).entryOf(element, byte)];
}

// Writes `value` into the file bytes of one field element: little-endian, or
// into every byte of a group.
template <class Format>
void poke(Bytes& bytes, std::string_view name, std::size_t element, std::uint32_t value) {
    const auto& f = fieldOf<Format>(name);
    for (std::size_t k = 0; k < f.width(); ++k) {
        const std::uint32_t shift = f.group > 1 ? 0 : static_cast<std::uint32_t>(8 * k);
        bytes[Format::kOffsets[f.entryOf(element, k)]] = static_cast<std::uint8_t>(value >> shift);
    }
}

// The value the file holds for one field element (a group reads as its mean).
template <class Format>
std::uint32_t peek(const Bytes& bytes, std::string_view name, std::size_t element = 0) {
    const auto& f = fieldOf<Format>(name);
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < f.width(); ++k) {
        const std::uint8_t b = bytes[Format::kOffsets[f.entryOf(element, k)]];
        value = f.group > 1 ? value + b : value | (std::uint32_t{b} << (8 * k));
    }
    return f.group > 1 ? value / static_cast<std::uint32_t>(f.group) : value;
}

template <class Format>
std::uint32_t storedChecksum(const Bytes& bytes) {
    const auto& o = Format::kOffsets;
    return bytes[o[0]] | (bytes[o[1]] << 8) | (bytes[o[2]] << 16);
}

// Nothing outside the table changed, nor the length, and the stored checksum
// moved by exactly the sum of the other table bytes' differences.
template <class Format>
void expectConsistentSave(const Bytes& before, const Bytes& after) {
    ASSERT_EQ(before.size(), after.size());
    const auto& o = Format::kOffsets;
    std::vector<bool> inTable(before.size());
    for (std::uint32_t offset : o) {
        if (offset != 0) inTable.at(offset) = true;
    }
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const bool checksumByte = i == o[0] || i == o[1] || i == o[2];
        if (!inTable[i]) {
            EXPECT_EQ(before[i], after[i]) << "byte outside the table changed at " << i;
        } else if (!checksumByte) {
            sum += static_cast<std::int64_t>(after[i]) - before[i];
        }
    }
    EXPECT_EQ(storedChecksum<Format>(after),
              static_cast<std::uint32_t>((storedChecksum<Format>(before) + sum) & 0xFFFFFF));
}
