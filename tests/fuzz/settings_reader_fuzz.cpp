// libFuzzer target: every reader of the settings file (start-up settings, format sets, the
// build run's settings, the build window's place, the recent files and logical lists) must take
// whatever the file holds without crashing: a wrong value keeps its default, or the read fails with
// a message.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "buildgrid/build_settings.h"
#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "settings/format_set.h"
#include "settings/format_sets.h"
#include "settings/settings.h"
#include "settings/settings_keys.h"

namespace {

std::string SettingsPath() {
  static const std::string path = [] {
    char name[] = "/tmp/quintara-settings-fuzz-XXXXXX";
    int fd = ::mkstemp(name);
    if (fd >= 0) ::close(fd);
    return std::string(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = SettingsPath();
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  {
    qz::SettingsStore store(path);
    qz::ScriptedPrompter prompter;
    qz::Settings settings;
    qz::FormatSet active;
    qz::LoadSettings(store, prompter, settings, active);
    for (const std::string& name : qz::ListFormatSets(store)) {
      qz::ReadFormatSetInit(store, name);
      qz::ReadFormatSet(store, name);
    }
    const qz::BuildSettings build(qz::ReadStoredSettings(store));
    qz::LoadBuildScreenPlace(store);
    qz::ReadFirstRunDone(store);
    qz::ReadSettingsList(store, qz::RecentFilesList());
    qz::ReadSettingsList(store, qz::LogicalList());
    qz::ReadSettingsList(store, qz::SettingsKey("Recent Files"));
  }
  return 0;
}
