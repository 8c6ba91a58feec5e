#pragma once
// The layer's name and role of every control (screen_reader.h), handed to
// Active Accessibility as annotations of the control's window: the system's
// own accessible object for the control reports them to a screen reader in
// place of what it would guess from the window (a list's name from the label
// before it, which may stand for a whole row of lists).

#include "dialog/win32/windows_api.h"

#include <oleacc.h>

#include "dialog/dialog_template.h"

namespace dlg::win32 {

class ScreenReaderNames {
public:
    // Joins the thread to COM, which the annotation service needs.
    ScreenReaderNames();
    ~ScreenReaderNames();
    ScreenReaderNames(const ScreenReaderNames&) = delete;
    ScreenReaderNames& operator=(const ScreenReaderNames&) = delete;

    // A system without the service, or refusing an annotation, leaves the
    // control as the system reports it: the window works the same.
    void annotate(HWND window, const ControlTemplate& control);
    void forget(HWND window);

private:
    bool m_joinedCom = false;
    IAccPropServices* m_services = nullptr;
};

}  // namespace dlg::win32
