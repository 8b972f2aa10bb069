#pragma once
// The connection string history: at most 20 strings, most recently used first, kept in an
// INI file in section "ConnectionStrings" under the keys "0", "1", ... Passwords never
// enter it.
#include <string>
#include <vector>

namespace qz {

inline constexpr std::size_t kHistorySize = 20;
inline constexpr int kHistoryMaxKey = 99;

class ConnectionHistory {
 public:
  const std::vector<std::string>& Entries() const { return entries_; }
  // Puts the string (without its password) first: one already first stays, one further
  // down moves up, a new one is inserted; the list is then cut to 20.
  void Use(const std::string& connection_string);
  // Reads keys "0" upwards, stopping at the first empty or missing value and after "99";
  // any password found in the file is dropped.
  void Load(const std::string& ini_path);
  // Writes every entry (keys beyond the list are removed) and flushes the file.
  void Save(const std::string& ini_path) const;
  void SetEntries(std::vector<std::string> entries) { entries_ = std::move(entries); }

 private:
  std::vector<std::string> entries_;
};

// The history file beside the settings file: its folder and base name with ".INI".
std::string HistoryIniPath(const std::string& settings_path);

}  // namespace qz
