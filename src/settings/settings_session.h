#pragma once
// This subsystem's part of the running session (see platform/session_slot.h: transitional).
#include <memory>
#include <string>

#include "platform/settings_store.h"
#include "settings/format_set.h"
#include "settings/settings.h"
#include "settings/settings_hooks.h"

namespace qz {

struct SettingsState {
  Settings settings;
  std::string store_path;                // SetSettingsStorePath's; empty: the default place
  std::unique_ptr<SettingsStore> store;  // opened on first use
  FormatSet format_set;                  // the active format set
  SettingsHooks hooks;
  bool regional_check_ok = true;   // the result of the last regional check
  std::string text_pipe_location;  // where the text pipe program is installed; empty: not
};
SettingsState& CurrentSettingsState();
void InstallSettingsState(SettingsState* state);  // nullptr: the process's own

}  // namespace qz
