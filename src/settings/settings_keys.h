#pragma once
// Key paths of the settings store. Every setting of the system lives below kSettingsRoot.
#include <array>
#include <string>

namespace qz {

inline constexpr const char* kSettingsRoot = "Software\\Bellvane\\Quintara\\Settings\\";
inline constexpr const char* kTextPipeKey = "Software\\Crystal Software\\TextPipe";

// The six format lists of a regional format set, in the order the format dialogs know them.
inline constexpr std::array<const char*, 6> kFormatListNames = {
    "DateFormatStr", "DateTimeFormatStr", "TimeFormatStr",
    "MixedFormats",  "NumberFormats",     "SciFormats"};

// kSettingsRoot + subkey, e.g. SettingsKey("Memory").
inline std::string SettingsKey(const std::string& subkey) {
  return kSettingsRoot + subkey;
}
// The key of one format set, and of one of its subkeys ("Init" or a list).
inline std::string FormatSetKey(const std::string& set) {
  return SettingsKey("Formats\\" + set);
}
inline std::string FormatSetKey(const std::string& set, const std::string& sub) {
  return FormatSetKey(set) + "\\" + sub;
}

// A set, section or value name is used as one level of a key path: it must not be empty
// nor carry a path separator, or a name from a file could write elsewhere in the store.
inline bool IsSafeKeyName(const std::string& name) {
  return !name.empty() && name.find_first_of("\\/") == std::string::npos;
}

}  // namespace qz
