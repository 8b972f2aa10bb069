#pragma once
// The in-memory settings every part of the system reads, the table that ties each of them
// to its place in the settings store with its default, and the start-up read and the
// writes at close and by the options dialog.
#include <array>
#include <climits>
#include <string>
#include <vector>

namespace qz {

class Prompter;
class SettingsStore;
struct FormatSet;

// A window's bounds; width and height 0 mean "the designed place".
struct WindowPlace {
  int top = 0, left = 0, height = 0, width = 0;
  bool Stored() const { return width > 0 && height > 0; }
};

// The user seed before a stored one replaces it.
inline constexpr int kInitialUserSeed = 123456789;

struct Settings {
  Settings();  // every value at its default from the settings table

  WindowPlace main_screen, tree, data_objects, status, build_screen;
  std::array<int, 10> col_widths{};  // 0 = designed width

  // Folder pairs: *_default true means the default folder; the folder is then empty.
  bool profiles_default, vk_formats_default, automation_default, text_export_default,
      xml_objects_default, excel_default, word_default;
  std::string profiles_folder, vk_formats_folder, automation_folder, text_export_folder,
      xml_objects_folder, excel_folder, word_folder;

  bool automation_logging;
  std::string automation_log_file;  // empty while logging is off
  int auto_error;
  bool excel_save, word_save;
  bool automate_mode;  // on = Auto, off = Confirm
  bool specify_records;
  int user_seed;         // held and shown; seeds runs only while repeatable_runs is on
  bool repeatable_runs;  // Runs\Repeatable: every build and export starts from user_seed
  int memory_below;
  bool include_virtual;
  bool check_memory;
  int minimize_rows;  // Misc\#Recs
  bool minimize, hints, adjust_cols, check_format, copy_titles;
  int clip_ex;  // 0 comma, 1 space, 2 tab
  std::string sound_file;
  bool mismatch, allow_lock, trim_db_field, date_tests, build_report, clear_report,
      restart_text_object;
  std::string load_key;  // name of the active format set to load at start-up
  bool config_done;      // ConfigWindows\Done: the first-run configuration has been made

  std::string textpipe_dir;  // RootDir of the TextPipe key; empty when not installed
};

// The process-wide settings.
Settings& TheSettings();

// The process-wide settings store: one per process, opened on first use at the path given
// to SetSettingsStorePath, else at SettingsStore::ResolvePath(). Every window and run of the
// desktop program works on this one store. SetSettingsStorePath after the store was opened
// at another path throws std::logic_error: a second file must never be written.
SettingsStore& TheSettingsStore();
void SetSettingsStorePath(const std::string& path);

// One row of the settings table.
enum class SettingType { Integer, Boolean, Text };
enum class SettingUse {
  StartupClose,    // read at start-up, written at close (window places, column widths)
  StartupOptions,  // read at start-up, written by OK of the options dialog
  Build,           // the build window's place: read at each Make, written after each build
  FirstRun,        // read by the splash, written by the first-run configuration
};
// The values an Integer setting may take; a stored value outside is brought in at start-up.
struct SettingRange {
  int min = INT_MIN, max = INT_MAX, step = 1;
};
struct SettingField {
  const char* subkey;  // below the settings root
  const char* name;
  SettingType type;
  SettingUse use;
  int default_number;  // Integer and Boolean
  SettingRange range;  // Integer
  const char* default_text;
  // Exactly one accessor is set, the one of the field's type.
  int& (*number)(Settings&);        // Integer
  bool& (*flag)(Settings&);         // Boolean
  std::string& (*text)(Settings&);  // Text
};

// The table, subkeys in the order of the start-up read.
const std::vector<SettingField>& SettingsTable();
// The row of subkey\name; throws std::out_of_range for a name the table does not hold.
const SettingField& FindSetting(const std::string& subkey, const std::string& name);

// Reads the table's values of one use from the subkeys that exist (missing subkeys and values
// of the wrong type keep what settings holds), then brings them into their ranges. Returns
// the first wrong-type error's text, empty when there was none.
std::string ReadSettingsOfUse(const SettingsStore& store, SettingUse use, Settings& settings);
// The Memory and Misc values a build run and the CLI read, without the format set.
Settings ReadStoredSettings(const SettingsStore& store);

// Reads every subkey of the table that exists (missing subkeys keep their defaults), in the
// start-up order; a value of the wrong type (or a missing number in an existing subkey)
// keeps its default, the first such error's text is shown once and the read goes on. Then
// loads the active format set (failure: "Error in reading Format Inits") and the TextPipe
// location. Returns true when the active format set was loaded.
bool LoadSettings(SettingsStore& store, Prompter& prompter, Settings& settings, FormatSet& active);
bool LoadSettings(Prompter& prompter);  // the process-wide store, settings and active set

// Reads the build window's place (at each Make); the designed place when missing or damaged.
WindowPlace LoadBuildScreenPlace(const SettingsStore& store);
void SaveBuildScreenPlace(SettingsStore& store, const WindowPlace& place);

// At close: MainScreen, ColWidths, Tree, DataObjects and Status, creating missing subkeys.
void SaveWindowPlaces(SettingsStore& store, const Settings& settings);

// OK of the options dialog: writes every options value, creating missing subkeys. The seed
// is written only while "Seed Value" is ticked, the sound file only when not empty. False when
// the settings file could not be written (the values hold for this session only).
bool SaveOptionSettings(SettingsStore& store, const Settings& settings, bool seed_ticked);

// ConfigWindows\Done: false when missing or unreadable (the configuration is made again).
bool ReadFirstRunDone(const SettingsStore& store);
void WriteFirstRunDone(SettingsStore& store);

// A list key (Count and the texts "1".."Count"), e.g. a format set's list; empty when
// missing. Writing replaces the whole key.
std::vector<std::string> ReadSettingsList(const SettingsStore& store, const std::string& key);
void WriteSettingsList(SettingsStore& store, const std::string& key,
                       const std::vector<std::string>& items);

// A list kept below the settings key, declared once with its shape and its defaults.
struct SettingsListField {
  const char* subkey;
  const char* item_prefix;  // "": Count and "1".."Count"; else prefix + "1" .. prefix + max
  int max_items;            // with a prefix: the number of entries kept
  std::vector<std::string> (*defaults)();  // offered while the store holds no entry
};
// "Recent Files": File1 .. File10, the most recent first (read at start-up, written by load
// and save).
const SettingsListField& RecentFilesList();
// "Logical": the logical value texts of the Logical format dialog (read at its opening).
const SettingsListField& LogicalList();
// The list's non-empty, readable entries in order; its defaults when there are none.
std::vector<std::string> ReadSettingsList(const SettingsStore& store,
                                          const SettingsListField& list);
// Writes the entries (at most max_items with a prefix), removing older ones past them.
void WriteSettingsList(SettingsStore& store, const SettingsListField& list,
                       const std::vector<std::string>& items);

// A memory bar's figure: the whole part of available / (total / 100), as the options
// dialog shows it; 0 when total / 100 is 0 (no page file gives a total of 0).
int MemoryPercent(unsigned long long available, unsigned long long total);

}  // namespace qz
