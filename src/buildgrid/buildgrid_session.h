#pragma once
// This subsystem's part of the running session (see platform/session_slot.h: transitional).
#include <optional>
#include <string>

#include "buildgrid/build_store.h"
#include "buildgrid/grid_search.h"
#include "generation/date_format.h"

namespace qz {

// Kept for the whole session (the report and the zip tool read the file).
struct GridExportState {
  std::string last_file;  // the last file a text or SQL export of the build window wrote
};

struct BuildGridState {
  BuildStore build_store;
  SearchFlags search_flags;
  std::optional<DateOrder> sort_date_order;  // the "Sort By" order last chosen
  GridExportState grid_export;
};
BuildGridState& CurrentBuildGridState();
void InstallBuildGridState(BuildGridState* state);  // nullptr: the process's own

}  // namespace qz
