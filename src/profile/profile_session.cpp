/*
 * Keeps the running ProfileState in one process-wide SessionSlot: CurrentProfileState reads it and
 * InstallProfileState replaces it.
 */
#include "profile/profile_session.h"

#include "platform/session_slot.h"

namespace qz {

namespace {
constinit SessionSlot<ProfileState> slot;
}  // namespace

ProfileState& CurrentProfileState() {
  return slot.Get();
}

void InstallProfileState(ProfileState* state) {
  slot.Install(state);
}

}  // namespace qz
