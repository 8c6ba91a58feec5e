// Everything a player reads in the three windows, and everything that places
// a control, written out as text and compared in full with the reviewed copy
// in tests/golden/: each dialog and control of every template (id, kind,
// place, size, styles, text, state after start-up), every row of every list
// in order, and the messages, captions and icons of a scripted session per
// program. A deliberate change is accepted by regenerating the copies:
//
//     TAVO_UPDATE_GOLDEN=1 build/test/tests/headless/headless_tests --gtest_filter='WindowSnapshot.*'
//
// and committing them with the change, after reading their diff.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "boyeditor/resource.h"
#include "boyeditor/save_editor_dlg.h"
#include "dialog/headless/headless_backend.h"
#include "fileio/testing/test_file_systems.h"
#include "gba_fixture.h"
#include "girleditor/girl_editor_dlg.h"
#include "rompatch/rom_patch_dlg.h"
#include "save_bytes.h"

namespace window_snapshot_test {

using dlg::ControlKind;
using dlg::ControlTemplate;
using dlg::headless::HeadlessBackend;
using dlg::headless::HeadlessWindow;
using fileio::testing::MemoryFileSystem;

const char* kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton: return "PushButton";
        case ControlKind::DefPushButton: return "DefPushButton";
        case ControlKind::CheckBox: return "CheckBox";
        case ControlKind::Edit: return "Edit";
        case ControlKind::DropDownList: return "DropDownList";
        case ControlKind::Static: return "Static";
        case ControlKind::GroupBox: return "GroupBox";
        case ControlKind::TabControl: return "TabControl";
        case ControlKind::Rule: return "Rule";
    }
    return "?";
}

std::string styleNames(unsigned styles) {
    namespace style = dlg::style;
    const std::pair<unsigned, const char*> names[] = {
        {style::Digits, "Digits"},           {style::RightAlign, "RightAlign"}, {style::ReadOnly, "ReadOnly"},
        {style::Sorted, "Sorted"},           {style::Disabled, "Disabled"},     {style::TabStop, "TabStop"},
        {style::AutoHScroll, "AutoHScroll"}, {style::VScroll, "VScroll"},       {style::Multiline, "Multiline"},
    };
    std::string text;
    for (const auto& [flag, name] : names) {
        if (styles & flag) text += (text.empty() ? "" : "|") + std::string(name);
    }
    return "[" + text + "]";
}

// In quotes, with line feeds shown as \n, so that leading and trailing blanks
// and every line of a text stay visible.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

const char* iconName(dlg::Icon icon) {
    switch (icon) {
        case dlg::Icon::None: return "none";
        case dlg::Icon::Warning: return "warning";
        case dlg::Icon::Stop: return "stop";
    }
    return "?";
}

// One dialog as the player finds it: its template, and each control with the
// state the program gave it.
void describeDialog(std::ostream& out, const HeadlessWindow& window) {
    const dlg::DialogTemplate& t = window.dialog().Template();
    out << "dialog " << t.id << (t.kind == dlg::DialogKind::Modal ? " modal " : " child ") << quoted(t.caption) << ' '
        << t.cx << 'x' << t.cy << " font " << quoted(t.font) << ' ' << t.pointSize << " icon " << window.icon()
        << (window.isVisible() ? " shown" : " hidden") << '\n';
    std::map<std::vector<std::string>, int> listed;  // rows already written out, and by which control
    for (const ControlTemplate& c : t.controls) {
        out << "  " << c.id << ' ' << kindName(c.kind) << ' ' << c.x << ',' << c.y << ' ' << c.cx << 'x' << c.cy << ' '
            << styleNames(c.styles) << ' ' << quoted(c.text);
        if (!c.accessibleName.empty()) out << " name " << quoted(c.accessibleName);
        if (c.id == dlg::IDC_STATIC) {
            out << '\n';
            continue;
        }
        const auto& state = window.control(c.id);
        out << (state.enabled ? " enabled" : " disabled");
        if (c.kind == ControlKind::Edit || state.text != c.text) out << " shows " << quoted(state.text);
        if (c.kind == ControlKind::CheckBox) out << (state.checked ? " checked" : " unchecked");
        if (c.kind == ControlKind::DropDownList)
            out << " selected " << state.selectedRow << " rows " << state.rows.size();
        if (window.focusedControl() == c.id) out << " focused";
        out << '\n';
        for (std::size_t i = 0; i < state.tabs.size(); ++i)
            out << "    tab " << i << ' ' << quoted(state.tabs[i]) << '\n';
        if (state.rows.empty()) continue;
        if (auto same = listed.find(state.rows); same != listed.end()) {
            out << "    rows as " << same->second << '\n';
            continue;
        }
        listed.emplace(state.rows, c.id);
        for (std::size_t i = 0; i < state.rows.size(); ++i)
            out << "    row " << i << ' ' << quoted(state.rows[i]) << '\n';
    }
}

// Writes what the player was shown since the last call.
void describeShown(std::ostream& out, HeadlessBackend& backend, std::size_t& fileDialogsSeen) {
    for (; fileDialogsSeen < backend.fileDialogs().size(); ++fileDialogsSeen) {
        const auto& shown = backend.fileDialogs()[fileDialogsSeen];
        out << "  file dialog " << quoted(shown.label) << ' ' << quoted(shown.pattern) << '\n';
    }
    for (const auto& message : backend.takeMessages()) {
        out << "  message " << quoted(message.text) << " caption " << quoted(message.caption) << " icon "
            << iconName(message.icon) << '\n';
    }
}

// A session: named steps, each followed by what the player was shown.
class Session {
public:
    Session(std::ostream& out, HeadlessBackend& backend) : m_out(out), m_backend(backend) {}
    template <class Step>
    void step(const char* name, Step&& act) {
        m_out << "step " << name << '\n';
        act();
        describeShown(m_out, m_backend, m_fileDialogsSeen);
    }

private:
    std::ostream& m_out;
    HeadlessBackend& m_backend;
    std::size_t m_fileDialogsSeen = 0;
};

// Compares with the checked-in copy, or replaces it when asked to.
void expectSnapshot(const std::string& name, const std::string& actual) {
    const std::string path = std::string(TAVO_GOLDEN_DIR) + "/" + name;
    if (const char* update = std::getenv("TAVO_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no snapshot " << path << "; write it with TAVO_UPDATE_GOLDEN=1";
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() == actual) return;
    std::istringstream e(expected.str()), a(actual);
    std::string el, al;
    for (int line = 1;; ++line) {
        const bool moreE = static_cast<bool>(std::getline(e, el));
        const bool moreA = static_cast<bool>(std::getline(a, al));
        if (!moreE && !moreA) break;
        if (moreE != moreA || el != al) {
            ADD_FAILURE() << name << " differs first at line " << line << ":\n  expected: " << (moreE ? el : "(end)")
                          << "\n  actual:   " << (moreA ? al : "(end)")
                          << "\nIf the change is deliberate, regenerate with TAVO_UPDATE_GOLDEN=1 and commit it.";
            return;
        }
    }
    ADD_FAILURE() << name << " differs only in its line ends";
}

class WindowSnapshot : public ::testing::Test {
protected:
    WindowSnapshot() { dlg::setBackend(&backend); }
    ~WindowSnapshot() override { dlg::setBackend(nullptr); }

    HeadlessBackend backend;
    MemoryFileSystem fs;
    std::ostringstream out;
};

TEST_F(WindowSnapshot, TavoSaveEditor) {
    namespace mainw = boyeditor::main_ids;
    namespace assets = boyeditor::assets_ids;
    namespace items = boyeditor::items_ids;
    boyeditor::CSaveEditorApp app;
    boyeditor::CSaveEditorDlg dialog{fs};
    HeadlessWindow& main = backend.open(dialog);
    describeDialog(out, main);
    for (dlg::CDialog* page :
         {static_cast<dlg::CDialog*>(&dialog.AssetsPage()), static_cast<dlg::CDialog*>(&dialog.ItemsPage()),
          static_cast<dlg::CDialog*>(&dialog.RelationsPage()),
          static_cast<dlg::CDialog*>(&dialog.InstructionsPage())}) {
        describeDialog(out, backend.windowOf(*page));
    }
    HeadlessWindow& assetsPage = backend.windowOf(dialog.AssetsPage());
    HeadlessWindow& itemsPage = backend.windowOf(dialog.ItemsPage());
    const std::string save = "/存档/boy.sav";
    Bytes bytes = randomSave<BoySaveFormat>(1);
    for (std::size_t k = 0; k < 4; ++k) poke<BoySaveFormat>(bytes, "toolboxCount", k, k + 1);
    poke<BoySaveFormat>(bytes, "rucksackSize", 0, 4);
    fs.file(save) = bytes;
    fs.file("/存档/short.sav") = Bytes(13602, 0);

    Session session(out, backend);
    session.step("open, cancelled", [&] {
        backend.cancelFileDialog();
        main.click(mainw::IDC_OPEN);
    });
    session.step("open a missing file", [&] {
        backend.answerFileDialog("/存档/missing.sav");
        main.click(mainw::IDC_OPEN);
    });
    session.step("open a file one byte short", [&] {
        backend.answerFileDialog("/存档/short.sav");
        main.click(mainw::IDC_OPEN);
    });
    session.step("open, then save", [&] {
        backend.answerFileDialog(save);
        main.click(mainw::IDC_OPEN);
        main.click(mainw::IDC_SAVE);
    });
    session.step("money box empty", [&] {
        assetsPage.paste(assets::IDC_MONEY, "");
        main.click(mainw::IDC_SAVE);
        assetsPage.paste(assets::IDC_MONEY, "1");
    });
    session.step("year 256", [&] {
        assetsPage.paste(assets::IDC_YEAR, "256");
        main.click(mainw::IDC_SAVE);
        assetsPage.paste(assets::IDC_YEAR, "1");
    });
    session.step("quantity 100", [&] {
        main.pressTab(mainw::IDC_TAB, 1);
        itemsPage.type(items::IDC_COUNT_4, "100");
        main.click(mainw::IDC_SAVE);
        itemsPage.type(items::IDC_COUNT_4, "1");
    });
    session.step("save while another program holds the file", [&] {
        fs.setInUse(save, true);
        main.click(mainw::IDC_SAVE);
        fs.setInUse(save, false);
    });
    session.step("save after another program changed the file", [&] {
        fs.file(save)[0x1AD4] ^= 1;
        main.click(mainw::IDC_SAVE);
    });
    expectSnapshot("TavoSaveEditor.txt", out.str());
}

TEST_F(WindowSnapshot, mmTavoSaveEditor) {
    using namespace girleditor;
    CGirlSaveEditorApp app;
    CGirlSaveEditorDlg dialog{fs};
    HeadlessWindow& window = backend.open(dialog);
    describeDialog(out, window);
    const std::string save = "/存档/girl.sav";
    fs.file(save) = randomSave<GirlSaveFormat>(2);
    fs.file("/存档/short.sav") = Bytes(13662, 0);

    Session session(out, backend);
    session.step("open, cancelled", [&] {
        backend.cancelFileDialog();
        window.click(IDC_OPEN);
    });
    session.step("open a missing file", [&] {
        backend.answerFileDialog("/存档/missing.sav");
        window.click(IDC_OPEN);
    });
    session.step("open a file one byte short", [&] {
        backend.answerFileDialog("/存档/short.sav");
        window.click(IDC_OPEN);
    });
    const struct {
        const char* name;
        const char* money;
        const char* rucksack;
        const char* count;
    } writes[] = {
        {"open, then write", "4000000000", "8", "99"},
        {"money 4000000001", "4000000001", "8", "99"},
        {"rucksack 1", "0", "1", "0"},
        {"quantity 100", "0", "2", "100"},
        {"money box empty", "", "2", "0"},
    };
    backend.answerFileDialog(save);
    window.click(IDC_OPEN);
    for (const auto& w : writes) {
        session.step(w.name, [&] {
            window.paste(IDC_MONEY, w.money);
            window.paste(IDC_RUCKSACK_SIZE, w.rucksack);
            window.paste(IDC_TOOLBOX_COUNT, w.count);
            window.click(IDC_WRITE);
        });
    }
    expectSnapshot("mmTavoSaveEditor.txt", out.str());
}

TEST_F(WindowSnapshot, KCheatFile) {
    using namespace rompatch;
    CRomPatchApp app;
    CRomPatchDlg dialog{fs};
    HeadlessWindow& window = backend.open(dialog);
    describeDialog(out, window);
    fs.file("/roms/girl.gba") = makeCartridgeImage(0x9F6F6, 3);
    fs.file("/roms/short.gba") = makeCartridgeImage(0x9F6F5, 3);
    Bytes notAnImage = makeCartridgeImage(0x9F6F6, 3);
    notAnImage[0xB2] ^= 0xFF;
    fs.file("/roms/other.gba") = notAnImage;

    Session session(out, backend);
    session.step("write before choosing", [&] { window.click(dlg::IDOK); });
    session.step("open, cancelled", [&] {
        backend.cancelFileDialog();
        window.click(IDC_OPEN);
    });
    for (const char* path : {"/roms/missing.gba", "/roms/short.gba", "/roms/other.gba", "/roms/girl.gba"}) {
        session.step(path, [&] {
            backend.answerFileDialog(path);
            window.click(IDC_OPEN);
            window.click(dlg::IDOK);
        });
    }
    expectSnapshot("KCheatFile.txt", out.str());
}

// The words of every file problem, as any of the programs shows them.
TEST_F(WindowSnapshot, FileErrors) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(fileio::FileError::Count); ++i) {
        fileio::FileProblem problem{static_cast<fileio::FileError>(i), "/存档/farm.sav"};
        if (problem.error == fileio::FileError::TooShort) {
            problem.actualSize = 100;
            problem.requiredSize = 13603;
        } else if (problem.error == fileio::FileError::TooLarge) {
            problem.actualSize = 653046;
            problem.requiredSize = 524288;
        }
        out << i << ' ' << quoted(fileio::describe(problem)) << '\n';
    }
    expectSnapshot("file_errors.txt", out.str());
}

}  // namespace window_snapshot_test
