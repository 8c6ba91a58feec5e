/*
 * Builds a seeded pseudo-random image, then writes its fixed header byte and header checksum.
 */
#pragma once
// A stand-in cartridge image: random bytes with a valid header.

#include <cstdint>
#include <random>
#include <vector>

#include "rompatch/rom_patch.h"

// Writes the fixed byte first, then stores the negated sum of 0x19 and the bytes before
// kHeaderLast, making the total plus the stored byte 0 modulo 256.
inline void sealCartridgeHeader(std::vector<std::uint8_t>& image) {
    image[rompatch::kFixedByteOffset] = rompatch::kFixedByte;
    unsigned sum = 0x19;
    for (std::uint32_t i = rompatch::kHeaderFirst; i < rompatch::kHeaderLast; ++i) sum += image[i];
    image[rompatch::kHeaderLast] = static_cast<std::uint8_t>(-sum);
}

// A given seed gives the same bytes on every run, and each 32-bit draw keeps only its low byte.
inline std::vector<std::uint8_t> makeCartridgeImage(std::size_t size = rompatch::kMinimumRomSize + 4096,
                                                    unsigned seed = 1) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> image(size);
    for (auto& b : image) b = static_cast<std::uint8_t>(random());
    sealCartridgeHeader(image);
    return image;
}
