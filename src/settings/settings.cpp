/*
 * Keeps a table of rows that ties each Settings member to a subkey, value name, type, use, default
 * and integer range, and drives every read, write and default from it. Reads and writes walk the
 * table, pick rows by use, and pass each row to ReadField or WriteField, which reach the member
 * through the row's accessor. The settings, the store path and the lazily opened store all live in
 * CurrentSettingsState, so every caller shares them. Stored lists come in two shapes: a Count with
 * "1".."Count" entries, or a fixed prefix with numbered entries.
 */
#include "settings/settings.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/messages.h"
#include "platform/prompter.h"
#include "platform/settings_store.h"
#include "settings/format_set.h"
#include "settings/format_sets.h"
#include "settings/settings_keys.h"
#include "settings/settings_session.h"

namespace qz {

namespace {

using T = SettingType;
using U = SettingUse;

// Each row: subkey, value name, use, default, for integers the allowed range, and the member.
#define QZ_INT(sub, nm, use, def, range, member)                                                   \
  SettingField {                                                                                   \
    sub, nm, T::Integer, use, def, range, "", [](Settings& s) -> int& { return member; }, nullptr, \
        nullptr                                                                                    \
  }
// A Boolean row has an empty range and sets only the flag accessor; its default 0 or 1 becomes
// false or true in the Settings constructor.
#define QZ_BOOL_OF(sub, nm, use, def, member)                   \
  SettingField {                                                \
    sub, nm, T::Boolean, use, def, SettingRange{}, "", nullptr, \
        [](Settings& s) -> bool& { return member; }, nullptr    \
  }
// Every QZ_BOOL row has the use StartupOptions; a row of another use, such as the FirstRun mark,
// must use QZ_BOOL_OF.
#define QZ_BOOL(sub, nm, def, member) QZ_BOOL_OF(sub, nm, U::StartupOptions, def, member)
// A Text row keeps default_number at 0, takes its default from default_text and sets only the text
// accessor.
#define QZ_TEXT(sub, nm, def, member)                                              \
  SettingField {                                                                   \
    sub, nm, T::Text, U::StartupOptions, 0, SettingRange{}, def, nullptr, nullptr, \
        [](Settings& s) -> std::string& { return member; }                         \
  }
// The full int range, so the clamp in Normalise never changes such a value. Ranges that contain
// commas are wrapped in parentheses in the rows, because braces do not shield commas from the
// preprocessor.
#define QZ_ANY \
  SettingRange {}
// Expands to four adjacent rows under one subkey, all with default 0, which WindowPlace::Stored
// treats as the designed place.
#define QZ_PLACE(sub, use, place)                            \
  QZ_INT(sub, "Top", use, 0, QZ_ANY, s.place.top),           \
      QZ_INT(sub, "Left", use, 0, QZ_ANY, s.place.left),     \
      QZ_INT(sub, "Height", use, 0, QZ_ANY, s.place.height), \
      QZ_INT(sub, "Width", use, 0, QZ_ANY, s.place.width)
// The value name is the stringised argument, so QZ_COL(3) reads ColWidths\3 into col_widths[2].
#define QZ_COL(n) QZ_INT("ColWidths", #n, U::StartupClose, 0, QZ_ANY, s.col_widths[n - 1])
// Token pasting builds both members, so QZ_FOLDER("Excel", excel) binds Excel\Default (default
// true) to excel_default and Excel\Folder to excel_folder.
#define QZ_FOLDER(sub, member) \
  QZ_BOOL(sub, "Default", 1, s.member##_default), QZ_TEXT(sub, "Folder", "", s.member##_folder)

// Row order is the read order. ReadFields calls KeyExists again only when the subkey changes from
// the row before, so one subkey's rows should stay adjacent.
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
      QZ_INT("RandomSeed", "Seed", U::StartupOptions, kInitialUserSeed, QZ_ANY, s.user_seed),
      // A subkey of its own: a store written before the option existed reads it silently.
      QZ_BOOL("Runs", "Repeatable", 0, s.repeatable_runs),
      QZ_INT("Memory", "Below", U::StartupOptions, 25, (SettingRange{10, 100}), s.memory_below),
      QZ_BOOL("Memory", "IncludeVirtual", 0, s.include_virtual),
      QZ_BOOL("Memory", "CheckMemory", 1, s.check_memory),
      QZ_INT("Misc", "#Recs", U::StartupOptions, 15000, (SettingRange{1000, 100000, 100}),
             s.minimize_rows),
      QZ_BOOL("Misc", "Minimize", 0, s.minimize),
      QZ_BOOL("Misc", "Hints", 1, s.hints),
      QZ_BOOL("Misc", "AdjustCols", 1, s.adjust_cols),
      QZ_BOOL("Misc", "CheckFormat", 0, s.check_format),
      QZ_BOOL("Misc", "CopyTitles", 0, s.copy_titles),
      QZ_INT("Misc", "ClipEx", U::StartupOptions, 2, (SettingRange{0, 2}), s.clip_ex),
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
      QZ_INT("Automation", "AutoError", U::StartupOptions, 5, (SettingRange{0, 100}), s.auto_error),
      QZ_PLACE("DataObjects", U::StartupClose, data_objects),
      QZ_FOLDER("TextExport", text_export),
      QZ_FOLDER("XMLObjects", xml_objects),
      QZ_BOOL("Excel", "Save", 0, s.excel_save),
      QZ_FOLDER("Excel", excel),
      QZ_BOOL("Word", "Save", 0, s.word_save),
      QZ_FOLDER("Word", word),
      QZ_TEXT("DefaultFormat", "LoadKey", "", s.load_key),
      QZ_PLACE("BuildScreen", U::Build, build_screen),
      QZ_BOOL_OF("ConfigWindows", "Done", U::FirstRun, 0, s.config_done),
  };
}

#undef QZ_INT
#undef QZ_BOOL_OF
#undef QZ_BOOL
#undef QZ_TEXT
#undef QZ_ANY
#undef QZ_PLACE
#undef QZ_COL
#undef QZ_FOLDER

// A SettingsError from the store is not caught here; it reaches ReadFields, and the member keeps
// its value.
void ReadField(const SettingsStore& store, const std::string& key, const SettingField& f,
               Settings& s) {
  switch (f.type) {
    case T::Integer: {
      // The seed test below works on the read value, so a stored 0 or -5 leaves user_seed at
      // kInitialUserSeed, or at whatever it already held.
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

// Writes one row's member under key with the store call that matches the row's type.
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
  // For example, a stored Memory\Below of 5 becomes 10 and one of 500 becomes 100. Step is not
  // applied, and rows with QZ_ANY pass through unchanged.
  for (const SettingField& f : SettingsTable())
    if (f.type == T::Integer) f.number(s) = std::clamp(f.number(s), f.range.min, f.range.max);
  // Keeps the rule that a folder is empty while its default box is ticked.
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

// Reads the wanted rows from the subkeys that exist, in the table's order; a value of the
// wrong type keeps what it held. Returns the first such error's text (empty: none).
template <class Wanted>
std::string ReadFields(const SettingsStore& store, Settings& settings, Wanted wanted) {
  // Only the first error is kept, so a store with many bad values still yields one message.
  std::optional<std::string> first_error;
  std::string last_subkey;
  bool subkey_exists = false;
  for (const SettingField& f : SettingsTable()) {
    if (!wanted(f)) continue;
    // last_subkey starts empty and no row has an empty subkey, so the first wanted row always
    // triggers a KeyExists check.
    if (last_subkey != f.subkey) {
      last_subkey = f.subkey;
      subkey_exists = store.KeyExists(SettingsKey(f.subkey));
    }
    // Rows under a missing subkey keep what settings already held, which is usually the defaults.
    if (!subkey_exists) continue;
    try {
      ReadField(store, SettingsKey(f.subkey), f, settings);
    } catch (const SettingsError& e) {
      // One box is enough for a damaged store.
      if (!first_error) first_error = e.what();
    }
  }
  // Normalise covers every row and folder pair, including those this read skipped.
  Normalise(settings);
  return first_error.value_or(std::string());
}

// Shared with SetSettingsStorePath and TheSettingsStore, so a path set before first use decides
// where the store opens.
std::string& StorePath() {
  return CurrentSettingsState().store_path;
}

}  // namespace

const std::vector<SettingField>& SettingsTable() {
  // Built on the first call. A function-local static is initialised once, even when threads race.
  static const std::vector<SettingField> table = BuildTable();
  return table;
}

// A linear search that returns the first row whose subkey and name both match.
const SettingField& FindSetting(const std::string& subkey, const std::string& name) {
  for (const SettingField& f : SettingsTable())
    if (subkey == f.subkey && name == f.name) return f;
  throw std::out_of_range("no setting " + subkey + "\\" + name);
}

// Members without a row, such as textpipe_dir, keep their in-class or default-constructed values.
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
  return CurrentSettingsState().settings;
}

namespace {
std::unique_ptr<SettingsStore>& OpenStore() {
  return CurrentSettingsState().store;
}
}  // namespace

void SetSettingsStorePath(const std::string& path) {
  const auto& store = OpenStore();
  // Both paths are compared after resolving, so setting the same file again is allowed. Before the
  // store opens, any path is accepted.
  if (store && store->Path() != SettingsStore::ResolvePath(path))
    throw std::logic_error("the settings store is already open at " + store->Path());
  StorePath() = path;
}

SettingsStore& TheSettingsStore() {
  auto& store = OpenStore();
  // The store is created on first use, at the path recorded at that moment, and keeps it for the
  // rest of the process.
  if (!store) store = std::make_unique<SettingsStore>(SettingsStore::ResolvePath(StorePath()));
  return *store;
}

std::string ReadSettingsOfUse(const SettingsStore& store, SettingUse use, Settings& settings) {
  return ReadFields(store, settings, [use](const SettingField& f) { return f.use == use; });
}

// Starts from defaults and reads the four uses in turn. Any error text is dropped, so bad values
// just keep their defaults.
Settings ReadStoredSettings(const SettingsStore& store) {
  Settings settings;
  for (SettingUse use : {U::StartupClose, U::StartupOptions, U::Build, U::FirstRun})
    ReadSettingsOfUse(store, use, settings);
  return settings;
}

// Only StartupClose and StartupOptions rows are read here; the Build and FirstRun rows are left at
// whatever settings held.
bool LoadSettings(SettingsStore& store, Prompter& prompter, Settings& settings, FormatSet& active) {
  // The start-up read walks the table in its order, close and options values alike.
  const std::string error = ReadFields(store, settings, [](const SettingField& f) {
    return f.use == U::StartupClose || f.use == U::StartupOptions;
  });
  if (!error.empty()) prompter.Fail(error);

  // This must follow the field read, because load_key comes from DefaultFormat\LoadKey.
  bool loaded = LoadActiveFormatSet(store, settings.load_key, active);
  if (!loaded) prompter.Fail(kFormatInitsError);

  // Cleared first, so a missing key or an unreadable RootDir leaves it empty instead of keeping an
  // older path.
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
  // A damaged place falls back to the designed one.
  if (!ReadSettingsOfUse(store, U::Build, s).empty()) return {};
  return s.build_screen;
}

void SaveBuildScreenPlace(SettingsStore& store, const WindowPlace& place) {
  // Only Build rows are written, so the other default members of this temporary never reach the
  // store.
  Settings s;
  s.build_screen = place;
  for (const SettingField& f : SettingsTable())
    if (f.use == U::Build) WriteField(store, SettingsKey(f.subkey), f, s);
  store.Sync();
}

bool ReadFirstRunDone(const SettingsStore& store) {
  Settings s;
  // A damaged mark reads as "not done": the configuration is made again.
  if (!ReadSettingsOfUse(store, U::FirstRun, s).empty()) return false;
  return s.config_done;
}

void WriteFirstRunDone(SettingsStore& store) {
  // Only the FirstRun rows are written, and this sets just their one member.
  Settings s;
  s.config_done = true;
  for (const SettingField& f : SettingsTable())
    if (f.use == U::FirstRun) WriteField(store, SettingsKey(f.subkey), f, s);
  store.Sync();
}

void SaveWindowPlaces(SettingsStore& store, const Settings& settings) {
  for (const SettingField& f : SettingsTable())
    if (f.use == U::StartupClose) WriteField(store, SettingsKey(f.subkey), f, settings);
  store.Sync();
}

// The result is store.Sync()'s, so false means the values were set but not written to the file.
bool SaveOptionSettings(SettingsStore& store, const Settings& settings, bool seed_ticked) {
  for (const SettingField& f : SettingsTable()) {
    if (f.use != U::StartupOptions) continue;
    const std::string name = f.name;
    if (name == "Seed" && !seed_ticked) continue;
    // With an empty sound file, any file name already stored is left as it was.
    if (name == "SoundFile" && settings.sound_file.empty()) continue;
    WriteField(store, SettingsKey(f.subkey), f, settings);
  }
  return store.Sync();
}

std::vector<std::string> ReadSettingsList(const SettingsStore& store, const std::string& key) {
  std::vector<std::string> items;
  if (!store.KeyExists(key)) return items;
  int count = 0;
  try {
    // A missing or wrongly typed Count yields an empty list.
    count = store.ReadInteger(key, "Count");
  } catch (const SettingsError&) {
    return items;
  }
  // A damaged Count must not make us walk two billion missing entries.
  count = std::min<int>(count, static_cast<int>(store.ValueNames(key).size()));
  // Indices with no value are skipped, not treated as the end. A Count of 0 or less yields
  // nothing.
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
  // Deleting and then recreating the key removes entries past the new Count; for example,
  // shrinking from 5 to 2 items leaves only "1" and "2".
  store.DeleteKey(key);
  store.CreateKey(key);
  store.WriteInteger(key, "Count", static_cast<int>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) store.WriteText(key, std::to_string(i + 1), items[i]);
}

// Entries File1..File10 with no defaults, so an empty store gives an empty list.
const SettingsListField& RecentFilesList() {
  static const SettingsListField list{"Recent Files", "File", 10, nullptr};
  return list;
}

const SettingsListField& LogicalList() {
  // An empty prefix selects the Count layout; the six value pairs are offered while the store
  // holds none.
  static const SettingsListField list{"Logical", "", 0, [] {
                                        return std::vector<std::string>{
                                            "True,False", "Yes,No", "Y,N", "T,F", "1,0", "On,Off"};
                                      }};
  return list;
}

std::vector<std::string> ReadSettingsList(const SettingsStore& store,
                                          const SettingsListField& list) {
  const std::string key = SettingsKey(list.subkey);
  std::vector<std::string> items;
  // A prefix is empty exactly when its first character is the terminator.
  if (*list.item_prefix == '\0') {
    items = ReadSettingsList(store, key);
  } else {
    for (int i = 1; i <= list.max_items; ++i) {
      const std::string name = list.item_prefix + std::to_string(i);
      if (!store.ValueExists(key, name)) continue;
      try {
        items.push_back(store.ReadText(key, name));
      } catch (const SettingsError&) {
        // A damaged entry is left out rather than stopping the start.
      }
    }
  }
  // Empty texts are dropped before the defaults test, so a list of only empty entries also falls
  // back to the defaults.
  std::erase(items, std::string());
  if (items.empty() && list.defaults) return list.defaults();
  return items;
}

void WriteSettingsList(SettingsStore& store, const SettingsListField& list,
                       const std::vector<std::string>& items) {
  const std::string key = SettingsKey(list.subkey);
  // The Count layout writes every item; max_items limits only the prefix layout.
  if (*list.item_prefix == '\0') {
    WriteSettingsList(store, key, items);
  } else {
    // For example, with three items File1..File3 are written and any of File4..File10 that exist
    // are deleted. Items past max_items are not written.
    for (int i = 1; i <= list.max_items; ++i) {
      const std::string name = list.item_prefix + std::to_string(i);
      if (i <= static_cast<int>(items.size()))
        store.WriteText(key, name, items[i - 1]);
      else if (store.ValueExists(key, name))
        store.DeleteValue(key, name);
    }
  }
  store.Sync();
}

// For example, available 3,000 and total 10,000 give a hundredth of 100 and a result of 30. A
// total below 100 gives 0, and the min caps the result at 100 when available exceeds total.
int MemoryPercent(unsigned long long available, unsigned long long total) {
  const unsigned long long hundredth = total / 100;
  if (hundredth == 0) return 0;
  return static_cast<int>(std::min<unsigned long long>(available / hundredth, 100));
}

}  // namespace qz
