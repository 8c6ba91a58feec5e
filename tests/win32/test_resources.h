#pragma once
// Resource ids of the dialog tests' own resources (test_resources.rc.in).

// Each program's window geometry at 96 DPI, from tests/golden/96dpi/.
#define IDR_GEOMETRY_TAVOSAVEEDITOR 201
#define IDR_GEOMETRY_MMTAVOSAVEEDITOR 202
#define IDR_GEOMETRY_KCHEATFILE 203
