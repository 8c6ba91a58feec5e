#pragma once
// A window laid out for a narrow touch screen, derived from its template:
// one column of rows instead of controls at their template places. The
// layer decides what goes where; a backend that offers the column only
// draws it.
//
//   - the tab control's tabs are a row of large tabs at the top, its pages'
//     rows standing where the tab control stands;
//   - every edit and list is a row labelled by its accessible name (the
//     labels drawn beside it in the template are then left out), a check box
//     or a page's push button a row of its own text;
//   - a group box becomes a heading above the rows that lie inside it;
//   - every other static text (the information line, the reminders, a
//     range) is a row of text; a line drawn with a static text or a rule is
//     left out;
//   - a top-level window's push buttons stay visible in a bar at the
//     bottom, left to right as in the template.
// The rows follow the template order, which is the tab order.

#include <cstddef>
#include <string_view>
#include <vector>

#include "dialog/dialog_rules.h"
#include "dialog/dialog_template.h"

namespace dlg {

enum class NarrowPlace {
    Tabs,     // the tab control: its tabs at the top, its pages here
    Field,    // an edit or a list, under its label
    Own,      // a control that shows its own text (a check box, a page's button)
    Heading,  // a group box's text above the rows inside it
    Text,     // a static text
    Buttons,  // the bar of push buttons at the bottom
    Omitted,  // a label already named by a field, a drawn line
};

struct NarrowRow {
    std::size_t control;  // index into the template's controls
    NarrowPlace place;
    std::string_view label;  // a field's label, a heading's or a text's own text
};

enum class WindowRole { TopLevel, Page };

// Every control of `dialog` once (a group box once as a heading above each
// run of its rows): the column's rows in order, then the omitted controls,
// then the buttons of the bottom bar left to right.
std::vector<NarrowRow> narrowLayout(const DialogTemplate& dialog, WindowRole role);

// The text size a touch screen needs (a phone's browser zooms into a field
// whose text is smaller), and the least size of anything touched, in CSS px.
inline constexpr int kTouchTextPx = 16;
inline constexpr int kTouchTargetPx = 44;
// The dialog font's height in CSS px at 96 DPI (the 9-point font).
inline constexpr int kDialogTextPx = 12;
// What a window adds to its template's client width: its frame and the page's
// margins, at either side (the page draws them at these sizes).
inline constexpr int kWindowFramePx = 1;
inline constexpr int kPageMarginPx = 8;
inline constexpr int kWindowChromePx = 2 * kWindowFramePx + 2 * kPageMarginPx;

// A window's template fits a viewport when it does at touch text size; on a
// narrower viewport the window takes the narrow layout.
constexpr bool wantsNarrowLayout(const DialogTemplate& dialog, int viewportWidthPx) {
    const int templateWidth = DialogScale{}.rectOf(dialog).width();
    return scaleRounded(templateWidth, kTouchTextPx, kDialogTextPx) + kWindowChromePx > viewportWidthPx;
}

}  // namespace dlg
