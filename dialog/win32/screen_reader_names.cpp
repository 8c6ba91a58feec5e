/*
 * Gives each control window the name and role a screen reader reports, through the accessibility
 * property service. The object joins a single-threaded COM apartment for its lifetime and holds
 * the service. annotate sets the properties for a control, and forget clears both again for that
 * window. Without the service both calls do nothing.
 */
#include "dialog/win32/screen_reader_names.h"

#include "dialog/screen_reader.h"
#include "wintext/wide_text.h"

namespace dlg::win32 {

using wintext::widen;
namespace {

// The control's own properties, not those of a part inside it.
constexpr DWORD kWholeWindow = static_cast<DWORD>(OBJID_CLIENT);
constexpr DWORD kSelf = CHILDID_SELF;

LONG systemRoleOf(const ControlTemplate& control) {
    switch (screenReaderRole(control.kind)) {
        case ScreenReaderRole::PushButton: return ROLE_SYSTEM_PUSHBUTTON;
        case ScreenReaderRole::CheckBox: return ROLE_SYSTEM_CHECKBUTTON;
        case ScreenReaderRole::Text: return ROLE_SYSTEM_TEXT;
        case ScreenReaderRole::ComboBox: return ROLE_SYSTEM_COMBOBOX;
        case ScreenReaderRole::StaticText: return ROLE_SYSTEM_STATICTEXT;
        case ScreenReaderRole::Grouping: return ROLE_SYSTEM_GROUPING;
        case ScreenReaderRole::PageTabList: return ROLE_SYSTEM_PAGETABLIST;
        case ScreenReaderRole::Separator: return ROLE_SYSTEM_SEPARATOR;
    }
    return ROLE_SYSTEM_STATICTEXT;
}

}  // namespace

ScreenReaderNames::ScreenReaderNames() {
    // S_FALSE, for an apartment already joined, also counts as success and must be matched by
    // CoUninitialize; a thread in another apartment model fails here and is not uninitialised.
    const HRESULT joined = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    m_joinedCom = SUCCEEDED(joined);
    void* services = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                     &services))) {
        m_services = static_cast<IAccPropServices*>(services);
    }
}

ScreenReaderNames::~ScreenReaderNames() {
    if (m_services != nullptr) m_services->Release();
    if (m_joinedCom) ::CoUninitialize();
}

void ScreenReaderNames::annotate(HWND window, const ControlTemplate& control) {
    if (m_services == nullptr) return;
    // A control without a name still gets its role.
    if (const auto name = screenReaderName(control)) {
        m_services->SetHwndPropStr(window, kWholeWindow, kSelf, PROPID_ACC_NAME, widen(*name).c_str());
    }
    VARIANT role;
    ::VariantInit(&role);
    // An integer variant holds no resource, so it needs no VariantClear afterwards.
    role.vt = VT_I4;
    role.lVal = systemRoleOf(control);
    m_services->SetHwndProp(window, kWholeWindow, kSelf, PROPID_ACC_ROLE, role);
}

void ScreenReaderNames::forget(HWND window) {
    if (m_services == nullptr) return;
    MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_ROLE};
    // The count 2 matches the two properties set in annotate.
    m_services->ClearHwndProps(window, kWholeWindow, kSelf, properties, 2);
}

}  // namespace dlg::win32
