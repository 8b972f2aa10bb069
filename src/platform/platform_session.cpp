/*
 * Keeps the PlatformState pointer in a SessionSlot, which is set up during constant
 * initialization.
 */
#include "platform/platform_session.h"

#include "platform/session_slot.h"

namespace qz {

namespace {
constinit SessionSlot<PlatformState> slot;
}  // namespace

PlatformState& CurrentPlatformState() {
  return slot.Get();
}

void InstallPlatformState(PlatformState* state) {
  slot.Install(state);
}

}  // namespace qz
