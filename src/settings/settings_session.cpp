/*
 * Holds the settings state in one file-local slot: InstallSettingsState replaces it,
 * CurrentSettingsState reads it.
 */
#include "settings/settings_session.h"

#include "platform/session_slot.h"

namespace qz {

namespace {
constinit SessionSlot<SettingsState> slot;
}  // namespace

SettingsState& CurrentSettingsState() {
  return slot.Get();
}

void InstallSettingsState(SettingsState* state) {
  slot.Install(state);
}

}  // namespace qz
