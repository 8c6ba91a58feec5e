// The programs on screens of any scale: the process is per-monitor DPI
// aware, its icon has images for large scales, and every window and control
// grows with the display's DPI, also when a window moves to a display of
// another scale.
//
// Every run compares each window, control by control, with its geometry at
// 96 DPI in tests/golden/96dpi/ (built into the tests' resources), at 96 DPI
// too, so that a run at any DPI stands alone. Each run also writes what it
// measured to <program>-<dpi>dpi.txt in its working folder: after a wanted
// change of a layout, the 96-DPI files are the new reference.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "boyeditor/resource.h"
#include "boyeditor/save_editor_dlg.h"
#include "girleditor/girl_editor_dlg.h"
#include "rompatch/rom_patch_dlg.h"
#include "tests/win32/test_resources.h"
#include "tests/win32/window_driver.h"

namespace display_scale_test {

using namespace win32test;

constexpr UINT kReferenceDpi = 96;
// Fonts and places come in whole pixels: a control may be this far from the
// exact multiple of its place and size at 96 DPI.
constexpr double kPixelsOff = 2.0;

// The sizes of the images in the program's icon group, read from the resource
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
    const HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(dlg::kProgramIconId), RT_GROUP_ICON);
    if (found == nullptr) return {};
    const auto* header = static_cast<const GroupHeader*>(::LockResource(::LoadResource(module, found)));
    const auto* entries = reinterpret_cast<const GroupEntry*>(header + 1);
    std::set<int> sizes;
    for (WORD i = 0; i < header->count; ++i) sizes.insert(entries[i].width == 0 ? 256 : entries[i].width);
    return sizes;
}

struct Box {
    int left = 0;  // in the parent's client area
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
};

// Every window of a program's dialog by its place in the window tree (the
// index among its siblings at each level, in creation order, and its class);
// "window" is the dialog's size with its frame, "client" without.
using Geometry = std::map<std::string, Box>;

void collect(HWND parent, const std::string& path, Geometry& geometry) {
    int index = 0;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const std::string name = path + "/" + std::to_string(index++) + ":" + className(child);
        RECT r{};
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
        geometry[name] = {r.left, r.top, r.right - r.left, r.bottom - r.top};
        collect(child, name, geometry);
    }
}

Geometry geometryOf(HWND dialog) {
    Geometry geometry;
    RECT r{};
    ::GetWindowRect(dialog, &r);
    geometry["window"] = {0, 0, r.right - r.left, r.bottom - r.top};
    ::GetClientRect(dialog, &r);
    geometry["client"] = {0, 0, r.right, r.bottom};
    collect(dialog, "", geometry);
    return geometry;
}

void write(const std::filesystem::path& file, const Geometry& geometry) {
    std::ofstream out(file);
    for (const auto& [name, box] : geometry) {
        out << name << ' ' << box.left << ' ' << box.top << ' ' << box.width << ' ' << box.height << '\n';
    }
}

// A geometry as write() puts it, from a resource of the tests.
Geometry referenceOf(int resourceId) {
    const HMODULE module = ::GetModuleHandleW(nullptr);
    const HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(resourceId), RT_RCDATA);
    if (found == nullptr) return {};
    const auto* text = static_cast<const char*>(::LockResource(::LoadResource(module, found)));
    std::istringstream in(std::string(text, ::SizeofResource(module, found)));
    Geometry geometry;
    std::string name;
    Box box;
    while (in >> name >> box.left >> box.top >> box.width >> box.height) geometry[name] = box;
    return geometry;
}

bool isPage(const std::string& name) { return name.ends_with(":#32770"); }

// Each window of `actual` where the one of `reference` would be at `scale`
// times its place and size. The frame around the client area is the
// system's, and a page is placed in pixels from its tab control's tabs and
// client area (expectPagesPlaced): those are not compared, but every control
// on a page is.
void expectScaled(const Geometry& reference, const Geometry& actual, double scale) {
    ASSERT_EQ(actual.size(), reference.size());
    for (const auto& [name, box] : reference) {
        if (name == "window" || isPage(name)) continue;
        const auto found = actual.find(name);
        ASSERT_NE(found, actual.end()) << name;
        const Box& scaled = found->second;
        EXPECT_NEAR(scaled.left, box.left * scale, kPixelsOff) << name << " left, " << box.left << " at 96 DPI";
        EXPECT_NEAR(scaled.top, box.top * scale, kPixelsOff) << name << " top, " << box.top << " at 96 DPI";
        EXPECT_NEAR(scaled.width, box.width * scale, kPixelsOff) << name << " width, " << box.width << " at 96 DPI";
        EXPECT_NEAR(scaled.height, box.height * scale, kPixelsOff) << name << " height, " << box.height << " at 96 DPI";
    }
}

// A page of TavoSaveEditor sits in its tab control from tab 0's left edge,
// one pixel below tab 0, two pixels short of the right edge and two of the
// bottom of the client area.
void expectPagesPlaced(HWND tabControl) {
    RECT client{};
    ::GetClientRect(tabControl, &client);
    RECT firstTab{};
    ::SendMessageW(tabControl, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&firstTab));
    int pages = 0;
    for (HWND page = ::GetWindow(tabControl, GW_CHILD); page != nullptr; page = ::GetWindow(page, GW_HWNDNEXT)) {
        if (className(page) != "#32770") continue;
        ++pages;
        RECT placed{};
        ::GetWindowRect(page, &placed);
        ::MapWindowPoints(HWND_DESKTOP, tabControl, reinterpret_cast<POINT*>(&placed), 2);
        EXPECT_EQ(placed.left, firstTab.left) << pages;
        EXPECT_EQ(placed.top, firstTab.bottom + 1) << pages;
        EXPECT_EQ(placed.right, client.right - 2) << pages;
        EXPECT_EQ(placed.bottom, client.bottom - 2) << pages;
    }
    EXPECT_EQ(pages, 4);
}

struct Program {
    const char* name;
    bool hasPages;
    int geometryAt96Dpi;  // resource id
    std::function<std::unique_ptr<dlg::CWinApp>()> app;
    std::function<std::unique_ptr<dlg::CDialog>()> dialog;
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

const Program kPrograms[] = {
    {"TavoSaveEditor", true, IDR_GEOMETRY_TAVOSAVEEDITOR, [] { return std::make_unique<boyeditor::CSaveEditorApp>(); },
     [] { return std::make_unique<boyeditor::CSaveEditorDlg>(); }},
    {"mmTavoSaveEditor", false, IDR_GEOMETRY_MMTAVOSAVEEDITOR,
     [] { return std::make_unique<girleditor::CGirlSaveEditorApp>(); },
     [] { return std::make_unique<girleditor::CGirlSaveEditorDlg>(); }},
    {"KCheatFile", false, IDR_GEOMETRY_KCHEATFILE, [] { return std::make_unique<rompatch::CRomPatchApp>(); },
     [] { return std::make_unique<rompatch::CRomPatchDlg>(); }},
};

class DisplayScale : public ::testing::TestWithParam<Program> {
protected:
    DisplayScale() { dlg::setBackend(&backend); }
    ~DisplayScale() override { dlg::setBackend(nullptr); }

    StandInDialogs standIns;
    dlg::win32::Win32Backend backend{::GetModuleHandleW(nullptr), standIns.systemDialogs()};
};

// The manifest asks for per-monitor awareness in its second version, which
// Windows 10 1703 and later give; Wine and Windows 8.1 give the first.
TEST(DpiAwareness, TheProcessIsPerMonitorAware) {
    EXPECT_EQ(::GetAwarenessFromDpiAwarenessContext(::GetThreadDpiAwarenessContext()), DPI_AWARENESS_PER_MONITOR_AWARE);
}

// Windows picks the image nearest the size it draws: the title bar, the task
// bar and Explorer's views on a large scale need the bigger ones.
TEST(DpiAwareness, TheIconHasImagesForLargeScales) { EXPECT_EQ(iconSizes(), (std::set<int>{16, 32, 48, 64, 256})); }

// Each control at the display's DPI against the same control at 96 DPI.
TEST_P(DisplayScale, WindowsGrowWithTheDisplaysDpi) {
    const Program& program = GetParam();
    const auto app = program.app();
    const auto dialog = program.dialog();
    Geometry geometry;
    UINT dpi = 0;
    runModal(*dialog, [&](HWND window) {
        dpi = ::GetDpiForWindow(window);
        geometry = geometryOf(window);
        if (program.hasPages) expectPagesPlaced(control(window, boyeditor::main_ids::IDC_TAB));
    });
    std::printf("%s at %u DPI: window %d x %d, client %d x %d\n", program.name, dpi, geometry["window"].width,
                geometry["window"].height, geometry["client"].width, geometry["client"].height);
    write(std::string(program.name) + "-" + std::to_string(dpi) + "dpi.txt", geometry);
    const Geometry reference = referenceOf(program.geometryAt96Dpi);
    ASSERT_FALSE(reference.empty()) << "no geometry at 96 DPI for " << program.name << " in the resources";
    expectScaled(reference, geometry, static_cast<double>(dpi) / kReferenceDpi);
}

// A dialog's controls, in template order, against the rectangles the dialog
// manager maps their templates' places and sizes to (each of the four
// numbers on its own, as it does); a drop-down list's height is its closed
// box's, which is the list's own.
void expectMappedAsTheDialogManagerDoes(HWND dialog, const dlg::DialogTemplate& dialogTemplate) {
    std::size_t index = 0;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ASSERT_LT(index, dialogTemplate.controls.size());
        const dlg::ControlTemplate& c = dialogTemplate.controls[index++];
        RECT mapped{c.x, c.y, c.cx, c.cy};
        ::MapDialogRect(dialog, &mapped);
        RECT placed{};
        ::GetWindowRect(child, &placed);
        ::MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&placed), 2);
        SCOPED_TRACE("control " + std::to_string(index - 1) + " of dialog " + std::to_string(dialogTemplate.id));
        EXPECT_EQ(placed.left, mapped.left);
        EXPECT_EQ(placed.top, mapped.top);
        EXPECT_EQ(placed.right - placed.left, mapped.right);
        if (c.kind != dlg::ControlKind::DropDownList) {
            EXPECT_EQ(placed.bottom - placed.top, mapped.bottom);
        }
    }
    EXPECT_EQ(index, dialogTemplate.controls.size());
}

// At 96 DPI the layer's pixels are the dialog manager's own.
TEST_P(DisplayScale, AtTheReferenceDpiEveryControlSitsWhereTheDialogManagerMapsIt) {
    const Program& program = GetParam();
    const auto app = program.app();
    const auto dialog = program.dialog();
    runModal(*dialog, [&](HWND window) {
        if (::GetDpiForWindow(window) != kReferenceDpi) GTEST_SKIP() << "the display is not at 96 DPI";
        expectMappedAsTheDialogManagerDoes(window, dialog->Template());
        auto* boyEditor = dynamic_cast<boyeditor::CSaveEditorDlg*>(dialog.get());
        if (boyEditor == nullptr) return;
        for (const dlg::CDialog* page :
             {static_cast<dlg::CDialog*>(&boyEditor->AssetsPage()), static_cast<dlg::CDialog*>(&boyEditor->ItemsPage()),
              static_cast<dlg::CDialog*>(&boyEditor->RelationsPage()),
              static_cast<dlg::CDialog*>(&boyEditor->InstructionsPage())}) {
            expectMappedAsTheDialogManagerDoes(dlg::win32::Win32Backend::handleOf(*page), page->Template());
        }
    });
}

int fontHeightOf(HWND window) {
    LOGFONTW font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font.lfHeight;
}

// What Windows sends a window dragged onto a display of another DPI: the new
// DPI and the place it suggests for the window there. (Wine cannot move a
// window between displays of different scales, so the test sends it.)
void moveToDpi(HWND window, UINT dpi, const RECT& suggested) {
    ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    pump();
}

// A window moved to a display of twice the DPI is laid out there as it
// would be made there: every control at twice its place and size, the font
// made for the new DPI, the pages placed by their rule with the page shown
// still shown; moved back, it is as it was, to the pixel.
TEST_P(DisplayScale, AWindowMovedToAnotherScaleIsLaidOutForIt) {
    const Program& program = GetParam();
    const auto app = program.app();
    const auto dialog = program.dialog();
    auto* boyEditor = dynamic_cast<boyeditor::CSaveEditorDlg*>(dialog.get());
    runModal(*dialog, [&](HWND window) {
        constexpr int kShownPage = 2;
        if (boyEditor != nullptr) boyEditor->Tabs().ShowPage(kShownPage);
        const UINT dpi = ::GetDpiForWindow(window);
        const Geometry before = geometryOf(window);
        RECT place{};
        ::GetWindowRect(window, &place);
        const RECT doubled{place.left, place.top, place.left + 2 * (place.right - place.left),
                           place.top + 2 * (place.bottom - place.top)};

        moveToDpi(window, 2 * dpi, doubled);
        RECT moved{};
        ::GetWindowRect(window, &moved);
        EXPECT_TRUE(::EqualRect(&moved, &doubled));
        // The client area is the suggested window less the frame: compare
        // the controls only, in the client area.
        Geometry grown = geometryOf(window);
        Geometry expectedFrom = before;
        grown.erase("client");
        expectedFrom.erase("client");
        expectScaled(expectedFrom, grown, 2.0);
        const HWND firstControl = ::GetWindow(window, GW_CHILD);
        EXPECT_EQ(fontHeightOf(firstControl), -::MulDiv(9, static_cast<int>(2 * dpi), 72));
        if (program.hasPages) {
            const HWND tabs = control(window, boyeditor::main_ids::IDC_TAB);
            expectPagesPlaced(tabs);
            EXPECT_EQ(boyEditor->Tabs().CurrentPage(), kShownPage);
            const dlg::CDialog* pages[] = {&boyEditor->AssetsPage(), &boyEditor->ItemsPage(),
                                           &boyEditor->RelationsPage(), &boyEditor->InstructionsPage()};
            for (int page = 0; page < 4; ++page) {
                EXPECT_EQ(::IsWindowVisible(dlg::win32::Win32Backend::handleOf(*pages[page])) != FALSE,
                          page == kShownPage)
                    << page;
            }
        }

        moveToDpi(window, dpi, place);
        EXPECT_EQ(geometryOf(window), before);
        EXPECT_EQ(fontHeightOf(firstControl), -::MulDiv(9, static_cast<int>(dpi), 72));
    });
}

INSTANTIATE_TEST_SUITE_P(Programs, DisplayScale, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace display_scale_test
