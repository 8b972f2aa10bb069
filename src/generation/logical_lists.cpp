#include "generation/logical_lists.h"

#include "platform/settings_store.h"
#include "settings/settings.h"

namespace qz {

std::vector<std::string> DefaultLogicalLists() {
  return {"True,False", "Yes,No", "Y,N", "T,F", "1,0", "On,Off"};
}

std::vector<std::string> ReadLogicalLists(const SettingsStore& store) {
  std::vector<std::string> lists;
  for (std::string& text : ReadSettingsList(store, kLogicalListsKey))
    if (!text.empty()) lists.push_back(std::move(text));
  return lists.empty() ? DefaultLogicalLists() : lists;
}

std::vector<std::string> LogicalLists() { return ReadLogicalLists(TheSettingsStore()); }

}  // namespace qz
