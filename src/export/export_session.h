#pragma once
// This subsystem's part of the running session (see platform/session_slot.h: transitional).
#include <memory>
#include <string>

#include "export/export_report.h"

namespace qz {

struct ExportState {
  std::unique_ptr<TVKReport> report;
  std::string reported_profile_file;
  std::string last_export_file;  // the direct export's last target
};
ExportState& CurrentExportState();
void InstallExportState(ExportState* state);  // nullptr: the process's own

}  // namespace qz
