#pragma once
// The registry-like settings store: keys with subkeys and typed values (integer, boolean
// stored as 0/1, text). Key paths are written with backslashes, e.g.
// "Software\Bellvane\Quintara\Settings\Memory". Backed by one INI file.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class QSettings;
class QTemporaryDir;

namespace qz {

// A value that exists but cannot be read as the requested type, or a missing value read
// without a default. The text is the message shown to the user.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SettingsStore {
 public:
  // Opens (or creates on first write) the INI file at path. A path naming something that is no
  // regular file (a device, a pipe, a folder) is neither read nor written: the values hold for
  // the session only and Sync says so.
  explicit SettingsStore(const std::string& path);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The settings file to use: --settings, else QUINTARA_SETTINGS, else
  // $XDG_CONFIG_HOME/Bellvane/Quintara.conf. override_path wins when not empty.
  static std::string ResolvePath(const std::string& override_path = {});

  const std::string& Path() const { return path_; }

  bool KeyExists(const std::string& key) const;
  void CreateKey(const std::string& key);
  void DeleteKey(const std::string& key);
  std::vector<std::string> SubKeys(const std::string& key) const;
  std::vector<std::string> ValueNames(const std::string& key) const;

  bool ValueExists(const std::string& key, const std::string& name) const;
  void DeleteValue(const std::string& key, const std::string& name);

  // Readers throw SettingsError when the value is missing or of another type.
  int ReadInteger(const std::string& key, const std::string& name) const;
  bool ReadBool(const std::string& key, const std::string& name) const;
  std::string ReadText(const std::string& key, const std::string& name) const;

  // Writers create the key when missing.
  void WriteInteger(const std::string& key, const std::string& name, int value);
  void WriteBool(const std::string& key, const std::string& name, bool value);
  void WriteText(const std::string& key, const std::string& name, const std::string& value);

  // Flushes to disk; false when the file could not be written (the values stay in memory).
  bool Sync();

 private:
  std::string path_;
  std::unique_ptr<QTemporaryDir> scratch_;  // set when path names no regular file
  std::unique_ptr<QSettings> settings_;
};

}  // namespace qz
