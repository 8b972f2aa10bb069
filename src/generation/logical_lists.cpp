#include "generation/logical_lists.h"

#include "platform/settings_store.h"

namespace qz {

std::vector<std::string> DefaultLogicalLists() {
  return {"True,False", "Yes,No", "Y,N", "T,F", "1,0", "On,Off"};
}

std::vector<std::string> ReadLogicalLists(const SettingsStore& store) {
  std::vector<std::string> lists;
  try {
    if (store.ValueExists(kLogicalListsKey, "Count")) {
      int count = store.ReadInteger(kLogicalListsKey, "Count");
      for (int i = 1; i <= count; ++i) {
        std::string name = std::to_string(i);
        if (!store.ValueExists(kLogicalListsKey, name)) continue;
        std::string text = store.ReadText(kLogicalListsKey, name);
        if (!text.empty()) lists.push_back(text);
      }
    }
  } catch (const SettingsError&) {
    lists.clear();  // an unreadable list falls back to the defaults
  }
  return lists.empty() ? DefaultLogicalLists() : lists;
}

std::vector<std::string> LogicalLists() {
  SettingsStore store(SettingsStore::ResolvePath());
  return ReadLogicalLists(store);
}

}  // namespace qz
