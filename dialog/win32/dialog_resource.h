#pragma once
// A dialog template of the layer as the in-memory DLGTEMPLATEEX that
// DialogBoxIndirectParamW and CreateDialogIndirectParamW take: sizes and
// places in dialog units, texts in UTF-16, each control's window class and
// styles chosen by its kind.

#include "dialog/win32/windows_api.h"

#include <cstdint>
#include <vector>

#include "dialog/dialog_template.h"

namespace dlg::win32 {

DWORD dialogStyleOf(DialogKind kind);
DWORD dialogExtendedStyleOf(DialogKind kind);
DWORD controlStyleOf(const ControlTemplate& control);
DWORD controlExtendedStyleOf(const ControlTemplate& control);

class DialogResource {
public:
    explicit DialogResource(const DialogTemplate& dialogTemplate);

    // DWORD-aligned, as the dialog functions require: the words sit in a
    // vector, whose storage comes from operator new.
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }
    const std::vector<WORD>& words() const { return m_words; }

private:
    void addControl(const ControlTemplate& control);
    void word(WORD value) { m_words.push_back(value); }
    void dword(DWORD value);
    void text(std::string_view utf8);
    void alignToDword();

    std::vector<WORD> m_words;
};

}  // namespace dlg::win32
