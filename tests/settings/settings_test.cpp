/*
 * Tests loading and saving of Settings through the settings store. LoadSettings reads every subkey
 * through one table of fields, each with a type, a default and possibly an integer range, then
 * loads the active format set named by LoadKey. SaveOptionSettings writes what the options dialog
 * edits, SaveWindowPlaces and the build-screen functions write window places, and named lists are
 * kept with a Count value. The tests also pin the process-wide store path and the shape of each
 * table entry.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "settings/format_set.h"
#include "settings/format_sets.h"
#include "settings/settings_keys.h"
#include "support/test_support.h"

namespace qz {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  SettingsStore store{dir.File("q.conf")};
  ScriptedPrompter prompter;
  Settings settings;
  FormatSet active;

  // LoadSettings needs an active set to succeed, so most tests store Default and name it as
  // LoadKey first.
  void AddDefaultSet() {
    WriteFormatSet(store, FormatSetFromRegional(RegionalChars{}, "Default"));
    store.WriteText(SettingsKey("DefaultFormat"), "LoadKey", "Default");
  }
  // Returns false when loading fails, and its messages go to the scripted prompter.
  bool Load() { return LoadSettings(store, prompter, settings, active); }
};

TEST_F(SettingsTest, MissingSubkeysKeepTheDefaultsSilently) {
  AddDefaultSet();
  EXPECT_TRUE(Load());
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(settings.memory_below, 25);
  EXPECT_TRUE(settings.check_memory);
  EXPECT_EQ(settings.minimize_rows, 15000);
  EXPECT_EQ(settings.clip_ex, 2);
  EXPECT_EQ(settings.auto_error, 5);
  EXPECT_EQ(settings.user_seed, kInitialUserSeed);
  EXPECT_TRUE(settings.hints);
  EXPECT_TRUE(settings.profiles_default);
  EXPECT_TRUE(settings.build_report);
  EXPECT_FALSE(settings.restart_text_object);
  // With no stored MainScreen place, the window keeps its designed place.
  EXPECT_FALSE(settings.main_screen.Stored());
  EXPECT_EQ(settings.textpipe_dir, "");
  EXPECT_EQ(active.name, "Default");
}

TEST_F(SettingsTest, ReadsStoredValuesAndTheirSpecialRules) {
  AddDefaultSet();
  store.WriteInteger(SettingsKey("Memory"), "Below", 40);
  store.WriteBool(SettingsKey("Memory"), "CheckMemory", false);
  store.WriteBool(SettingsKey("Memory"), "IncludeVirtual", true);
  store.WriteBool(SettingsKey("Profiles"), "Default", false);
  store.WriteText(SettingsKey("Profiles"), "Folder", "/data/profiles");
  store.WriteBool(SettingsKey("TextExport"), "Default", true);
  store.WriteText(SettingsKey("TextExport"), "Folder", "/ignored");
  store.WriteBool(SettingsKey("Automation"), "Default", true);
  store.WriteBool(SettingsKey("Automation"), "Logging", false);
  store.WriteText(SettingsKey("Automation"), "LogFile", "/logs/VKLog.log");
  store.WriteInteger(SettingsKey("Automation"), "AutoError", 7);
  store.WriteInteger(SettingsKey("RandomSeed"), "Seed", 0);  // 0 = none
  store.WriteInteger(SettingsKey("MainScreen"), "Top", 5);
  store.WriteInteger(SettingsKey("MainScreen"), "Left", 6);
  store.WriteInteger(SettingsKey("MainScreen"), "Height", 500);
  store.WriteInteger(SettingsKey("MainScreen"), "Width", 700);
  store.WriteText(kTextPipeKey, "RootDir", "/opt/textpipe");
  EXPECT_TRUE(Load());
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(settings.memory_below, 40);
  EXPECT_FALSE(settings.check_memory);
  EXPECT_EQ(settings.profiles_folder, "/data/profiles");
  EXPECT_EQ(settings.text_export_folder, "");   // Default chosen: folder is empty
  EXPECT_EQ(settings.automation_log_file, "");  // logging off: no log path
  EXPECT_EQ(settings.auto_error, 7);
  // A stored seed of 0 leaves the initial seed in place.
  EXPECT_EQ(settings.user_seed, kInitialUserSeed);
  EXPECT_EQ(settings.main_screen.width, 700);
  EXPECT_EQ(settings.textpipe_dir, "/opt/textpipe");
}

// A bad value keeps its default, its text is shown once, and later subkeys are still read.
TEST_F(SettingsTest, WrongTypeShowsItsTextOnceAndReadsTheRest) {
  AddDefaultSet();
  store.WriteText(SettingsKey("Stage2"), "AutomateMode", "yes");  // early in the order
  store.WriteText(SettingsKey("Memory"), "Below", "many");        // middle
  store.WriteInteger(SettingsKey("Misc"), "#Recs", 2000);         // after both
  store.WriteBool(SettingsKey("Word"), "Save", true);             // near the end
  store.CreateKey(SettingsKey("DataAction"));                     // exists, MisMatch missing
  EXPECT_TRUE(Load());
  // Only the first bad value is reported; the second one, Below = many, silently keeps its default
  // of 25.
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Invalid data type for 'AutomateMode'");
  EXPECT_EQ(prompter.shown[0].kind, MessageKind::Error);
  EXPECT_FALSE(settings.automate_mode);
  EXPECT_EQ(settings.memory_below, 25);
  EXPECT_EQ(settings.minimize_rows, 2000);
  EXPECT_TRUE(settings.word_save);
  // DataAction exists without MisMatch, so mismatch keeps its default of true.
  EXPECT_TRUE(settings.mismatch);
  EXPECT_EQ(active.name, "Default");
}

TEST_F(SettingsTest, MissingActiveSetIsReported) {
  // No set named Nowhere exists, so the format set cannot be read and LoadSettings returns false.
  store.WriteText(SettingsKey("DefaultFormat"), "LoadKey", "Nowhere");
  EXPECT_FALSE(Load());
  EXPECT_EQ(prompter.LastText(), "Error in reading Format Inits");
}

// On a fresh machine no subkey exists: OK must create them, or the choices are lost.
TEST_F(SettingsTest, OptionsOkCreatesMissingSubkeysAndKeepsTheSeedRule) {
  settings.memory_below = 60;
  settings.copy_titles = true;
  settings.profiles_default = false;
  settings.profiles_folder = "/p";
  settings.user_seed = 42;
  settings.load_key = "Other";
  // The store is still empty here, so every subkey written must be created.
  SaveOptionSettings(store, settings, /*seed_ticked=*/false);
  EXPECT_EQ(store.ReadInteger(SettingsKey("Memory"), "Below"), 60);
  EXPECT_TRUE(store.ReadBool(SettingsKey("Misc"), "CopyTitles"));
  EXPECT_FALSE(store.ReadBool(SettingsKey("Profiles"), "Default"));
  EXPECT_EQ(store.ReadText(SettingsKey("Profiles"), "Folder"), "/p");
  EXPECT_EQ(store.ReadText(SettingsKey("DefaultFormat"), "LoadKey"), "Other");
  EXPECT_FALSE(store.ValueExists(SettingsKey("RandomSeed"), "Seed"));  // unticked: untouched
  EXPECT_FALSE(store.ValueExists(SettingsKey("Misc"), "SoundFile"));   // empty: not written
  EXPECT_FALSE(store.KeyExists(SettingsKey("MainScreen")));            // a close value

  // Ticked this time, so the seed is written.
  SaveOptionSettings(store, settings, /*seed_ticked=*/true);
  EXPECT_EQ(store.ReadInteger(SettingsKey("RandomSeed"), "Seed"), 42);

  Settings back;
  FormatSet set;
  // Its result is ignored because no Other set exists; only the setting values read back are
  // compared.
  LoadSettings(store, prompter, back, set);
  EXPECT_EQ(back.memory_below, 60);
  EXPECT_EQ(back.user_seed, 42);
  EXPECT_EQ(back.profiles_folder, "/p");
}

TEST_F(SettingsTest, WindowPlacesAreWrittenAtCloseAndReadBack) {
  AddDefaultSet();
  // The brace order is top, left, height, width, as the read-back shows: left 20, width 400 and a
  // tree height of 3.
  settings.main_screen = {10, 20, 300, 400};
  settings.tree = {1, 2, 3, 4};
  settings.col_widths[9] = 77;
  SaveWindowPlaces(store, settings);
  // Writing window places alone creates no option subkeys.
  EXPECT_FALSE(store.KeyExists(SettingsKey("Memory")));
  Settings back;
  LoadSettings(store, prompter, back, active);
  EXPECT_EQ(back.main_screen.left, 20);
  EXPECT_EQ(back.main_screen.width, 400);
  EXPECT_EQ(back.tree.height, 3);
  EXPECT_EQ(back.col_widths[9], 77);

  EXPECT_FALSE(LoadBuildScreenPlace(store).Stored());
  SaveBuildScreenPlace(store, {7, 8, 90, 100});
  EXPECT_EQ(LoadBuildScreenPlace(store).width, 100);
}

TEST_F(SettingsTest, OutOfRangeValuesAreBroughtIntoTheDialogsRanges) {
  AddDefaultSet();
  // 3 lies below the Below range and 9 above the ClipEx range; each is moved to the nearest end,
  // 10 and 2.
  store.WriteInteger(SettingsKey("Memory"), "Below", 3);
  store.WriteInteger(SettingsKey("Misc"), "ClipEx", 9);
  Load();
  EXPECT_EQ(settings.memory_below, 10);
  EXPECT_EQ(settings.clip_ex, 2);
}

// Every integer's range sits beside its key: a stored value outside it is brought in.
TEST_F(SettingsTest, IntegerRangesComeFromTheTable) {
  AddDefaultSet();
  struct Case {
    const char* subkey;
    const char* name;
    int stored;
    int expected;
  };
  // #Recs moves from 999 to 1000 and from 200000 to 100000, so its range is 1000 to 100000, in
  // steps of 100 as checked below.
  const Case cases[] = {
      {"Misc", "#Recs", 999, 1000},       {"Misc", "#Recs", 200000, 100000},
      {"Automation", "AutoError", -1, 0}, {"Automation", "AutoError", 101, 100},
      {"Memory", "Below", 101, 100},      {"Misc", "ClipEx", -5, 0},
      {"ColWidths", "3", -7, -7},  // no range: kept as stored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.subkey) + "\\" + c.name + " = " + std::to_string(c.stored));
    store.WriteInteger(SettingsKey(c.subkey), c.name, c.stored);
    Settings s;
    // The same store is reused, so each case adds to what earlier cases wrote, and a repeated
    // subkey and name simply overwrite.
    LoadSettings(store, prompter, s, active);
    EXPECT_EQ(FindSetting(c.subkey, c.name).number(s), c.expected);
    Settings read = ReadStoredSettings(store);  // the CLI's read keeps the same ranges
    EXPECT_EQ(FindSetting(c.subkey, c.name).number(read), c.expected);
  }
  EXPECT_EQ(FindSetting("Misc", "#Recs").range.step, 100);
  // An unknown name throws out_of_range rather than returning a blank field.
  EXPECT_THROW(FindSetting("Misc", "Nothing"), std::out_of_range);
}

// The first-run mark and the build window's place are table rows like every other value.
TEST_F(SettingsTest, FirstRunMarkAndBuildPlaceGoThroughTheTable) {
  EXPECT_FALSE(ReadFirstRunDone(store));
  store.WriteText(SettingsKey("ConfigWindows"), "Done", "yes");  // damaged: made again
  EXPECT_FALSE(ReadFirstRunDone(store));
  WriteFirstRunDone(store);
  // WriteFirstRunDone stores an integer 1, replacing the damaged text.
  EXPECT_EQ(store.ReadInteger(SettingsKey("ConfigWindows"), "Done"), 1);
  EXPECT_TRUE(ReadFirstRunDone(store));
  EXPECT_TRUE(ReadStoredSettings(store).config_done);

  store.WriteInteger(SettingsKey("BuildScreen"), "Top", 4);
  store.WriteText(SettingsKey("BuildScreen"), "Width", "wide");  // damaged: designed place
  EXPECT_FALSE(LoadBuildScreenPlace(store).Stored());
}

TEST(SettingsStoreOfTheProcess, OpenedOnceAtOnePath) {
  test::TempDir dir;
  // The path is set before the first TheSettingsStore call, which opens the store at that path and
  // returns the same object afterwards.
  SetSettingsStorePath(dir.File("chosen.conf"));
  SettingsStore& store = TheSettingsStore();
  EXPECT_EQ(store.Path(), dir.File("chosen.conf"));
  EXPECT_EQ(&TheSettingsStore(), &store);
  // Setting the same path again is allowed; a different one throws logic_error and the store keeps
  // its first path.
  EXPECT_NO_THROW(SetSettingsStorePath(dir.File("chosen.conf")));
  EXPECT_THROW(SetSettingsStorePath(dir.File("other.conf")), std::logic_error);
  EXPECT_EQ(TheSettingsStore().Path(), dir.File("chosen.conf"));
}

TEST(SettingsLists, NamedListsWithTheirShapeAndDefaults) {
  test::TempDir dir;
  SettingsStore store(dir.File("q.conf"));
  // An empty store gives Logical its default list but leaves Recent Files empty.
  EXPECT_EQ(ReadSettingsList(store, LogicalList()), LogicalList().defaults());
  EXPECT_TRUE(ReadSettingsList(store, RecentFilesList()).empty());
  // Count records all three texts, the empty one included, but reading skips the empty one.
  WriteSettingsList(store, LogicalList(), {"Ja,Nein", "", "Oui,Non"});
  EXPECT_EQ(store.ReadInteger(SettingsKey("Logical"), "Count"), 3);
  EXPECT_EQ(ReadSettingsList(store, LogicalList()),
            (std::vector<std::string>{"Ja,Nein", "Oui,Non"}));  // an empty text is no choice
  std::vector<std::string> twelve;
  for (int i = 1; i <= 12; ++i) twelve.push_back("/p/" + std::to_string(i));
  // Recent Files keeps at most ten entries: File10 is written and File11 is not.
  WriteSettingsList(store, RecentFilesList(), twelve);
  EXPECT_EQ(store.ReadText(SettingsKey("Recent Files"), "File10"), "/p/10");
  EXPECT_FALSE(store.ValueExists(SettingsKey("Recent Files"), "File11"));
  EXPECT_EQ(ReadSettingsList(store, RecentFilesList()).size(), 10u);
}

TEST(SettingsTable, EveryEntryHasOneAccessorOfItsType) {
  // A row's type decides which single accessor pointer is set, so code reading a field can pick
  // the accessor by type alone.
  for (const SettingField& f : SettingsTable()) {
    SCOPED_TRACE(std::string(f.subkey) + "\\" + f.name);
    EXPECT_EQ(f.number != nullptr, f.type == SettingType::Integer);
    EXPECT_EQ(f.flag != nullptr, f.type == SettingType::Boolean);
    EXPECT_EQ(f.text != nullptr, f.type == SettingType::Text);
  }
}

TEST(SettingsLists, CountGuardsTheList) {
  test::TempDir dir;
  SettingsStore store(dir.File("q.conf"));
  const std::string key = SettingsKey("Logical");
  WriteSettingsList(store, key, {"True,False", "Yes,No"});
  EXPECT_EQ(ReadSettingsList(store, key), (std::vector<std::string>{"True,False", "Yes,No"}));
  // A huge Count still yields only the two stored texts.
  store.WriteInteger(key, "Count", 2000000000);
  EXPECT_EQ(ReadSettingsList(store, key).size(), 2u);
  // A missing key reads as an empty list.
  EXPECT_TRUE(ReadSettingsList(store, SettingsKey("Missing")).empty());
}

}  // namespace
}  // namespace qz
