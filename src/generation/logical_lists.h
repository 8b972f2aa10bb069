#pragma once
// The lists of truth words the Logical dialog offers (the settings table's "Logical" list).
#include <string>
#include <vector>

namespace qz {

class SettingsStore;

// True,False  Yes,No  Y,N  T,F  1,0  On,Off: offered when the settings hold no list.
std::vector<std::string> DefaultLogicalLists();
// Count and the values "1" to Count under the "Logical" key; the defaults when the key is
// missing, holds no readable entry or only empty ones.
std::vector<std::string> ReadLogicalLists(const SettingsStore& store);
// The lists from the settings file in use.
std::vector<std::string> LogicalLists();

}  // namespace qz
