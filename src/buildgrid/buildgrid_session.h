#pragma once
// This subsystem's part of the running session (see platform/session_slot.h: transitional).
#include <optional>

#include "buildgrid/build_store.h"
#include "buildgrid/grid_search.h"
#include "generation/date_format.h"

namespace qz {

struct BuildGridState {
  BuildStore build_store;
  SearchFlags search_flags;
  std::optional<DateOrder> sort_date_order;  // the "Sort By" order last chosen
};
BuildGridState& CurrentBuildGridState();
void InstallBuildGridState(BuildGridState* state);  // nullptr: the process's own

}  // namespace qz
