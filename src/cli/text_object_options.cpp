/*
 * Prepares the process-wide text object state before a profile runs. It records the folder of the
 * profile file and whether text object columns restart, taken from the argument or from the stored
 * setting. ProfileRunInputs lists the profile file first, followed by the files its text objects
 * read.
 */
#include "cli/text_object_options.h"

#include <filesystem>

#include "platform/settings_store.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"
#include "textobjects/text_object_load.h"

namespace qz {

void UseProfileTextObjects(const std::string& profile_path, const std::string& settings_file,
                           bool restart) {
  std::error_code ec;
  // A path that cannot be made absolute leaves an empty folder rather than a partial one.
  auto folder = std::filesystem::absolute(profile_path, ec).parent_path();
  SetTextObjectFolder(ec ? std::string() : folder.string());
  bool stored = false;
  try {
    SettingsStore store(settings_file);
    const std::string key = SettingsKey("DataAction");
    stored =
        store.ValueExists(key, "Restart_TextObject") && store.ReadBool(key, "Restart_TextObject");
  } catch (const std::exception&) {
    stored = false;  // an unreadable settings file leaves the default: blank after the end
  }
  // The argument can only turn restart on. When the argument is false, a stored true still turns
  // it on.
  TheSettings().restart_text_object = restart || stored;
}

std::vector<std::string> ProfileRunInputs(const std::string& profile_path,
                                          const DataProfile& profile) {
  std::vector<std::string> inputs = TextObjectFiles(profile);
  inputs.insert(inputs.begin(), profile_path);
  return inputs;
}

}  // namespace qz
