// The real file-open dialog and message box, as the programs show them:
// caught when they activate (a WH_CBT hook) and answered from a timer, the
// way a player would fill them in.

#include <gtest/gtest.h>

#include <deque>

#include "wintext/wide_text.h"
#include "girleditor/girl_editor_dlg.h"
#include "save_bytes.h"
#include "tests/win32/window_driver.h"

namespace system_dialogs_test {

using namespace girleditor;
using namespace win32test;
using wintext::widen;

// Control ids of the system's dialogs.
constexpr int kFileNameCombo = 0x47C;  // cmb13
// Looked for only when the file dialog has no kFileNameCombo.
constexpr int kFileNameEdit = 0x480;   // edt1
// The text control that readMessageBox reads the message from.
constexpr int kMessageText = 0xFFFF;

// Answers one system dialog; false while it is not done with it yet (it is
// called again on the next tick).
using Answer = std::function<bool(HWND dialog)>;

// Catches the system dialogs this thread opens and answers them in turn;
// one that nobody expects is cancelled, so a run never hangs on it.
class SystemDialogAnswers {
public:
    // s_current is static because neither the hook nor the timer callback is given a context
    // pointer, so only one instance may live at a time. The 20 ms thread timer fires only while
    // this thread pumps messages, for example inside the modal loop.
    SystemDialogAnswers() {
        s_current = this;
        m_hook = ::SetWindowsHookExW(WH_CBT, onCbt, nullptr, ::GetCurrentThreadId());
        m_timer = ::SetTimer(nullptr, 0, 20, onTick);
    }
    // The timer and hook are removed before s_current is cleared, so no callback can run
    // afterwards.
    ~SystemDialogAnswers() {
        ::KillTimer(nullptr, m_timer);
        ::UnhookWindowsHookEx(m_hook);
        s_current = nullptr;
    }
    SystemDialogAnswers(const SystemDialogAnswers&) = delete;
    SystemDialogAnswers& operator=(const SystemDialogAnswers&) = delete;

    // Answers are used in queue order, one per system dialog.
    void expect(Answer answer) { m_answers.push_back(std::move(answer)); }
    bool allAnswered() const { return m_answers.empty(); }
    int unexpected() const { return m_unexpected; }

private:
    // A system dialog is a dialog owned by one of ours; ours have no owner.
    static LRESULT CALLBACK onCbt(int code, WPARAM wParam, LPARAM lParam) {
        // Only the last activated system dialog is remembered; activating the same one again just
        // stores it again.
        if (code == HCBT_ACTIVATE && s_current != nullptr) {
            const HWND activated = reinterpret_cast<HWND>(wParam);
            if (className(activated) == "#32770" && ::GetWindow(activated, GW_OWNER) != nullptr) {
                s_current->m_open = activated;
            }
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD) {
        SystemDialogAnswers* self = s_current;
        // A dialog that is not yet visible is left for a later tick.
        if (self == nullptr || self->m_open == nullptr || !::IsWindowVisible(self->m_open)) return;
        const HWND dialog = self->m_open;
        // With no answer left, the dialog is counted as unexpected and cancelled. The cancel is
        // posted, so the dialog's own loop handles it after this tick returns.
        if (self->m_answers.empty()) {
            ++self->m_unexpected;
            self->m_open = nullptr;
            ::PostMessageW(dialog, WM_COMMAND, dlg::IDCANCEL, 0);
            return;
        }
        // An answer that returns false stays at the front with the same dialog and runs again on
        // the next tick.
        if (self->m_answers.front()(dialog)) {
            self->m_answers.pop_front();
            self->m_open = nullptr;
        }
    }

    static inline SystemDialogAnswers* s_current = nullptr;
    HHOOK m_hook = nullptr;
    UINT_PTR m_timer = 0;
    HWND m_open = nullptr;
    std::deque<Answer> m_answers;
    int m_unexpected = 0;
};

void pressDialogButton(HWND dialog, int id) {
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void typeFileName(HWND dialog, const std::string& name) {
    // The file dialog has either a combo or a plain edit for the name, and the combo is tried
    // first.
    HWND box = ::GetDlgItem(dialog, kFileNameCombo);
    if (box == nullptr) box = ::GetDlgItem(dialog, kFileNameEdit);
    setText(box, name);
    // OK with a folder path moves the dialog into that folder; with a file path it chooses the
    // file.
    pressDialogButton(dialog, dlg::IDOK);
}

// Returns the first SysListView32 child; the callback stops EnumChildWindows by returning FALSE.
// If there is no list, the result is empty.
std::vector<std::string> listedFiles(HWND dialog) {
    HWND list = nullptr;
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM found) {
            if (className(child) != "SysListView32") return TRUE;
            *reinterpret_cast<HWND*>(found) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&list));
    std::vector<std::string> names;
    const int count = list != nullptr ? static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
    for (int i = 0; i < count; ++i) {
        // Names longer than MAX_PATH come back cut short.
        wchar_t name[MAX_PATH]{};
        LVITEMW item{};
        item.pszText = name;
        item.cchTextMax = MAX_PATH;
        ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        names.push_back(wintext::narrow(name));
    }
    return names;
}

struct SeenMessageBox {
    std::string text;
    std::string caption;
    bool warningIcon = false;
};

// Compares icon handles, so an icon counts only when the box shows the same handle that the caller
// passes in.
bool showsIcon(HWND dialog, HICON icon) {
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const bool iconStatic =
            className(child) == "Static" && (::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
        if (iconStatic && reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0)) == icon) return true;
    }
    return false;
}

// Captures seen by reference, so seen must outlive the answer; it always finishes with OK and
// returns true.
Answer readMessageBox(SeenMessageBox& seen) {
    return [&seen](HWND dialog) {
        seen.text = text(::GetDlgItem(dialog, kMessageText));
        seen.caption = text(dialog);
        seen.warningIcon = showsIcon(dialog, ::LoadIconW(nullptr, IDI_WARNING));
        pressDialogButton(dialog, dlg::IDOK);
        return true;
    };
}

TEST(SystemDialogs, TheRealFileDialogListsSavesAndTheRealMessageBoxWarns) {
    TempFolder folder;
    const Bytes original = randomSave<GirlSaveFormat>(5);
    const std::string savePath = folder.write(u8"女生版.sav", original);
    // A file of another kind, which the list must not show.
    folder.write(u8"说明.txt", {'x'});

    dlg::win32::Win32Backend backend(::GetModuleHandleW(nullptr));
    dlg::setBackend(&backend);
    CGirlSaveEditorApp app;
    CGirlSaveEditorDlg dialog;
    SystemDialogAnswers answers;

    // The file dialog is led into the folder first, to see what it lists.
    std::vector<std::string> listed;
    // The first call only moves into the folder and returns false. The next tick runs the same
    // answer again, now to read the listing and choose the save.
    int fileDialogStep = 0;
    answers.expect([&](HWND fileDialog) {
        if (fileDialogStep++ == 0) {
            typeFileName(fileDialog, folder.path());
            return false;
        }
        listed = listedFiles(fileDialog);
        typeFileName(fileDialog, savePath);
        return true;
    });
    // Queued second: the message box comes after the file dialog.
    SeenMessageBox refusal;
    answers.expect(readMessageBox(refusal));

    runModal(dialog, [&](HWND window) {
        click(control(window, IDC_OPEN));
        EXPECT_TRUE(::IsWindowEnabled(control(window, IDC_WRITE)));
        // An empty money field makes the write refuse with the message box.
        setText(control(window, IDC_MONEY), "");
        click(control(window, IDC_WRITE));
    });
    dlg::setBackend(nullptr);

    EXPECT_TRUE(answers.allAnswered());
    EXPECT_EQ(answers.unexpected(), 0);
    ASSERT_EQ(listed.size(), 1u);
    // rfind at position 0 returning 0 means the listed name starts with the save's name, whether
    // or not its extension is shown.
    EXPECT_EQ(listed[0].rfind("女生版", 0), 0u) << listed[0];
    EXPECT_EQ(refusal.text, "“请填入一个正整数。”");
    EXPECT_EQ(refusal.caption, "mmTavoSaveEditor");
    EXPECT_TRUE(refusal.warningIcon);
    // The refused write left the save file unchanged.
    EXPECT_EQ(folder.read(u8"女生版.sav"), original);
}

}  // namespace system_dialogs_test
