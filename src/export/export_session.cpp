/*
 * Reads and installs this subsystem's ExportState through one file-level SessionSlot.
 */
#include "export/export_session.h"

#include "platform/session_slot.h"

namespace qz {

namespace {
constinit SessionSlot<ExportState> slot;
}  // namespace

ExportState& CurrentExportState() {
  return slot.Get();
}

void InstallExportState(ExportState* state) {
  slot.Install(state);
}

}  // namespace qz
