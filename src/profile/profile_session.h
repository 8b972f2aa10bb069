#pragma once
// This subsystem's part of the running session (see platform/session_slot.h: transitional).
#include "profile/completeness.h"
#include "profile/data_profile.h"

namespace qz {

struct ProfileState {
  DataProfile profile;
  CellMarks marks;
};
ProfileState& CurrentProfileState();
void InstallProfileState(ProfileState* state);  // nullptr: the process's own

}  // namespace qz
