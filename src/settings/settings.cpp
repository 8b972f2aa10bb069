#include "settings/settings.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/prompter.h"
#include "platform/settings_store.h"
#include "settings/format_set.h"
#include "settings/format_sets.h"
#include "settings/settings_keys.h"

namespace qz {

namespace {

using T = SettingType;
using U = SettingUse;

#define QZ_INT(sub, nm, use, def, member)                                                   \
  SettingField {                                                                            \
    sub, nm, T::Integer, use, def, "", [](Settings& s) -> int& { return member; }, nullptr, \
        nullptr                                                                             \
  }
#define QZ_BOOL(sub, nm, def, member)                         \
  SettingField {                                              \
    sub, nm, T::Boolean, U::StartupOptions, def, "", nullptr, \
        [](Settings& s) -> bool& { return member; }, nullptr  \
  }
#define QZ_TEXT(sub, nm, def, member)                              \
  SettingField {                                                   \
    sub, nm, T::Text, U::StartupOptions, 0, def, nullptr, nullptr, \
        [](Settings& s) -> std::string& { return member; }         \
  }
#define QZ_PLACE(sub, use, place)                                                     \
  QZ_INT(sub, "Top", use, 0, s.place.top), QZ_INT(sub, "Left", use, 0, s.place.left), \
      QZ_INT(sub, "Height", use, 0, s.place.height), QZ_INT(sub, "Width", use, 0, s.place.width)
#define QZ_COL(n) QZ_INT("ColWidths", #n, U::StartupClose, 0, s.col_widths[n - 1])
#define QZ_FOLDER(sub, member) \
  QZ_BOOL(sub, "Default", 1, s.member##_default), QZ_TEXT(sub, "Folder", "", s.member##_folder)

std::vector<SettingField> BuildTable() {
  return {
      QZ_PLACE("MainScreen", U::StartupClose, main_screen),
      QZ_PLACE("Status", U::StartupClose, status),
      QZ_BOOL("Stage2", "AutomateMode", 0, s.automate_mode),
      QZ_BOOL("Stage2", "Specify", 0, s.specify_records),
      QZ_PLACE("Tree", U::StartupClose, tree),
      QZ_COL(1),
      QZ_COL(2),
      QZ_COL(3),
      QZ_COL(4),
      QZ_COL(5),
      QZ_COL(6),
      QZ_COL(7),
      QZ_COL(8),
      QZ_COL(9),
      QZ_COL(10),
      QZ_INT("RandomSeed", "Seed", U::StartupOptions, kInitialUserSeed, s.user_seed),
      QZ_INT("Memory", "Below", U::StartupOptions, 25, s.memory_below),
      QZ_BOOL("Memory", "IncludeVirtual", 0, s.include_virtual),
      QZ_BOOL("Memory", "CheckMemory", 1, s.check_memory),
      QZ_INT("Misc", "#Recs", U::StartupOptions, 15000, s.minimize_rows),
      QZ_BOOL("Misc", "Minimize", 0, s.minimize),
      QZ_BOOL("Misc", "Hints", 1, s.hints),
      QZ_BOOL("Misc", "AdjustCols", 1, s.adjust_cols),
      QZ_BOOL("Misc", "CheckFormat", 0, s.check_format),
      QZ_BOOL("Misc", "CopyTitles", 0, s.copy_titles),
      QZ_INT("Misc", "ClipEx", U::StartupOptions, 2, s.clip_ex),
      QZ_TEXT("Misc", "SoundFile", "", s.sound_file),
      QZ_FOLDER("Profiles", profiles),
      QZ_FOLDER("VKFormats", vk_formats),
      QZ_BOOL("DataAction", "MisMatch", 1, s.mismatch),
      QZ_BOOL("DataAction", "AllowLock", 0, s.allow_lock),
      QZ_BOOL("DataAction", "TrimDBField", 1, s.trim_db_field),
      QZ_BOOL("DataAction", "DateTests", 0, s.date_tests),
      QZ_BOOL("DataAction", "BuildReport", 1, s.build_report),
      QZ_BOOL("DataAction", "ClearReport", 1, s.clear_report),
      QZ_BOOL("DataAction", "Restart_TextObject", 0, s.restart_text_object),
      QZ_FOLDER("Automation", automation),
      QZ_BOOL("Automation", "Logging", 0, s.automation_logging),
      QZ_TEXT("Automation", "LogFile", "", s.automation_log_file),
      QZ_INT("Automation", "AutoError", U::StartupOptions, 5, s.auto_error),
      QZ_PLACE("DataObjects", U::StartupClose, data_objects),
      QZ_FOLDER("TextExport", text_export),
      QZ_FOLDER("XMLObjects", xml_objects),
      QZ_BOOL("Excel", "Save", 0, s.excel_save),
      QZ_FOLDER("Excel", excel),
      QZ_BOOL("Word", "Save", 0, s.word_save),
      QZ_FOLDER("Word", word),
      QZ_TEXT("DefaultFormat", "LoadKey", "", s.load_key),
      QZ_PLACE("BuildScreen", U::Build, build_screen),
  };
}

#undef QZ_INT
#undef QZ_BOOL
#undef QZ_TEXT
#undef QZ_PLACE
#undef QZ_COL
#undef QZ_FOLDER

void ReadField(const SettingsStore& store, const std::string& key, const SettingField& f,
               Settings& s) {
  switch (f.type) {
    case T::Integer: {
      int v = store.ReadInteger(key, f.name);
      // A stored seed of 0 or less means "none": the user seed stays as it is.
      if (std::string(f.name) == "Seed" && v <= 0) return;
      f.number(s) = v;
      return;
    }
    case T::Boolean:
      f.flag(s) = store.ReadBool(key, f.name);
      return;
    case T::Text:
      // A missing text reads as empty text.
      f.text(s) = store.ValueExists(key, f.name) ? store.ReadText(key, f.name) : std::string();
      return;
  }
}

void WriteField(SettingsStore& store, const std::string& key, const SettingField& f,
                const Settings& settings) {
  Settings& s = const_cast<Settings&>(settings);  // accessors only read here
  switch (f.type) {
    case T::Integer:
      store.WriteInteger(key, f.name, f.number(s));
      return;
    case T::Boolean:
      store.WriteBool(key, f.name, f.flag(s));
      return;
    case T::Text:
      store.WriteText(key, f.name, f.text(s));
      return;
  }
}

// Values read from a hand-edited store may lie outside the ranges the options dialog
// offers; bring them in so every control can show them.
void Normalise(Settings& s) {
  s.memory_below = std::clamp(s.memory_below, 10, 100);
  s.auto_error = std::clamp(s.auto_error, 0, 100);
  s.minimize_rows = std::clamp(s.minimize_rows, 1000, 100000);
  s.clip_ex = std::clamp(s.clip_ex, 0, 2);
  auto folder = [](bool use_default, std::string& folder) {
    if (use_default) folder.clear();
  };
  folder(s.profiles_default, s.profiles_folder);
  folder(s.vk_formats_default, s.vk_formats_folder);
  folder(s.automation_default, s.automation_folder);
  folder(s.text_export_default, s.text_export_folder);
  folder(s.xml_objects_default, s.xml_objects_folder);
  folder(s.excel_default, s.excel_folder);
  folder(s.word_default, s.word_folder);
  if (!s.automation_logging) s.automation_log_file.clear();
}

std::string& StorePath() {
  static std::string path;
  return path;
}

}  // namespace

const std::vector<SettingField>& SettingsTable() {
  static const std::vector<SettingField> table = BuildTable();
  return table;
}

Settings::Settings() {
  for (const SettingField& f : SettingsTable()) {
    switch (f.type) {
      case T::Integer:
        f.number(*this) = f.default_number;
        break;
      case T::Boolean:
        f.flag(*this) = f.default_number != 0;
        break;
      case T::Text:
        f.text(*this) = f.default_text;
        break;
    }
  }
}

Settings& TheSettings() {
  static Settings settings;
  return settings;
}

void SetSettingsStorePath(const std::string& path) {
  StorePath() = path;
}

SettingsStore& TheSettingsStore() {
  static std::unique_ptr<SettingsStore> store;
  if (!store) store = std::make_unique<SettingsStore>(SettingsStore::ResolvePath(StorePath()));
  return *store;
}

bool LoadSettings(SettingsStore& store, Prompter& prompter, Settings& settings, FormatSet& active) {
  std::optional<std::string> first_error;
  std::string last_subkey;
  bool subkey_exists = false;
  for (const SettingField& f : SettingsTable()) {
    if (f.use == U::Build) continue;
    if (last_subkey != f.subkey) {
      last_subkey = f.subkey;
      subkey_exists = store.KeyExists(SettingsKey(f.subkey));
    }
    if (!subkey_exists) continue;
    try {
      ReadField(store, SettingsKey(f.subkey), f, settings);
    } catch (const SettingsError& e) {
      // The value keeps its default; one box is enough for a damaged store.
      if (!first_error) first_error = e.what();
    }
  }
  if (first_error) prompter.Fail(*first_error);
  Normalise(settings);

  bool loaded = LoadActiveFormatSet(store, settings.load_key, active);
  if (!loaded) prompter.Fail("Error in reading Format Inits");

  settings.textpipe_dir.clear();
  if (store.KeyExists(kTextPipeKey) && store.ValueExists(kTextPipeKey, "RootDir")) {
    try {
      settings.textpipe_dir = store.ReadText(kTextPipeKey, "RootDir");
    } catch (const SettingsError&) {
    }
  }
  return loaded;
}

bool LoadSettings(Prompter& prompter) {
  return LoadSettings(TheSettingsStore(), prompter, TheSettings(), ActiveFormatSet());
}

WindowPlace LoadBuildScreenPlace(const SettingsStore& store) {
  Settings s;
  const std::string key = SettingsKey("BuildScreen");
  if (!store.KeyExists(key)) return {};
  for (const SettingField& f : SettingsTable()) {
    if (f.use != U::Build) continue;
    try {
      ReadField(store, key, f, s);
    } catch (const SettingsError&) {
      return {};  // a damaged place falls back to the designed one
    }
  }
  return s.build_screen;
}

void SaveBuildScreenPlace(SettingsStore& store, const WindowPlace& place) {
  Settings s;
  s.build_screen = place;
  for (const SettingField& f : SettingsTable())
    if (f.use == U::Build) WriteField(store, SettingsKey(f.subkey), f, s);
  store.Sync();
}

void SaveWindowPlaces(SettingsStore& store, const Settings& settings) {
  for (const SettingField& f : SettingsTable())
    if (f.use == U::StartupClose) WriteField(store, SettingsKey(f.subkey), f, settings);
  store.Sync();
}

void SaveOptionSettings(SettingsStore& store, const Settings& settings, bool seed_ticked) {
  for (const SettingField& f : SettingsTable()) {
    if (f.use != U::StartupOptions) continue;
    const std::string name = f.name;
    if (name == "Seed" && !seed_ticked) continue;
    if (name == "SoundFile" && settings.sound_file.empty()) continue;
    WriteField(store, SettingsKey(f.subkey), f, settings);
  }
  store.Sync();
}

std::vector<std::string> ReadSettingsList(const SettingsStore& store, const std::string& key) {
  std::vector<std::string> items;
  if (!store.KeyExists(key)) return items;
  int count = 0;
  try {
    count = store.ReadInteger(key, "Count");
  } catch (const SettingsError&) {
    return items;
  }
  // A damaged Count must not make us walk two billion missing entries.
  count = std::min<int>(count, static_cast<int>(store.ValueNames(key).size()));
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    if (!store.ValueExists(key, n)) continue;
    try {
      items.push_back(store.ReadText(key, n));
    } catch (const SettingsError&) {
    }
  }
  return items;
}

void WriteSettingsList(SettingsStore& store, const std::string& key,
                       const std::vector<std::string>& items) {
  store.DeleteKey(key);
  store.CreateKey(key);
  store.WriteInteger(key, "Count", static_cast<int>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) store.WriteText(key, std::to_string(i + 1), items[i]);
}

int MemoryPercent(unsigned long long available, unsigned long long total) {
  const unsigned long long hundredth = total / 100;
  if (hundredth == 0) return 0;
  return static_cast<int>(std::min<unsigned long long>(available / hundredth, 100));
}

}  // namespace qz
