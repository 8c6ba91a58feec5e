#pragma once
// The four pages of TavoSaveEditor's tab control. The three editing pages
// own no save data: they show fields of the record that the save image holds
// and store them back, each with its own conversions and checks.

#include <array>
#include <cstdint>

#include "boysave/save_values.h"
#include "dialog/dialog.h"

namespace boyeditor {

// Property page: money, pedometer, house and furniture, villas, stamina
// maximum, year and date.
class CAssetsPage : public dlg::CDialog {
public:
    explicit CAssetsPage(CSaveImage& image);
    void LoadFromValues();
    bool StoreToValues();  // false: an edit refused its text; nothing of this page was stored

protected:
    void DoDataExchange(dlg::CDataExchange& dx) override;

private:
    CSaveImage& m_image;
    std::uint32_t m_money = 0;
    std::uint32_t m_pedometerShown = 0;  // twice the stored pedometer
    std::uint8_t m_year = 0;
};

// Items page: the tool box's four slots, the rucksack's four slots and size.
class CItemsPage : public dlg::CDialog {
public:
    explicit CItemsPage(CSaveImage& image);
    void LoadFromValues();
    bool StoreToValues();  // false: a refused edit or a quantity out of range

protected:
    void DoDataExchange(dlg::CDataExchange& dx) override;

private:
    void loadRucksackSlot(std::size_t slot);
    void storeRucksackSlot(std::size_t slot);

    CSaveImage& m_image;
    std::array<std::uint8_t, 4> m_toolboxCount{};
    std::uint8_t m_rucksackSize = 0;
};

// Relations page: every affection and ability as one of four levels, and
// whether each candidate is married.
class CRelationsPage : public dlg::CDialog {
public:
    explicit CRelationsPage(CSaveImage& image);
    void LoadFromValues();
    bool StoreToValues();  // always true

private:
    CSaveImage& m_image;
};

// Instructions page: static texts only.
class CInstructionsPage : public dlg::CDialog {
public:
    CInstructionsPage();
};

}  // namespace boyeditor
