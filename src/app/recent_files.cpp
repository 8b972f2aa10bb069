#include "app/recent_files.h"

#include <algorithm>

#include "platform/settings_store.h"

namespace qz {

namespace {
std::string ValueName(int i) { return "File" + std::to_string(i); }
}  // namespace

void RecentFiles::Load(const SettingsStore& store) {
  paths_.clear();
  for (int i = 1; i <= kMaxRecentFiles; ++i) {
    if (!store.ValueExists(kRecentFilesKey, ValueName(i))) continue;
    try {
      std::string path = store.ReadText(kRecentFilesKey, ValueName(i));
      if (!path.empty() && std::find(paths_.begin(), paths_.end(), path) == paths_.end())
        paths_.push_back(path);
    } catch (const SettingsError&) {
      // A damaged entry is left out rather than stopping the start.
    }
  }
}

void RecentFiles::Save(SettingsStore& store) const {
  for (int i = 1; i <= kMaxRecentFiles; ++i) {
    if (i <= static_cast<int>(paths_.size()))
      store.WriteText(kRecentFilesKey, ValueName(i), paths_[i - 1]);
    else if (store.ValueExists(kRecentFilesKey, ValueName(i)))
      store.DeleteValue(kRecentFilesKey, ValueName(i));
  }
  store.Sync();
}

void RecentFiles::Add(const std::string& path) {
  if (path.empty()) return;
  std::erase(paths_, path);
  paths_.insert(paths_.begin(), path);
  if (paths_.size() > static_cast<std::size_t>(kMaxRecentFiles)) paths_.resize(kMaxRecentFiles);
}

}  // namespace qz
