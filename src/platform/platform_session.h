#pragma once
// This subsystem's part of the running session (see platform/session_slot.h: transitional).
#include "platform/error_log.h"

namespace qz {

struct PlatformState {
  ErrorLog error_log;
};
PlatformState& CurrentPlatformState();
void InstallPlatformState(PlatformState* state);  // nullptr: the process's own

}  // namespace qz
