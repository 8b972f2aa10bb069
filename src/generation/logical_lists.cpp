/*
 * Reads the Logical list through the shared settings-list reader; LogicalLists uses the process's
 * settings store.
 */
#include "generation/logical_lists.h"

#include "platform/settings_store.h"
#include "settings/settings.h"

namespace qz {

std::vector<std::string> DefaultLogicalLists() {
  return LogicalList().defaults();
}

std::vector<std::string> ReadLogicalLists(const SettingsStore& store) {
  return ReadSettingsList(store, LogicalList());
}

std::vector<std::string> LogicalLists() {
  return ReadLogicalLists(TheSettingsStore());
}

}  // namespace qz
