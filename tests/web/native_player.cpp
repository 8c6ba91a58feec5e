// Plays the three programs natively, through the headless backend and the
// platform's own files, to give the browser tests the bytes and the messages
// to expect:
//
//   web_native_player fixture boy|girl|rom OUT      writes a fixture file
//   web_native_player play boy|girl|rom FILE STEP…  opens FILE, plays the steps
//
// A step is WINDOW/ID=ACTION: WINDOW is m (the main window) or p0..p3 (the
// boy editor's pages in tab order); ACTION is click, type:TEXT, paste:TEXT,
// pick:ROW or tab:INDEX (a mouse press on that tab). The first click on the
// program's open button answers the file dialog with FILE. Every message box
// shown is printed as one line: icon, tab, text (line breaks as \n). The step
// "dump" prints every edit, list and check box of every window as a line:
// "=", tab, the name a screen reader announces, tab, what the control shows.
// The step "tabkeys:N" presses Tab N times and prints, each time, ">", tab and
// the name (or text) of the control that has the focus.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "boyeditor/save_editor_dlg.h"
#include "dialog/headless/headless_backend.h"
#include "gba_fixture.h"
#include "girleditor/girl_editor_dlg.h"
#include "rompatch/rom_patch_dlg.h"

namespace {

using dlg::headless::HeadlessBackend;
using dlg::headless::HeadlessWindow;

int usage() {
    std::cerr << "usage: web_native_player fixture boy|girl|rom OUT\n"
                 "       web_native_player play boy|girl|rom FILE WINDOW/ID=ACTION...\n";
    return 2;
}

template <class Format>
std::vector<std::uint8_t> saveFixture(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(savefile::highestOffset(Format::kOffsets) + 1 + 32);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

int writeFixture(const std::string& program, const std::string& out) {
    std::vector<std::uint8_t> bytes;
    if (program == "boy") {
        bytes = saveFixture<BoySaveFormat>(7);
    } else if (program == "girl") {
        bytes = saveFixture<GirlSaveFormat>(8);
    } else if (program == "rom") {
        bytes = makeCartridgeImage(rompatch::kMinimumRomSize + 4096, 9);
    } else {
        return usage();
    }
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return 0;
}

bool play(HeadlessWindow& window, int id, const std::string& action) {
    const auto argument = [&](std::string_view verb) { return action.substr(verb.size()); };
    if (action == "click") return window.click(id);
    if (action.rfind("type:", 0) == 0) return window.type(id, argument("type:"));
    if (action.rfind("paste:", 0) == 0) return window.paste(id, argument("paste:"));
    if (action.rfind("pick:", 0) == 0) return window.pick(id, std::stoi(argument("pick:")));
    if (action.rfind("tab:", 0) == 0) return window.pressTab(id, std::stoi(argument("tab:")));
    return false;
}

void printMessages(HeadlessBackend& backend) {
    for (const auto& message : backend.takeMessages()) {
        std::string text;
        for (char c : message.text) text += c == '\n' ? std::string("\\n") : std::string(1, c);
        std::cout << static_cast<int>(message.icon) << '\t' << text << '\n';
    }
}

void dump(const HeadlessWindow& window) {
    for (const dlg::ControlTemplate& c : window.dialog().Template().controls) {
        if (c.id == dlg::IDC_STATIC) continue;
        const dlg::headless::ControlState& state = window.control(c.id);
        if (c.kind == dlg::ControlKind::Edit) {
            std::cout << "=\t" << c.accessibleName << '\t' << state.text << '\n';
        } else if (c.kind == dlg::ControlKind::DropDownList) {
            std::cout << "=\t" << c.accessibleName << '\t' << window.selectedText(c.id) << '\n';
        } else if (c.kind == dlg::ControlKind::CheckBox) {
            std::cout << "=\t" << c.text << '\t' << (state.checked ? "checked" : "unchecked") << '\n';
        }
    }
}

template <class Dialog>
int playProgram(Dialog& dialog, std::vector<dlg::CDialog*> pages, const std::string& file, char** steps, int count) {
    HeadlessBackend backend;
    dlg::setBackend(&backend);
    backend.answerFileDialog(file);
    backend.onModal = [&](HeadlessWindow& main) {
        for (int i = 0; i < count; ++i) {
            const std::string step = steps[i];
            if (step.rfind("tabkeys:", 0) == 0) {
                for (int n = std::stoi(step.substr(8)); n > 0; --n) {
                    main.pressTabKey(dlg::TabKey::Forward);
                    const HeadlessWindow* at = backend.focusedWindow();
                    const dlg::ControlTemplate* c = dlg::findControl(at->dialog().Template(), at->focusedControl());
                    std::cout << ">\t" << (c->accessibleName.empty() ? c->text : c->accessibleName) << '\n';
                }
                continue;
            }
            if (step == "dump") {
                dump(main);
                for (dlg::CDialog* page : pages) dump(backend.windowOf(*page));
                continue;
            }
            const auto slash = step.find('/');
            const auto equals = step.find('=');
            if (slash == std::string::npos || equals == std::string::npos) throw std::invalid_argument(step);
            const std::string where = step.substr(0, slash);
            HeadlessWindow& window =
                where == "m" ? main : backend.windowOf(*pages.at(static_cast<std::size_t>(std::stoi(where.substr(1)))));
            if (!play(window, std::stoi(step.substr(slash + 1, equals - slash - 1)), step.substr(equals + 1))) {
                std::cerr << "web_native_player: the step " << step << " was not taken\n";
                throw std::runtime_error(step);
            }
            printMessages(backend);
        }
    };
    dialog.DoModal();
    dlg::setBackend(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const std::string command = argv[1];
    const std::string program = argv[2];
    if (command == "fixture") return writeFixture(program, argv[3]);
    if (command != "play") return usage();
    try {
        if (program == "boy") {
            boyeditor::CSaveEditorApp app;
            boyeditor::CSaveEditorDlg dialog;
            return playProgram(
                dialog,
                {&dialog.AssetsPage(), &dialog.ItemsPage(), &dialog.RelationsPage(), &dialog.InstructionsPage()},
                argv[3], argv + 4, argc - 4);
        }
        if (program == "girl") {
            girleditor::CGirlSaveEditorApp app;
            girleditor::CGirlSaveEditorDlg dialog;
            return playProgram(dialog, {}, argv[3], argv + 4, argc - 4);
        }
        if (program == "rom") {
            rompatch::CRomPatchApp app;
            rompatch::CRomPatchDlg dialog;
            return playProgram(dialog, {}, argv[3], argv + 4, argc - 4);
        }
    } catch (const std::exception&) {
        return 1;
    }
    return usage();
}
