/*
 * Lists, for each save edition, every documented file byte as a row that ties an offset to a
 * record field, an element of that field and a byte position. Each edition also gets its checksum
 * bytes and minimum length, and the cartridge patch has its own list of bytes. Fields are reached
 * through pointers to members of the record types, so no row goes through the programs' own
 * tables. valueIn gathers the rows of one field element and rebuilds its value from a file, and
 * put spreads a value back over the same rows. The Boy and Girl structs bundle each edition's
 * tables, so both functions take the edition as a template argument.
 */
#pragma once
// Where every value of the two save editions and of the cartridge patch lives
// in its file, typed out offset by offset from the file formats'
// documentation. Nothing here is taken from the programs' own tables: a test
// that holds the programs to these tables notices an offset that is off by
// one, two elements or fields that trade places, and a value stored high
// byte first.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "boysave/save_values.h"
#include "girleditor/girl_save_values.h"

namespace documented {

// A record field reached directly, not through the programs' field tables.
template <class Record>
struct Field {
    // The field's identity. valueIn and put match rows by comparing this name, not the function
    // pointers, so every name in one edition's table must be distinct, and two Field objects with
    // the same name count as one field.
    std::string_view name;
    // Reads one element. For a plain integer member the element index is ignored, which is why
    // scalar fields use element 0 in the tables.
    std::uint32_t (*get)(const Record&, std::size_t element);
    // Writes one element, narrowing the 32-bit value to the member's type by static_cast, so bits
    // beyond that type are dropped.
    void (*set)(Record&, std::size_t element, std::uint32_t value);
};

// Builds a Field for the member Member of Record. The lambdas capture nothing, so they convert to
// the plain function pointers Field holds, and the result can be constexpr. Member must point to
// an integral member or to a container with operator[] and value_type, such as std::array;
// anything else fails to compile in the else branch.
template <class Record, auto Member>
constexpr Field<Record> field(std::string_view name) {
    return {
        name,
        [](const Record& r, std::size_t e) -> std::uint32_t {
            // Chosen at compile time, so the indexing branch is never instantiated for an integral
            // member, where (r.*Member)[e] would not compile.
            if constexpr (std::is_integral_v<std::remove_cvref_t<decltype(r.*Member)>>) {
                (void)e;
                return r.*Member;
            } else {
                return (r.*Member)[e];
            }
        },
        [](Record& r, std::size_t e, std::uint32_t v) {
            using Member_t = std::remove_cvref_t<decltype(r.*Member)>;
            if constexpr (std::is_integral_v<Member_t>) {
                (void)e;
                r.*Member = static_cast<Member_t>(v);
            } else {
                (r.*Member)[e] = static_cast<typename Member_t::value_type>(v);
            }
        },
    };
}

// A byte index that no real position uses: plain rows use 0 to 3 for a value stored lowest byte
// first.
inline constexpr unsigned kGroupMember = 0xFF;

// One byte of a save: the file offset, the value it belongs to, and which
// byte of that value it is (0 the lowest), or kGroupMember for one of the
// bytes a group value stands for.
template <class Record>
struct Byte {
    std::uint32_t offset;
    Field<Record> field;
    // Index into an array field, and 0 for scalar fields.
    std::size_t element;
    // The shift position from 0 to 3, so byte 2 supplies bits 16 to 23; or kGroupMember.
    unsigned byte;
};

namespace boy {
using R = SaveValues;
// Each constant wraps one SaveValues member under that member's name. The rows below refer to
// these constants, and tests pass them to valueIn and put.
inline constexpr auto money = field<R, &R::money>("money");
inline constexpr auto toolboxItem = field<R, &R::toolboxItem>("toolboxItem");
inline constexpr auto toolboxCount = field<R, &R::toolboxCount>("toolboxCount");
inline constexpr auto rucksackItem = field<R, &R::rucksackItem>("rucksackItem");
inline constexpr auto rucksackKind = field<R, &R::rucksackKind>("rucksackKind");
inline constexpr auto rucksackSize = field<R, &R::rucksackSize>("rucksackSize");
inline constexpr auto houseSize = field<R, &R::houseSize>("houseSize");
inline constexpr auto furniture = field<R, &R::furniture>("furniture");
inline constexpr auto villas = field<R, &R::villas>("villas");
inline constexpr auto staminaMax = field<R, &R::staminaMax>("staminaMax");
inline constexpr auto pedometer = field<R, &R::pedometer>("pedometer");
inline constexpr auto year = field<R, &R::year>("year");
inline constexpr auto seasonDay = field<R, &R::seasonDay>("seasonDay");
inline constexpr auto dogAffection = field<R, &R::dogAffection>("dogAffection");
inline constexpr auto dogAbility = field<R, &R::dogAbility>("dogAbility");
inline constexpr auto horseAffection = field<R, &R::horseAffection>("horseAffection");
inline constexpr auto horseAbility = field<R, &R::horseAbility>("horseAbility");
inline constexpr auto babyAffection = field<R, &R::babyAffection>("babyAffection");
inline constexpr auto babyAbility = field<R, &R::babyAbility>("babyAbility");
inline constexpr auto chickenAffection = field<R, &R::chickenAffection>("chickenAffection");
inline constexpr auto barnAnimalAffection = field<R, &R::barnAnimalAffection>("barnAnimalAffection");
inline constexpr auto spriteAffection = field<R, &R::spriteAffection>("spriteAffection");
inline constexpr auto spriteAbility = field<R, &R::spriteAbility>("spriteAbility");
inline constexpr auto bacheloretteAffection = field<R, &R::bacheloretteAffection>("bacheloretteAffection");
inline constexpr auto bacheloretteMarried = field<R, &R::bacheloretteMarried>("bacheloretteMarried");

// Checksum bytes carry no field and have no rows in kBytes.
inline constexpr std::array<std::uint32_t, 3> kChecksum{0x3520, 0x3521, 0x3522};
// The last checksum byte, 0x3522, is offset 13602, so 13603 is the length that just reaches it.
inline constexpr std::size_t kMinimumLength = 13603;
inline constexpr unsigned G = kGroupMember;

// clang-format off
inline constexpr std::array<Byte<R>, 106> kBytes{{
    {0x1AD4, money, 0, 0},
    {0x1AD5, money, 0, 1},
    {0x1AD6, money, 0, 2},
    {0x1AD7, money, 0, 3},
    {0x03AC, toolboxItem, 0, 0},
    {0x03AE, toolboxItem, 1, 0},
    {0x03B0, toolboxItem, 2, 0},
    {0x03B2, toolboxItem, 3, 0},
    {0x03AD, toolboxCount, 0, 0},
    {0x03AF, toolboxCount, 1, 0},
    {0x03B1, toolboxCount, 2, 0},
    {0x03B3, toolboxCount, 3, 0},
    {0x1C69, rucksackItem, 0, 0},
    {0x1C6D, rucksackItem, 1, 0},
    {0x1C71, rucksackItem, 2, 0},
    {0x1C75, rucksackItem, 3, 0},
    {0x1C68, rucksackKind, 0, 0},
    {0x1C6C, rucksackKind, 1, 0},
    {0x1C70, rucksackKind, 2, 0},
    {0x1C74, rucksackKind, 3, 0},
    {0x1C64, rucksackSize, 0, 0},
    {0x0220, houseSize, 0, 0},
    {0x0221, furniture, 0, 0},
    {0x0223, furniture, 1, 0},
    {0x0224, furniture, 2, 0},
    {0x0225, furniture, 3, 0},
    {0x002C, villas, 0, 0},
    {0x1C48, staminaMax, 0, 0},
    {0x1C4C, pedometer, 0, 0},
    {0x1C4D, pedometer, 0, 1},
    {0x1C4E, pedometer, 0, 2},
    {0x003C, year, 0, 0},
    {0x003D, seasonDay, 0, 0},
    {0x1CB6, dogAffection, 0, 0},
    {0x1CB7, dogAffection, 0, 1},
    {0x1CB5, dogAbility, 0, 0},
    {0x006E, horseAffection, 0, 0},
    {0x006F, horseAffection, 0, 1},
    {0x006C, horseAbility, 0, 0},
    {0x006D, horseAbility, 0, 1},
    {0x1D0C, babyAffection, 0, 0},
    {0x1D29, babyAbility, 0, 0},
    {0x0472, chickenAffection, 0, G},
    {0x04A2, chickenAffection, 0, G},
    {0x04D2, chickenAffection, 0, G},
    {0x0502, chickenAffection, 0, G},
    {0x0532, chickenAffection, 0, G},
    {0x0562, chickenAffection, 0, G},
    {0x0592, chickenAffection, 0, G},
    {0x05C2, chickenAffection, 0, G},
    {0x0666, barnAnimalAffection, 0, G},
    {0x06A2, barnAnimalAffection, 0, G},
    {0x06DE, barnAnimalAffection, 0, G},
    {0x071A, barnAnimalAffection, 0, G},
    {0x0756, barnAnimalAffection, 0, G},
    {0x0792, barnAnimalAffection, 0, G},
    {0x07CE, barnAnimalAffection, 0, G},
    {0x080A, barnAnimalAffection, 0, G},
    {0x0846, barnAnimalAffection, 0, G},
    {0x0882, barnAnimalAffection, 0, G},
    {0x08BE, barnAnimalAffection, 0, G},
    {0x08FA, barnAnimalAffection, 0, G},
    {0x0936, barnAnimalAffection, 0, G},
    {0x0972, barnAnimalAffection, 0, G},
    {0x09AE, barnAnimalAffection, 0, G},
    {0x09EA, barnAnimalAffection, 0, G},
    {0x2044, spriteAffection, 0, G},
    {0x2068, spriteAffection, 0, G},
    {0x208C, spriteAffection, 0, G},
    {0x20B0, spriteAffection, 0, G},
    {0x20D4, spriteAffection, 0, G},
    {0x20F8, spriteAffection, 0, G},
    {0x211C, spriteAffection, 0, G},
    {0x2050, spriteAbility, 0, G},
    {0x2051, spriteAbility, 0, G},
    {0x2052, spriteAbility, 0, G},
    {0x2074, spriteAbility, 0, G},
    {0x2075, spriteAbility, 0, G},
    {0x2076, spriteAbility, 0, G},
    {0x2098, spriteAbility, 0, G},
    {0x2099, spriteAbility, 0, G},
    {0x209A, spriteAbility, 0, G},
    {0x20BC, spriteAbility, 0, G},
    {0x20BD, spriteAbility, 0, G},
    {0x20BE, spriteAbility, 0, G},
    {0x20E0, spriteAbility, 0, G},
    {0x20E1, spriteAbility, 0, G},
    {0x20E2, spriteAbility, 0, G},
    {0x2104, spriteAbility, 0, G},
    {0x2105, spriteAbility, 0, G},
    {0x2106, spriteAbility, 0, G},
    {0x2128, spriteAbility, 0, G},
    {0x2129, spriteAbility, 0, G},
    {0x212A, spriteAbility, 0, G},
    {0x1DAD, bacheloretteAffection, 0, 0},
    {0x1DAE, bacheloretteMarried, 0, 0},
    {0x1E69, bacheloretteAffection, 1, 0},
    {0x1E6A, bacheloretteMarried, 1, 0},
    {0x1EF9, bacheloretteAffection, 2, 0},
    {0x1EFA, bacheloretteMarried, 2, 0},
    {0x1F25, bacheloretteAffection, 3, 0},
    {0x1F26, bacheloretteMarried, 3, 0},
    {0x1F79, bacheloretteAffection, 4, 0},
    {0x1F7A, bacheloretteMarried, 4, 0},
    {0x1FF9, bacheloretteAffection, 5, 0},
    {0x1FFA, bacheloretteMarried, 5, 0},
}};
// clang-format on
}  // namespace boy

namespace girl {
using R = GirlSaveValues;
// Same pattern for GirlSaveValues. This edition documents fewer values, and its toolbox fields
// have rows for element 0 only.
inline constexpr auto money = field<R, &R::money>("money");
inline constexpr auto rucksackSize = field<R, &R::rucksackSize>("rucksackSize");
inline constexpr auto staminaMax = field<R, &R::staminaMax>("staminaMax");
inline constexpr auto villas = field<R, &R::villas>("villas");
inline constexpr auto houseSize = field<R, &R::houseSize>("houseSize");
inline constexpr auto furniture = field<R, &R::furniture>("furniture");
inline constexpr auto toolboxItem = field<R, &R::toolboxItem>("toolboxItem");
inline constexpr auto toolboxCount = field<R, &R::toolboxCount>("toolboxCount");
inline constexpr auto dogAffection = field<R, &R::dogAffection>("dogAffection");
inline constexpr auto dogAbility = field<R, &R::dogAbility>("dogAbility");
inline constexpr auto spriteAffection = field<R, &R::spriteAffection>("spriteAffection");
inline constexpr auto spriteAbility = field<R, &R::spriteAbility>("spriteAbility");

inline constexpr std::array<std::uint32_t, 3> kChecksum{0x355C, 0x355D, 0x355E};
// 0x355E is 13662, so 13663 is one past the last checksum byte.
inline constexpr std::size_t kMinimumLength = 13663;
inline constexpr unsigned G = kGroupMember;

// clang-format off
inline constexpr std::array<Byte<R>, 45> kBytes{{
    {0x1AE4, money, 0, 0},
    {0x1AE5, money, 0, 1},
    {0x1AE6, money, 0, 2},
    {0x1AE7, money, 0, 3},
    {0x1C74, rucksackSize, 0, 0},
    {0x1C58, staminaMax, 0, 0},
    {0x002C, villas, 0, 0},
    {0x0220, houseSize, 0, 0},
    {0x0221, furniture, 0, 0},
    {0x0223, furniture, 1, 0},
    {0x0224, furniture, 2, 0},
    {0x0225, furniture, 3, 0},
    {0x03AC, toolboxItem, 0, 0},
    {0x03AD, toolboxCount, 0, 0},
    {0x1CC6, dogAffection, 0, 0},
    {0x1CC7, dogAffection, 0, 1},
    {0x1CC5, dogAbility, 0, 0},
    {0x205C, spriteAffection, 0, G},
    {0x2080, spriteAffection, 0, G},
    {0x20A4, spriteAffection, 0, G},
    {0x20C8, spriteAffection, 0, G},
    {0x20EC, spriteAffection, 0, G},
    {0x2110, spriteAffection, 0, G},
    {0x2134, spriteAffection, 0, G},
    {0x2068, spriteAbility, 0, G},
    {0x2069, spriteAbility, 0, G},
    {0x206A, spriteAbility, 0, G},
    {0x208C, spriteAbility, 0, G},
    {0x208D, spriteAbility, 0, G},
    {0x208E, spriteAbility, 0, G},
    {0x20B0, spriteAbility, 0, G},
    {0x20B1, spriteAbility, 0, G},
    {0x20B2, spriteAbility, 0, G},
    {0x20D4, spriteAbility, 0, G},
    {0x20D5, spriteAbility, 0, G},
    {0x20D6, spriteAbility, 0, G},
    {0x20F8, spriteAbility, 0, G},
    {0x20F9, spriteAbility, 0, G},
    {0x20FA, spriteAbility, 0, G},
    {0x211C, spriteAbility, 0, G},
    {0x211D, spriteAbility, 0, G},
    {0x211E, spriteAbility, 0, G},
    {0x2140, spriteAbility, 0, G},
    {0x2141, spriteAbility, 0, G},
    {0x2142, spriteAbility, 0, G},
}};
// clang-format on
}  // namespace girl

// Every table byte of an edition: its checksum bytes and its value bytes.
struct Boy {
    using Format = BoySaveFormat;
    using Record = SaveValues;
    // References to the namespaced tables, so that valueIn and put, given Boy or Girl as Layout,
    // reach them as Layout::kBytes and Layout::kChecksum.
    static constexpr const auto& kBytes = boy::kBytes;
    static constexpr const auto& kChecksum = boy::kChecksum;
    static constexpr std::size_t kMinimumLength = boy::kMinimumLength;
};
struct Girl {
    using Format = GirlSaveFormat;
    using Record = GirlSaveValues;
    static constexpr const auto& kBytes = girl::kBytes;
    static constexpr const auto& kChecksum = girl::kChecksum;
    static constexpr std::size_t kMinimumLength = girl::kMinimumLength;
};
// Counts every documented byte per edition, rows plus checksum bytes (106 + 3 and 45 + 3), so a
// row added or dropped by accident stops the build.
static_assert(Boy::kBytes.size() + Boy::kChecksum.size() == 109);
static_assert(Girl::kBytes.size() + Girl::kChecksum.size() == 48);

// The value one field element holds in `file`, read from its documented
// bytes: little-endian, or a group's mean rounded down.
template <class Layout>
std::uint32_t valueIn(const std::vector<std::uint8_t>& file, const Field<typename Layout::Record>& field,
                      std::size_t element = 0) {
    // Plain rows are OR-ed into place by byte position, while group rows are summed and counted
    // instead.
    std::uint32_t value = 0;
    std::uint32_t members = 0;
    for (const auto& b : Layout::kBytes) {
        // Skips rows of other fields or other elements, so a field or element with no rows yields
        // 0.
        if (b.field.name != field.name || b.element != element) continue;
        if (b.byte == kGroupMember) {
            // operator[] checks no bounds, so file must be at least Layout::kMinimumLength long.
            value += file[b.offset];
            ++members;
        } else {
            // For example, money bytes 0x78, 0x56, 0x34 and 0x12 at 0x1AD4 to 0x1AD7 give
            // 0x12345678.
            value |= std::uint32_t{file[b.offset]} << (8 * b.byte);
        }
    }
    // Integer division rounds the mean down: group bytes 3 and 4 give 7 / 2 = 3. With no group
    // rows, the assembled value is returned as it is.
    return members > 0 ? value / members : value;
}

// Puts `value` into the documented bytes of one field element of `file`:
// little-endian, or into every byte of a group.
template <class Layout>
void put(std::vector<std::uint8_t>& file, const Field<typename Layout::Record>& field, std::size_t element,
         std::uint32_t value) {
    // Visits the same rows as valueIn, so a value written and read back comes out unchanged as
    // long as it fits the field's bytes; for a group, that means at most 255.
    for (const auto& b : Layout::kBytes) {
        if (b.field.name != field.name || b.element != element) continue;
        // A group row gets the low eight bits of value in every member. A plain row gets value
        // shifted down by its byte position and cut to eight bits, so 0x12345678 puts 0x56 into
        // byte 1.
        file[b.offset] = static_cast<std::uint8_t>(b.byte == kGroupMember ? value : value >> (8 * b.byte));
    }
}

// The cartridge patch: six bytes, written in this order.
struct PatchByte {
    std::uint32_t offset;
    std::uint8_t byte;
};
// Each pair writes two adjacent bytes. 0x9F6F5, the highest offset, is 653045, which gives
// kMinimumRomLength below.
inline constexpr std::array<PatchByte, 6> kPatch{{
    {0x9F6F4, 0x09},
    {0x9F6F5, 0x1C},
    {0xEA70, 0x00},
    {0xEA71, 0x1C},
    {0xEB18, 0x09},
    {0xEB19, 0x1C},
}};
// The shortest image the patch fits: one past its last byte.
inline constexpr std::size_t kMinimumRomLength = 653046;

}  // namespace documented
