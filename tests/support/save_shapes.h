#pragma once
// The shapes a battery save comes in from emulators, front ends and flash
// carts: the save's own bytes, then what the tools around it add, 0xFF
// padding or a footer (a real-time clock's, say). And files too large to be a
// save that players pick by mistake, each holding a readable save at its
// start, so that only its length can be the reason it is refused.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

struct SaveShape {
    const char* name;
    std::size_t saveSize;      // the battery save's own bytes
    std::size_t paddedSize;    // filled with 0xFF up to here
    std::size_t footerLength;  // random bytes after the padding

    std::size_t fileSize() const { return paddedSize + footerLength; }
};

inline constexpr SaveShape kSaveShapes[] = {
    {"32 KiB", 0x8000, 0x8000, 0},
    {"32 KiB padded with 0xFF to 64 KiB", 0x8000, 0x10000, 0},
    {"128 KiB", 0x20000, 0x20000, 0},
    {"128 KiB with a 16-byte clock footer", 0x20000, 0x20000, 16},
    {"32 KiB with a 7-byte footer", 0x8000, 0x8000, 7},
    {"32 KiB at the start of a 0x22000-byte container filled with 0xFF", 0x8000, 0x22000, 0},
    {"32 KiB padded with 0xFF to 512 KiB, the longest file taken", 0x8000, 0x80000, 0},
};

inline constexpr SaveShape kTooLargeShapes[] = {
    {"one byte over 512 KiB", 0x8000, 0x80001, 0},
    {"as long as the shortest cartridge image of the game", 0x8000, 653046, 0},
    {"as long as an 8 MiB cartridge image", 0x8000, 8 * 1024 * 1024, 0},
};

// `save` (a test's own fixture, at most `shape.saveSize` long) made up to the
// save's size with random bytes, then padded and given its footer.
inline std::vector<std::uint8_t> inShape(std::vector<std::uint8_t> save, const SaveShape& shape, unsigned seed) {
    std::mt19937 random(seed);
    const std::size_t given = save.size();
    save.resize(shape.fileSize(), 0xFF);
    for (std::size_t i = given; i < shape.saveSize; ++i) save[i] = static_cast<std::uint8_t>(random());
    for (std::size_t i = shape.paddedSize; i < save.size(); ++i) save[i] = static_cast<std::uint8_t>(random());
    return save;
}

// What every program says, word for word, when it refuses such a file.
inline std::string tooLargeMessage(const std::string& path, std::size_t size) {
    return "文件“" + path + "”：文件太大，不可能是存档（可能是游戏ROM或即时存档），有 " + std::to_string(size) +
           " 字节，最多应有 524288 字节。";
}
