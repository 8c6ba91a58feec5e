#include "dialog/tab_pages.h"

namespace dlg {

bool CTabPages::AddPage(const std::string& title, CDialog& page) {
    if (PageCount() >= m_capacity) return false;
    m_pages.push_back({title, &page});
    return true;
}

void CTabPages::CreatePages() {
    for (int i = 0; i < PageCount(); ++i) {
        m_pages[static_cast<std::size_t>(i)].dialog->CreateChild(Owner(), Id());
        InsertItem(i, m_pages[static_cast<std::size_t>(i)].title);
    }
    LayoutPages();
}

void CTabPages::LayoutPages() {
    placePages();
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        m_pages[i].dialog->ShowWindow(i == 0 ? Visibility::Shown : Visibility::Hidden);
    }
}

// Every page fills the tab control's client area below tab 0: from tab 0's
// left edge, one pixel below it, 2 pixels narrower and 3 shorter.
void CTabPages::placePages() {
    const Rect client = GetClientRect();
    const Rect tab = GetItemRect(0);
    const Rect page{tab.left, tab.bottom + 1, client.right - 2, client.bottom - 2};
    for (const Page& p : m_pages) p.dialog->SetWindowPos(page);
}

// On a display of another scale the tabs and the client area have new sizes:
// the pages follow them, and the page shown stays shown.
void CTabPages::OnSize() { placePages(); }

// The control has selected the tab under the pointer first.
void CTabPages::OnLButtonDown() { switchTo(GetCurFocus()); }

// A tab chosen with the arrow keys shows its page too, so the tab and the page
// shown never disagree.
void CTabPages::OnSelChange() { switchTo(GetCurFocus()); }

void CTabPages::ShowPage(int index) {
    switchTo(index);
    SetCurSel(index);
}

void CTabPages::switchTo(int index) {
    if (index == m_currentPage || index < 0 || index >= PageCount()) return;
    m_pages[static_cast<std::size_t>(m_currentPage)].dialog->ShowWindow(Visibility::Hidden);
    m_currentPage = index;
    m_pages[static_cast<std::size_t>(m_currentPage)].dialog->ShowWindow(Visibility::Shown);
}

}  // namespace dlg
