/*
 * Holds this subsystem's state in a session slot; the accessors read or replace whichever instance
 * is installed.
 */
#include "buildgrid/buildgrid_session.h"

#include "platform/session_slot.h"

namespace qz {

namespace {
constinit SessionSlot<BuildGridState> slot;
}  // namespace

BuildGridState& CurrentBuildGridState() {
  return slot.Get();
}

void InstallBuildGridState(BuildGridState* state) {
  slot.Install(state);
}

}  // namespace qz
