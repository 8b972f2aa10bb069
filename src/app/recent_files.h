#pragma once
// The recent-files list of the "Reopen" menu: at most 10 profile paths, most recent first,
// kept in the settings store under the settings key's "Recent Files" subkey as the values
// File1 .. File10.
#include <string>
#include <vector>

namespace qz {

class SettingsStore;

inline constexpr int kMaxRecentFiles = 10;
inline constexpr const char* kRecentFilesKey =
    "Software\\Bellvane\\Quintara\\Settings\\Recent Files";

class RecentFiles {
 public:
  // Reads the list; unreadable or empty values are skipped.
  void Load(const SettingsStore& store);
  void Save(SettingsStore& store) const;
  // Puts path at the top (moving it up when it is listed already), keeping at most 10.
  void Add(const std::string& path);
  const std::vector<std::string>& Paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
};

}  // namespace qz
