#pragma once
// The bytes a save should hold after an edit: the original with the changed
// values poked in and the checksum moved by the difference of every other
// table byte, as the save image writes it.

#include <cstdint>

#include "boysave/save_format.h"
#include "save_bytes.h"

template <class Format>
Bytes withChecksum(const Bytes& original, Bytes changed) {
    const auto& o = Format::kOffsets;
    std::uint32_t sum = storedChecksum<Format>(original);
    for (std::size_t i = savefile::kFirstValueEntry; i < o.size(); ++i) {
        if (o[i] != 0) sum += static_cast<std::uint32_t>(changed[o[i]] - original[o[i]]);
    }
    for (std::size_t k = 0; k < savefile::kChecksumEntries; ++k)
        changed[o[k]] = static_cast<std::uint8_t>(sum >> (8 * k));
    return changed;
}
