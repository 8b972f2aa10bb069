#pragma once
// The default data type of each entry of the VariViro General tree, by the entry's absolute
// index in the tree (the root is 0, every node counts, in file order).
#include <optional>

#include "profile/data_types.h"

namespace qz {

inline constexpr int kGeneralTypeEntries = 447;

// The entry's default type; nullopt for a category node (and the root) and for an index
// outside 0..446.
std::optional<TSelectTypez> GeneralDefaultType(int index);
// Whether the index is one of the category nodes of the table.
bool IsGeneralCategory(int index);

}  // namespace qz
