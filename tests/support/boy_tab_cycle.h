#pragma once
// Where Tab takes the player in TavoSaveEditor's window, written out by hand:
// the main window's tab stops in their order, with the shown page's tab stops
// in their order right after the tab control. Every backend's test walks its
// real window against this.

#include <ostream>
#include <vector>

#include "boyeditor/resource.h"

namespace boytabs {

enum class Owner { Main, AssetsPage, RelationsPage };

struct Stop {
    Owner owner;
    int id;
    bool operator==(const Stop&) const = default;
};

inline void PrintTo(const Stop& stop, std::ostream* out) {
    static const char* const kOwners[] = {"main", "assets page", "relations page"};
    *out << kOwners[static_cast<int>(stop.owner)] << ' ' << stop.id;
}

// One full cycle from the tab control, with the property or the relations
// page shown, and with the save button enabled (a file was read) or not.
inline std::vector<Stop> expectedCycle(Owner shownPage, bool saveEnabled) {
    namespace mainw = boyeditor::main_ids;
    namespace a = boyeditor::assets_ids;
    namespace r = boyeditor::relations_ids;
    std::vector<Stop> cycle{{Owner::Main, mainw::IDC_TAB}};
    if (shownPage == Owner::AssetsPage) {
        for (int id : {a::IDC_MONEY, a::IDC_HOUSE_SIZE, a::IDC_FURNITURE_1, a::IDC_FURNITURE_2, a::IDC_FURNITURE_3,
                       a::IDC_FURNITURE_4, a::IDC_VILLAS, a::IDC_STAMINA_MAX, a::IDC_PEDOMETER, a::IDC_YEAR,
                       a::IDC_SEASON_DAY}) {
            cycle.push_back({Owner::AssetsPage, id});
        }
    } else {
        for (int id : {r::IDC_DOG_AFFECTION,
                       r::IDC_DOG_ABILITY,
                       r::IDC_HORSE_AFFECTION,
                       r::IDC_HORSE_ABILITY,
                       r::IDC_BABY_AFFECTION,
                       r::IDC_BABY_ABILITY,
                       r::IDC_CHICKEN_AFFECTION,
                       r::IDC_BARN_ANIMAL_AFFECTION,
                       r::IDC_SPRITE_AFFECTION,
                       r::IDC_SPRITE_ABILITY,
                       1021,
                       1022,
                       1023,
                       1024,
                       1025,
                       1026,
                       1027,
                       1028,
                       1029,
                       1030,
                       1031,
                       1032}) {
            cycle.push_back({Owner::RelationsPage, id});
        }
    }
    cycle.push_back({Owner::Main, mainw::IDC_OPEN});
    if (saveEnabled) cycle.push_back({Owner::Main, mainw::IDC_SAVE});
    cycle.push_back({Owner::Main, 1});  // the exit button
    cycle.push_back({Owner::Main, mainw::IDC_INFO});
    return cycle;
}

// The same cycle walked backwards from the tab control: Shift+Tab.
inline std::vector<Stop> reversedCycle(std::vector<Stop> cycle) {
    std::vector<Stop> reversed{cycle.front()};
    reversed.insert(reversed.end(), cycle.rbegin(), cycle.rend() - 1);
    return reversed;
}

}  // namespace boytabs
