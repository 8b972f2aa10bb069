#pragma once
// The recent-files list of the "Reopen" menu: at most 10 profile paths, most recent first,
// kept in the settings store as the "Recent Files" list of the settings table.
#include <string>
#include <vector>

namespace qz {

class SettingsStore;

class RecentFiles {
 public:
  // Reads the list; unreadable, empty and repeated values are skipped.
  void Load(const SettingsStore& store);
  void Save(SettingsStore& store) const;
  // Puts path at the top (moving it up when it is listed already), keeping at most 10.
  void Add(const std::string& path);
  const std::vector<std::string>& Paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
};

}  // namespace qz
