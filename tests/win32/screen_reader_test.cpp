// What a screen reader hears for every control of every window of the three
// programs. The backend hands each control's name and role to Active
// Accessibility's annotation service; a screen reader reads them through the
// control's accessible object. Where the system's service does not keep an
// annotation (Wine's refuses every one with E_NOTIMPL), what reaches the
// service is checked on a recording service put in its place, and what the
// system answers by itself is checked as far as it goes.

#include <gtest/gtest.h>

#include "dialog/win32/windows_api.h"

#include <oleacc.h>

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "boyeditor/resource.h"
#include "boyeditor/save_editor_dlg.h"
#include "wintext/wide_text.h"
#include "girleditor/girl_editor_dlg.h"
#include "rompatch/rom_patch_dlg.h"
#include "screen_reader_table.h"
#include "tests/win32/window_driver.h"

namespace screen_reader_test {

using dlg::ControlTemplate;
using dlg::DialogTemplate;
using dlg::win32::Win32Backend;
using namespace win32test;

struct Heard {
    std::string name;
    long role = 0;
    bool operator==(const Heard&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Heard& heard) {
    return out << '"' << heard.name << "\" role 0x" << std::hex << heard.role << std::dec;
}

// What a screen reader asks the control's accessible object for.
Heard hear(HWND window) {
    Heard heard;
    IAccessible* accessible = nullptr;
    const HRESULT found = ::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                       reinterpret_cast<void**>(&accessible));
    if (FAILED(found) || accessible == nullptr) {
        ADD_FAILURE() << "no accessible object: 0x" << std::hex << found;
        return heard;
    }
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    if (accessible->get_accName(self, &name) == S_OK && name != nullptr) {
        heard.name = wintext::narrow(std::wstring_view(name, ::SysStringLen(name)));
    }
    ::SysFreeString(name);
    VARIANT role;
    ::VariantInit(&role);
    if (SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4) heard.role = role.lVal;
    ::VariantClear(&role);
    accessible->Release();
    return heard;
}

// The template's controls of a realised window, in template order (which is
// the window's order of children).
std::vector<HWND> controlsOf(HWND dialog) {
    std::vector<HWND> controls;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        controls.push_back(child);
    }
    return controls;
}

using WindowCheck = std::function<void(const DialogTemplate&, const std::vector<HWND>&)>;

// Runs each program's window and hands every realised window (the main
// windows and the boy-edition editor's pages) to `check`.
void forEveryWindow(const WindowCheck& check) {
    const auto checkWindow = [&](const dlg::CDialog& dialog) {
        SCOPED_TRACE("dialog " + std::to_string(dialog.Template().id));
        const std::vector<HWND> controls = controlsOf(Win32Backend::handleOf(dialog));
        ASSERT_EQ(controls.size(), dialog.Template().controls.size());
        check(dialog.Template(), controls);
    };
    boyeditor::CSaveEditorDlg boy;
    runModal(boy, [&](HWND) {
        const dlg::CDialog* windows[] = {&boy, &boy.AssetsPage(), &boy.ItemsPage(), &boy.RelationsPage(),
                                         &boy.InstructionsPage()};
        for (const dlg::CDialog* window : windows) checkWindow(*window);
    });
    girleditor::CGirlSaveEditorDlg girl;
    runModal(girl, [&](HWND) { checkWindow(girl); });
    rompatch::CRomPatchDlg rom;
    runModal(rom, [&](HWND) { checkWindow(rom); });
}

// COM for the test's thread, which the annotation service needs.
class ComThread {
public:
    ComThread() : m_joined(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComThread() {
        if (m_joined) ::CoUninitialize();
    }
    ComThread(const ComThread&) = delete;
    ComThread& operator=(const ComThread&) = delete;

private:
    bool m_joined;
};

// Stands in for the system's annotation service, registered in its place
// for this process: keeps the name and role given to each window as a whole.
class RecordingAnnotations final : public IAccPropServices, public IClassFactory {
public:
    struct Kept {
        std::optional<std::string> name;
        std::optional<long> role;
    };
    std::map<HWND, Kept> kept;

    RecordingAnnotations() {
        const HRESULT registered = ::CoRegisterClassObject(CLSID_AccPropServices, static_cast<IClassFactory*>(this),
                                                           CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie);
        EXPECT_EQ(registered, S_OK);
    }
    ~RecordingAnnotations() { ::CoRevokeClassObject(m_cookie); }
    RecordingAnnotations(const RecordingAnnotations&) = delete;
    RecordingAnnotations& operator=(const RecordingAnnotations&) = delete;

    HRESULT WINAPI QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IAccPropServices) {
            *object = static_cast<IAccPropServices*>(this);
        } else if (iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    // Lives as long as the test, whatever the count.
    ULONG WINAPI AddRef() override { return 2; }
    ULONG WINAPI Release() override { return 1; }

    HRESULT WINAPI CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        return outer != nullptr ? CLASS_E_NOAGGREGATION : QueryInterface(iid, object);
    }
    HRESULT WINAPI LockServer(BOOL) override { return S_OK; }

    HRESULT WINAPI SetHwndProp(HWND hwnd, DWORD idObject, DWORD idChild, MSAAPROPID idProp, VARIANT var) override {
        if (!wholeWindow(idObject, idChild) || idProp != PROPID_ACC_ROLE || var.vt != VT_I4) return E_INVALIDARG;
        kept[hwnd].role = var.lVal;
        return S_OK;
    }
    HRESULT WINAPI SetHwndPropStr(HWND hwnd, DWORD idObject, DWORD idChild, MSAAPROPID idProp, LPCWSTR str) override {
        if (!wholeWindow(idObject, idChild) || idProp != PROPID_ACC_NAME) return E_INVALIDARG;
        kept[hwnd].name = wintext::narrow(str);
        return S_OK;
    }
    HRESULT WINAPI ClearHwndProps(HWND hwnd, DWORD idObject, DWORD idChild, const MSAAPROPID* props,
                                  int count) override {
        if (!wholeWindow(idObject, idChild)) return E_INVALIDARG;
        for (const MSAAPROPID& prop : std::span(props, static_cast<std::size_t>(count))) {
            if (prop == PROPID_ACC_NAME) kept[hwnd].name.reset();
            if (prop == PROPID_ACC_ROLE) kept[hwnd].role.reset();
        }
        if (!kept[hwnd].name && !kept[hwnd].role) kept.erase(hwnd);
        return S_OK;
    }

    HRESULT WINAPI SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT WINAPI SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override { return E_NOTIMPL; }
    HRESULT WINAPI DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
    HRESULT WINAPI ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override { return E_NOTIMPL; }
    HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override { return E_NOTIMPL; }

private:
    static bool wholeWindow(DWORD idObject, DWORD idChild) {
        return idObject == static_cast<DWORD>(OBJID_CLIENT) && idChild == CHILDID_SELF;
    }

    DWORD m_cookie = 0;
};

// The backend and a program's application object for one test.
class Programs {
public:
    Programs() { dlg::setBackend(&m_backend); }
    ~Programs() { dlg::setBackend(nullptr); }
    Programs(const Programs&) = delete;
    Programs& operator=(const Programs&) = delete;

private:
    StandInDialogs m_standIns;
    Win32Backend m_backend{::GetModuleHandleW(nullptr), m_standIns.systemDialogs()};
    boyeditor::CSaveEditorApp m_app;
};

// What the backend gives the annotation service: every control's name and
// role as the table has them, each list of the relations page its own name;
// a window that is gone takes its controls' annotations with it.
TEST(ScreenReaders, TheBackendAnnotatesEveryControlWithItsNameAndRole) {
    ComThread com;
    RecordingAnnotations service;
    {
        Programs programs;
        forEveryWindow([&](const DialogTemplate& dialog, const std::vector<HWND>& controls) {
            for (std::size_t i = 0; i < controls.size(); ++i) {
                SCOPED_TRACE("control " + std::to_string(i) + " id " + std::to_string(dialog.controls[i].id));
                const auto kept = service.kept.find(controls[i]);
                ASSERT_NE(kept, service.kept.end());
                // A control named by the text it shows is left to the system, which reads that text.
                const ControlTemplate& c = dialog.controls[i];
                const bool namedByItsText = screenreader::hearingOf(c.kind).name == screenreader::NameFrom::ShownText;
                EXPECT_EQ(kept->second.name,
                          namedByItsText ? std::nullopt : std::optional(screenreader::expectedName(c, {})));
                EXPECT_EQ(kept->second.role, screenreader::hearingOf(c.kind).role);
            }
            if (dialog.id != boyeditor::relations_ids::IDD) return;
            const HWND page = ::GetParent(controls.front());
            for (const auto& [id, name] : screenreader::kRelationsListNames) {
                EXPECT_EQ(service.kept[control(page, id)].name, std::string(name)) << "list " << id;
            }
        });
    }
    EXPECT_TRUE(service.kept.empty()) << service.kept.size() << " windows gone keep their annotations";
}

// What the system's own annotation service does with a name given to a
// window: the call's result, and whether a screen reader then hears it.
struct AnnotationProbe {
    HRESULT result = E_FAIL;
    bool heard = false;
};

AnnotationProbe probeAnnotation() {
    AnnotationProbe probe;
    IAccPropServices* services = nullptr;
    probe.result = ::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                      reinterpret_cast<void**>(&services));
    if (FAILED(probe.result)) return probe;
    const HWND window = ::CreateWindowExW(0, L"STATIC", L"原文", WS_POPUP, 0, 0, 60, 20, nullptr, nullptr,
                                          ::GetModuleHandleW(nullptr), nullptr);
    probe.result =
        services->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, L"探针");
    probe.heard = hear(window).name == "探针";
    ::DestroyWindow(window);
    services->Release();
    return probe;
}

// Every control as a screen reader hears it. A system that keeps annotations
// must give every control the table's role and name. Wine 8's service
// refuses every annotation with E_NOTIMPL, and its accessible objects answer
// by themselves: there only the names that a control's own text gives can be
// checked (Wine answers the role "client" for all but edits, no name for a
// list, and an edit's name from the label before it).
TEST(ScreenReaders, AScreenReaderHearsEveryControlAsTheTableSays) {
    ComThread com;
    const AnnotationProbe probe = probeAnnotation();
    if (!probe.heard) {
        EXPECT_EQ(probe.result, E_NOTIMPL) << "a name the service took is not heard";
        std::cout << "[   NOTE   ] the system's annotation service answers 0x" << std::hex << probe.result << std::dec
                  << ": roles and the templates' names are checked on the recording service only\n";
    }
    Programs programs;
    forEveryWindow([&](const DialogTemplate& dialog, const std::vector<HWND>& controls) {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const ControlTemplate& c = dialog.controls[i];
            SCOPED_TRACE("control " + std::to_string(i) + " id " + std::to_string(c.id));
            const Heard heard = hear(controls[i]);
            const Heard want{screenreader::expectedName(c, text(controls[i])), screenreader::hearingOf(c.kind).role};
            if (probe.heard) {
                EXPECT_EQ(heard, want);
            } else if (screenreader::hearingOf(c.kind).name == screenreader::NameFrom::ShownText) {
                EXPECT_EQ(heard.name, want.name);
            }
        }
        if (dialog.id != boyeditor::relations_ids::IDD || !probe.heard) return;
        const HWND page = ::GetParent(controls.front());
        for (const auto& [id, name] : screenreader::kRelationsListNames) {
            EXPECT_EQ(hear(control(page, id)).name, std::string(name)) << "list " << id;
        }
    });
}

}  // namespace screen_reader_test
