// The programs on screens of any scale.

#include <gtest/gtest.h>

#include <set>

#include "dialog/win32/windows_api.h"

namespace {

// The sizes of the images in icon group 128, read from the resource
// directory (a width of 0 there means 256).
std::set<int> iconSizes() {
#pragma pack(push, 2)
    struct GroupEntry {
        BYTE width, height, colours, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
    struct GroupHeader {
        WORD reserved, type, count;
    };
#pragma pack(pop)
    const HMODULE module = ::GetModuleHandleW(nullptr);
    const HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(128), RT_GROUP_ICON);
    if (found == nullptr) return {};
    const auto* header = static_cast<const GroupHeader*>(::LockResource(::LoadResource(module, found)));
    const auto* entries = reinterpret_cast<const GroupEntry*>(header + 1);
    std::set<int> sizes;
    for (WORD i = 0; i < header->count; ++i) sizes.insert(entries[i].width == 0 ? 256 : entries[i].width);
    return sizes;
}

// The manifest asks for per-monitor awareness in its second version, which
// Windows 10 1703 and later give; Wine and Windows 8.1 give the first.
TEST(DpiAwareness, TheProcessIsPerMonitorAware) {
    EXPECT_EQ(::GetAwarenessFromDpiAwarenessContext(::GetThreadDpiAwarenessContext()), DPI_AWARENESS_PER_MONITOR_AWARE);
}

// Windows picks the image nearest the size it draws: the title bar, the task
// bar and Explorer's views on a large scale need the bigger ones.
TEST(DpiAwareness, TheIconHasImagesForLargeScales) {
    EXPECT_EQ(iconSizes(), (std::set<int>{16, 32, 48, 64, 256}));
}

}  // namespace
