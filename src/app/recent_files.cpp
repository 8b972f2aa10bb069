/*
 * Keeps the recent paths in memory, newest first. Load and Save move them to and from the settings
 * list, and Add caps their count at the list's max_items.
 */
#include "app/recent_files.h"

#include <algorithm>

#include "platform/settings_store.h"
#include "settings/settings.h"

namespace qz {

void RecentFiles::Load(const SettingsStore& store) {
  paths_.clear();
  // Only the first copy of a repeated path is kept.
  for (std::string& path : ReadSettingsList(store, RecentFilesList()))
    if (std::find(paths_.begin(), paths_.end(), path) == paths_.end())
      paths_.push_back(std::move(path));
}

void RecentFiles::Save(SettingsStore& store) const {
  WriteSettingsList(store, RecentFilesList(), paths_);
}

void RecentFiles::Add(const std::string& path) {
  if (path.empty()) return;
  std::erase(paths_, path);
  paths_.insert(paths_.begin(), path);
  const auto keep = static_cast<std::size_t>(RecentFilesList().max_items);
  if (paths_.size() > keep) paths_.resize(keep);
}

}  // namespace qz
