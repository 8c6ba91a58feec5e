#pragma once
// A tab control that owns pages: each page is a child dialog created inside
// the control, one per tab, placed below the tabs; the page of the tab the
// player picks (with the mouse or the arrow keys) is the one shown, and the
// only one whose controls Tab reaches.

#include <string>
#include <vector>

#include "dialog/dialog.h"

namespace dlg {

class CTabPages : public CTabCtrl {
public:
    explicit CTabPages(int capacity) : m_capacity(capacity) {}

    // False, changing nothing, when the control holds `capacity` pages already.
    bool AddPage(const std::string& title, CDialog& page);
    // Creates every page in the tab control and its tab, then lays them out.
    void CreatePages();
    // Places every page and shows page 0 only.
    void LayoutPages();
    // Shows page `index` and selects its tab.
    void ShowPage(int index);

    int PageCount() const { return static_cast<int>(m_pages.size()); }
    int CurrentPage() const { return m_currentPage; }

    void OnLButtonDown() override;
    void OnSelChange() override;
    void OnSize() override;

private:
    struct Page {
        std::string title;
        CDialog* dialog;
    };

    void placePages();
    void switchTo(int index);

    int m_capacity;
    std::vector<Page> m_pages;
    int m_currentPage = 0;
};

}  // namespace dlg
