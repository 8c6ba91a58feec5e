#include "dialog/win32/dialog_resource.h"

#include "wintext/wide_text.h"

namespace dlg::win32 {

using wintext::widen;
namespace {

// The atoms dialog templates use for the predefined control classes.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kComboBoxClass = 0x0085;
constexpr WORD kOrdinalMark = 0xFFFF;

WORD classAtomOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
        case ControlKind::CheckBox:
        case ControlKind::GroupBox: return kButtonClass;
        case ControlKind::Edit: return kEditClass;
        case ControlKind::DropDownList: return kComboBoxClass;
        case ControlKind::Static:
        case ControlKind::Rule: return kStaticClass;
        case ControlKind::TabControl: return 0;
    }
    return 0;
}

DWORD kindStyleOf(const ControlTemplate& control) {
    const auto has = [&](unsigned flag) { return (control.styles & flag) != 0; };
    switch (control.kind) {
        case ControlKind::PushButton: return BS_PUSHBUTTON;
        case ControlKind::DefPushButton: return BS_DEFPUSHBUTTON;
        case ControlKind::CheckBox: return BS_AUTOCHECKBOX;
        case ControlKind::GroupBox: return BS_GROUPBOX;
        case ControlKind::Edit:
            return WS_BORDER | (has(style::Digits) ? ES_NUMBER : 0) | (has(style::RightAlign) ? ES_RIGHT : ES_LEFT) |
                   (has(style::ReadOnly) ? ES_READONLY : 0) | (has(style::AutoHScroll) ? ES_AUTOHSCROLL : 0);
        case ControlKind::DropDownList: return CBS_DROPDOWNLIST;  // the layer sorts a sorted list's rows
        case ControlKind::Static: return SS_LEFT;
        case ControlKind::Rule: return SS_BLACKFRAME;
        case ControlKind::TabControl: return 0;
    }
    return 0;
}

}  // namespace

// A dialog the template does not place is centred, as the framework the
// layouts were drawn for did with every dialog left at (0, 0).
DWORD dialogStyleOf(DialogKind kind) {
    if (kind == DialogKind::Child) return WS_CHILD | DS_CONTROL | DS_SETFONT;
    return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
}

// A page and the tab control that holds it take part in the main window's
// keyboard navigation: the dialog manager looks into them for tab stops.
DWORD dialogExtendedStyleOf(DialogKind kind) { return kind == DialogKind::Child ? WS_EX_CONTROLPARENT : 0; }

DWORD controlExtendedStyleOf(const ControlTemplate& control) {
    return control.kind == ControlKind::TabControl ? WS_EX_CONTROLPARENT : 0;
}

DWORD controlStyleOf(const ControlTemplate& control) {
    DWORD style = WS_CHILD | WS_VISIBLE | kindStyleOf(control);
    if ((control.styles & style::TabStop) != 0) style |= WS_TABSTOP;
    if ((control.styles & style::Disabled) != 0) style |= WS_DISABLED;
    if ((control.styles & style::VScroll) != 0) style |= WS_VSCROLL;
    return style;
}

DialogResource::DialogResource(const DialogTemplate& dialogTemplate) {
    word(1);  // DLGTEMPLATEEX version
    word(0xFFFF);
    dword(0);  // help id
    dword(dialogExtendedStyleOf(dialogTemplate.kind));
    dword(dialogStyleOf(dialogTemplate.kind));
    word(static_cast<WORD>(dialogTemplate.controls.size()));
    word(0);  // x
    word(0);  // y
    word(static_cast<WORD>(dialogTemplate.cx));
    word(static_cast<WORD>(dialogTemplate.cy));
    word(0);  // no menu
    word(0);  // the dialog window class
    text(dialogTemplate.caption);
    word(static_cast<WORD>(dialogTemplate.pointSize));
    word(FW_NORMAL);
    word(MAKEWORD(FALSE, DEFAULT_CHARSET));  // italic, charset
    text(dialogTemplate.font);
    for (const ControlTemplate& control : dialogTemplate.controls) addControl(control);
}

void DialogResource::addControl(const ControlTemplate& control) {
    alignToDword();
    dword(0);  // help id
    dword(controlExtendedStyleOf(control));
    dword(controlStyleOf(control));
    word(static_cast<WORD>(control.x));
    word(static_cast<WORD>(control.y));
    word(static_cast<WORD>(control.cx));
    word(static_cast<WORD>(control.cy));
    dword(static_cast<DWORD>(control.id));
    if (const WORD atom = classAtomOf(control.kind); atom != 0) {
        word(kOrdinalMark);
        word(atom);
    } else {
        for (const wchar_t* c = WC_TABCONTROLW; *c != L'\0'; ++c) word(static_cast<WORD>(*c));
        word(0);
    }
    text(control.text);
    word(0);  // no creation data
}

void DialogResource::dword(DWORD value) {
    word(LOWORD(value));
    word(HIWORD(value));
}

void DialogResource::text(std::string_view utf8) {
    for (wchar_t c : widen(utf8)) word(static_cast<WORD>(c));
    word(0);
}

void DialogResource::alignToDword() {
    if (m_words.size() % 2 != 0) word(0);
}

}  // namespace dlg::win32
