#pragma once
// How a battery save's byte table and its typed record describe each other.
//
// A save format names, for each of its 150 byte positions, the file offset of
// that byte (0: the position has no byte in the file), and for each field of
// its record the positions that carry it. Loading and saving are the same
// mechanism for every format; only these two tables differ.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace savefile {

inline constexpr std::size_t kEntries = 150;
using OffsetTable = std::array<std::uint32_t, kEntries>;

// The longest file taken as a save. No battery save is longer than 128 KiB,
// and the containers emulators and flash carts wrap one in (0xFF padding, a
// clock footer) stay well under this; a longer file is a cartridge image or a
// save state chosen by mistake, and writing the table into it would damage it.
inline constexpr std::uint64_t kLargestSaveSize = 512 * 1024;

// Table positions 0 to 2 hold the 24-bit checksum, low byte first; position 3
// is never used.
inline constexpr std::size_t kChecksumEntries = 3;
inline constexpr std::size_t kFirstValueEntry = 4;

// `count` consecutive table positions from `entry` whose file offsets start at
// `offset` and grow by `step`.
struct OffsetRun {
    std::size_t entry;
    std::uint32_t offset;
    std::size_t count;
    std::uint32_t step;
};

template <std::size_t N>
constexpr OffsetTable offsetsFromRuns(const std::array<OffsetRun, N>& runs) {
    OffsetTable table{};
    for (const OffsetRun& run : runs) {
        for (std::size_t k = 0; k < run.count; ++k) {
            table[run.entry + k] = run.offset + static_cast<std::uint32_t>(k) * run.step;
        }
    }
    return table;
}

constexpr std::size_t usedEntries(const OffsetTable& table) {
    std::size_t used = 0;
    for (std::uint32_t offset : table) used += offset != 0 ? 1 : 0;
    return used;
}

constexpr std::uint32_t highestOffset(const OffsetTable& table) {
    std::uint32_t highest = 0;
    for (std::uint32_t offset : table) highest = offset > highest ? offset : highest;
    return highest;
}

constexpr bool offsetsDistinct(const OffsetTable& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        for (std::size_t j = i + 1; j < table.size(); ++j) {
            if (table[i] != 0 && table[i] == table[j]) return false;
        }
    }
    return true;
}

// One field of a record: `elements` values (1 for a scalar), element e taking
// `bytes` positions (little-endian) from `firstEntry + e * stride`. A group
// field is one byte value standing for `group` positions: it loads as their
// mean rounded down and is saved into every one of them.
template <class Record>
struct FieldSpec {
    std::string_view name;
    unsigned bits;  // width of one element in the record
    std::size_t elements;
    std::size_t firstEntry;
    std::size_t stride;
    std::size_t bytes;
    std::size_t group;
    std::uint32_t (*get)(const Record&, std::size_t);
    void (*set)(Record&, std::size_t, std::uint32_t);

    constexpr std::size_t entryOf(std::size_t element, std::size_t index) const {
        return firstEntry + element * stride + index;
    }
    constexpr std::size_t width() const { return group > 1 ? group : bytes; }
    constexpr std::uint32_t maximum() const { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u; }
};

namespace detail {

template <class T>
struct MemberOf;
template <class C, class M>
struct MemberOf<M C::*> {
    using Record = C;
    using Member = M;
};

template <class M>
struct Shape {
    using Element = M;
    static constexpr std::size_t elements = 1;
};
template <class E, std::size_t N>
struct Shape<std::array<E, N>> {
    using Element = E;
    static constexpr std::size_t elements = N;
};

template <auto Member>
using RecordOf = typename MemberOf<decltype(Member)>::Record;
template <auto Member>
using ShapeOf = Shape<typename MemberOf<decltype(Member)>::Member>;

template <auto Member>
std::uint32_t getMember(const RecordOf<Member>& record, std::size_t i) {
    if constexpr (ShapeOf<Member>::elements == 1) {
        return record.*Member;
    } else {
        return (record.*Member)[i];
    }
}

template <auto Member>
void setMember(RecordOf<Member>& record, std::size_t i, std::uint32_t value) {
    using Element = typename ShapeOf<Member>::Element;
    if constexpr (ShapeOf<Member>::elements == 1) {
        record.*Member = static_cast<Element>(value);
    } else {
        (record.*Member)[i] = static_cast<Element>(value);
    }
}

}  // namespace detail

struct Layout {
    std::size_t firstEntry;
    std::size_t bytes = 1;   // little-endian bytes per element
    std::size_t stride = 0;  // positions between elements; 0 means `bytes`
    std::size_t group = 1;   // positions one group value stands for
};

template <auto Member>
constexpr FieldSpec<detail::RecordOf<Member>> field(std::string_view name, Layout layout) {
    using Shape = detail::ShapeOf<Member>;
    static_assert(std::is_unsigned_v<typename Shape::Element>, "record fields are unsigned");
    const std::size_t stride = layout.stride != 0 ? layout.stride : (layout.group > 1 ? layout.group : layout.bytes);
    return {name,
            static_cast<unsigned>(sizeof(typename Shape::Element) * 8),
            Shape::elements,
            layout.firstEntry,
            stride,
            layout.bytes,
            layout.group,
            &detail::getMember<Member>,
            &detail::setMember<Member>};
}

// Every position with an offset, apart from the checksum's, belongs to exactly
// one field, and every field position has an offset.
template <class Record, std::size_t N>
constexpr bool fieldsCoverTable(const std::array<FieldSpec<Record>, N>& fields, const OffsetTable& table) {
    std::array<int, kEntries> owners{};
    for (const auto& f : fields) {
        for (std::size_t e = 0; e < f.elements; ++e) {
            for (std::size_t k = 0; k < f.width(); ++k) {
                const std::size_t entry = f.entryOf(e, k);
                if (entry < kFirstValueEntry || entry >= kEntries || table[entry] == 0) return false;
                ++owners[entry];
            }
        }
    }
    for (std::size_t i = kFirstValueEntry; i < kEntries; ++i) {
        if (owners[i] != (table[i] != 0 ? 1 : 0)) return false;
    }
    return table[0] != 0 && table[1] != 0 && table[2] != 0 && table[3] == 0;
}

}  // namespace savefile
