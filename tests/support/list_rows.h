#pragma once
// Every backend's test reads the rows of list_rows_window.h its platform
// shows, and sees a row past either end select nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "list_rows_window.h"

namespace listrows {

// `rows(id)`: the rows the platform shows; `selected(id)`: its selected row.
inline void check(dlg::CDialog& dialog, const std::function<std::vector<std::string>(int)>& rows,
                  const std::function<int(int)>& selected) {
    EXPECT_EQ(rows(kSorted), kSortedRows);
    EXPECT_EQ(rows(kAsGiven), kRowsAsGiven);
    for (const int id : {kSorted, kAsGiven}) {
        for (const Selection& s : kSelections) {
            dialog.SetCurSel(id, s.asked);
            EXPECT_EQ(selected(id), s.shown) << "row " << s.asked << " of list " << id;
        }
    }
}

}  // namespace listrows
