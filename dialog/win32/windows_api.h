#pragma once
// The Windows headers, made to live beside the dialog layer's names: the
// layer has its own IDOK and IDCANCEL (with the same values) and CDialog
// methods named like the API's A/W macros, which are undefined here. Code
// that includes this calls the API's wide functions by their W names.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#undef IDOK
#undef IDCANCEL
#undef MessageBox
#undef GetDlgItemText
#undef SetDlgItemText
