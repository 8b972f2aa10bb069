/*
 * Tests for the format-set settings. First-run setup creates the Default set once from the
 * system's regional characters. The Make completeness check must accept every date and time
 * pattern offered, under several separators. Loading, appending, and the regional check with its
 * window hook are also covered. Each FormatSetsTest gets a fresh store file in its own temp dir
 * and a scripted prompter.
 */
#include "settings/format_sets.h"

#include <gtest/gtest.h>

#include "generation/generation_error.h"
#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "profile/completeness.h"
#include "settings/settings.h"
#include "settings/settings_hooks.h"
#include "settings/settings_keys.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Regional characters with a comma decimal, dot separators and no AM/PM text, so a set built from
// them uses a 24-hour clock.
RegionalChars German() {
  RegionalChars c;
  c.decimal = ',';
  c.thousands = '.';
  c.date_separator = '.';
  c.currency = "EUR";
  c.am = "";
  c.pm = "";
  c.short_date_format = "dd.MM.yyyy";
  c.long_time_format = "HH:mm:ss";
  return c;
}

class FormatSetsTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  SettingsStore store{dir.File("q.conf")};
  ScriptedPrompter prompter;
};

// The first run shows no prompt. It records Done, makes Default the load key, writes seven subkeys
// under Default, and stores the Logical list defaults.
TEST_F(FormatSetsTest, FirstRunCreatesDefaultFromTheSystemOnce) {
  FixedRegional regional(German());
  ASSERT_TRUE(EnsureFirstRunConfiguration(store, regional, prompter));
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_TRUE(store.ReadBool(SettingsKey("ConfigWindows"), "Done"));
  EXPECT_EQ(store.ReadText(SettingsKey("DefaultFormat"), "LoadKey"), "Default");
  EXPECT_EQ(ListFormatSets(store), std::vector<std::string>{"Default"});
  EXPECT_EQ(store.SubKeys(FormatSetKey("Default")).size(), 7u);
  EXPECT_EQ(ReadSettingsList(store, SettingsKey("Logical")), LogicalList().defaults());

  FormatSet set;
  ASSERT_TRUE(LoadActiveFormatSet(store, "Default", set));
  EXPECT_EQ(set.currency, "EUR");
  EXPECT_EQ(set.decimal, ',');
  EXPECT_EQ(set.thousands, '.');
  EXPECT_EQ(set.date_separator, '.');
  EXPECT_TRUE(set.hour24);                            // no AM or PM text
  EXPECT_TRUE(set.init_24hour);                       // the system clock has no AM/PM
  EXPECT_EQ(set.date_formats.front(), "dd.mm.yyyy");  // day-month first, the system's separator
  for (const auto* list : {&set.date_formats, &set.datetime_formats, &set.time_formats,
                           &set.mixed_formats, &set.number_formats, &set.scientific_formats})
    EXPECT_GE(list->size(), 4u);
  EXPECT_TRUE(RegionalSettingsMatch(set, regional.Read()));

  // A second start changes nothing, even when the system changed meanwhile.
  store.WriteText(FormatSetKey("Default", "Init"), "Currency", "kept");
  // Different system characters on a later run return true without rewriting, so the hand-written
  // currency "kept" survives.
  EXPECT_TRUE(EnsureFirstRunConfiguration(store, FixedRegional{}, prompter));
  EXPECT_EQ(ReadFormatSetInit(store, "Default")->currency, "kept");
}

// Every pattern the first run offers passes the completeness check Make runs, under the
// system's own separators, and the Scientific dialog's test values are numbers.
TEST(FirstRunFormatSet, OffersOnlyPatternsMakeAccepts) {
  // US uses the defaults. The others change the date, time, decimal or thousands characters, so
  // each pattern is checked under several separators.
  RegionalChars us, german, finnish, iso;
  german.date_separator = '.';
  german.decimal = ',';
  german.thousands = '.';
  finnish.date_separator = '.';
  finnish.time_separator = '.';
  iso.date_separator = '-';
  for (const RegionalChars& chars : {us, german, finnish, iso}) {
    const FormatSet set = FormatSetFromRegional(chars, "Default");
    struct List {
      const char* type;
      const std::vector<std::string>& patterns;
    } lists[] = {{"Dates", set.date_formats},
                 {"DateTimes", set.datetime_formats},
                 {"Times", set.time_formats}};
    for (const auto& list : lists) {
      ASSERT_FALSE(list.patterns.empty());
      for (const auto& pattern : list.patterns) {
        // A one-row profile with Id G, width 10 and Done 1 isolates the pattern, so only it
        // decides completeness.
        DataProfile p;
        int r = p.AddRow();
        p.SetCell(Col::Id, r, "G");
        p.SetCell(Col::Type, r, list.type);
        p.SetCell(Col::Format, r, pattern);
        p.SetCell(Col::Width, r, "10");
        p.SetCell(Col::Done, r, 1);
        CellMarks marks;
        EXPECT_EQ(ProfileCompleteness(p, chars, marks), CompletenessCode::Complete)
            << list.type << " \"" << pattern << "\" with date separator " << chars.date_separator;
      }
    }
    ASSERT_FALSE(set.scientific_formats.empty());
    // Scientific test values must parse with the regional decimal character.
    for (const auto& value : set.scientific_formats)
      EXPECT_NO_THROW(StrToFloat(value, chars.decimal)) << value;
  }
}

TEST_F(FormatSetsTest, LoadActiveFormatSetReadsInitAndLeavesTheSetOnFailure) {
  // Init fields are positional. The date separator text "-x" yields only '-', and the AM text "am"
  // makes the set 12-hour.
  FormatSetInit init{"$", "-x", ".", ",", ".", "am", "", false};
  WriteFormatSetInit(store, "US", init);
  FormatSet set;
  set.name = "before";
  // An unknown name and a name holding a backslash both fail and leave the set untouched.
  EXPECT_FALSE(LoadActiveFormatSet(store, "Missing", set));
  EXPECT_FALSE(LoadActiveFormatSet(store, "a\\b", set));
  EXPECT_EQ(set.name, "before");
  ASSERT_TRUE(LoadActiveFormatSet(store, "US", set));
  EXPECT_EQ(set.name, "US");
  EXPECT_EQ(set.date_separator, '-');  // first character used
  EXPECT_EQ(set.time_separator, '.');
  EXPECT_FALSE(set.hour24);  // an AM text means a 12-hour clock
  // Only Init was written, so no date list is loaded.
  EXPECT_TRUE(set.date_formats.empty());
}

// Append adds the entry at the end in memory and in the store, and raises the stored Count by one.
// A list whose key was deleted gets false and is not recreated.
TEST_F(FormatSetsTest, AppendWritesCountFirstAndOnlyToExistingLists) {
  FormatSet set = FormatSetFromRegional(RegionalChars{}, "Default");
  WriteFormatSet(store, set);
  ASSERT_TRUE(LoadActiveFormatSet(store, "Default", set));
  const size_t before = set.mixed_formats.size();
  EXPECT_TRUE(AppendFormatListEntry(store, set, "MixedFormats", "0.0#"));
  EXPECT_EQ(set.mixed_formats.size(), before + 1);
  auto stored = ReadFormatList(store, "Default", "MixedFormats");
  EXPECT_EQ(stored.back(), "0.0#");
  EXPECT_EQ(store.ReadInteger(FormatSetKey("Default", "MixedFormats"), "Count"),
            static_cast<int>(before + 1));

  store.DeleteKey(FormatSetKey("Default", "SciFormats"));
  EXPECT_FALSE(AppendFormatListEntry(store, set, "SciFormats", "0E+0"));
  EXPECT_FALSE(store.KeyExists(FormatSetKey("Default", "SciFormats")));
}

TEST_F(FormatSetsTest, RegionalCheckComparesEveryCharacterAndReportsToTheWindow) {
  FormatSet set = FormatSetFromRegional(RegionalChars{}, "Default");
  FixedRegional regional;
  std::vector<std::pair<bool, bool>> applied;
  // Records each (ok, keep) pair the check reports to the window.
  TheSettingsHooks().apply_regional_check = [&](bool ok, bool keep) {
    applied.emplace_back(ok, keep);
  };
  EXPECT_TRUE(LastRegionalCheckOk());
  EXPECT_TRUE(CheckRegionalSettings(set, regional));

  struct Case {
    const char* what;
    void (*change)(RegionalChars&);
  } cases[] = {
      {"currency", [](RegionalChars& c) { c.currency = "EUR"; }},
      {"date", [](RegionalChars& c) { c.date_separator = '.'; }},
      {"time", [](RegionalChars& c) { c.time_separator = '.'; }},
      {"thousands", [](RegionalChars& c) { c.thousands = ' '; }},
      {"decimal", [](RegionalChars& c) { c.decimal = ','; }},
      {"am", [](RegionalChars& c) { c.am = "vorm."; }},
      {"pm", [](RegionalChars& c) { c.pm = ""; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegionalChars chars;
    c.change(chars);
    regional.Set(chars);
    EXPECT_FALSE(CheckRegionalSettings(set, regional));
    EXPECT_FALSE(LastRegionalCheckOk());
  }
  // Becoming active again re-checks only after a failure.
  regional.Set(RegionalChars{});
  EXPECT_TRUE(RecheckRegionalSettingsIfFailed(set, regional));
  EXPECT_TRUE(LastRegionalCheckOk());
  EXPECT_FALSE(RecheckRegionalSettingsIfFailed(set, regional));
  // Nine reports: the first passing check, seven failures and one recheck after failure. The final
  // recheck follows a success, so it neither checks nor reports.
  ASSERT_EQ(applied.size(), 9u);
  EXPECT_EQ(applied[1], std::make_pair(false, false));
  EXPECT_EQ(applied[8], std::make_pair(true, false));
  // The hook captures `applied` by reference, so it is cleared before that vector goes out of
  // scope.
  TheSettingsHooks().apply_regional_check = nullptr;
}

}  // namespace
}  // namespace qz
