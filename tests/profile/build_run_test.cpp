/*
 * Checks the gates that run before a build grid or a direct export opens. A profile is scanned row
 * by row for a completeness code while offending cells are marked. The checks turn that code into
 * one message, or into a duplicate-name question, shown through a scripted prompter. A low-memory
 * rule compares the share of free memory with a stored bound. MakeRows is checked for the window
 * place it reads from and writes back to the settings file, and BuildSettings for its defaults and
 * stored values.
 */
#include <gtest/gtest.h>

#include "buildgrid/build_settings.h"
#include "buildgrid/make_rows.h"
#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "profile/completeness.h"
#include "profile/memory_check.h"
#include "support/test_support.h"

namespace qz {
namespace {

// One profile row: Id, Name, Type, Format, Width, Done; nullptr leaves the cell blank.
struct RowSpec {
  const char* id;
  const char* name;
  const char* type;
  const char* format;
  const char* width;
  // 0 means not done and 1 done; 2 is a grayed check box, which the checks treat as not done.
  int done;
};

// Rows are numbered from 1: the count is set first, then row r gets spec r - 1. Format and Width
// stay unset for nullptr, which differs from an empty string: an unset format fails the format
// check, while a loaded "" passes it for a Mixed row.
DataProfile MakeProfile(std::initializer_list<RowSpec> rows) {
  DataProfile p;
  p.SetRowCount(static_cast<int>(rows.size()));
  int r = 0;
  for (const RowSpec& s : rows) {
    ++r;
    p.SetCell(Col::Id, r, s.id);
    p.SetCell(Col::Name, r, s.name);
    p.SetCell(Col::Type, r, s.type);
    if (s.format) p.SetCell(Col::Format, r, s.format);
    if (s.width) p.SetCell(Col::Width, r, s.width);
    p.SetCell(Col::Done, r, s.done);
  }
  return p;
}

struct CompletenessCase {
  const char* what;
  DataProfile profile;
  CompletenessCode code;
};

// The scan does not stop at the first failing row, because each later failure overwrites the code.
// So "not done then no format" ends as NoFormat and the reverse order as NotDone. Widths from 0 to
// 1048576 pass. A Dates row with no format fails on its missing separator instead. The People,
// Business, Credit and O rows skip the format checks but not the width check, as "6x" and two
// billion show.
TEST(ProfileCompletenessTest, CodeIsThatOfTheLastFailureFound) {
  RegionalChars regional;  // "/" and ":"
  std::vector<CompletenessCase> cases = {
      {"complete", MakeProfile({{"G", "a", "Integers", "I", "6", 1}}), CompletenessCode::Complete},
      {"crypto wins although done and wide",
       MakeProfile(
           {{"G", "a", "Integers", nullptr, nullptr, 0}, {"G", "k", "Crypto", "x", "9", 1}}),
       CompletenessCode::Crypto},
      {"dates row with empty format: the separator check wins",
       MakeProfile({{"G", "d", "Dates", nullptr, "10", 1}}), CompletenessCode::BadSeparator},
      {"not done then no format",
       MakeProfile({{"G", "a", "Integers", "I", "6", 0}, {"G", "b", "Integers", nullptr, "6", 1}}),
       CompletenessCode::NoFormat},
      {"no format then not done",
       MakeProfile({{"G", "b", "Integers", nullptr, "6", 1}, {"G", "a", "Integers", "I", "6", 0}}),
       CompletenessCode::NotDone},
      {"grayed counts as not done", MakeProfile({{"G", "a", "Integers", "I", "6", 2}}),
       CompletenessCode::NotDone},
      {"blank width", MakeProfile({{"G", "a", "Integers", "I", nullptr, 1}}),
       CompletenessCode::NotDone},
      {"width at the bound", MakeProfile({{"G", "a", "Integers", "I", "1048576", 1}}),
       CompletenessCode::Complete},
      {"width zero", MakeProfile({{"G", "a", "Integers", "I", "0", 1}}),
       CompletenessCode::Complete},
      {"width above the bound", MakeProfile({{"G", "a", "Integers", "I", "1048577", 1}}),
       CompletenessCode::BadWidth},
      {"width of two billion", MakeProfile({{"O", "a", "Integers", "I", "2000000000", 1}}),
       CompletenessCode::BadWidth},
      {"negative width", MakeProfile({{"G", "a", "Integers", "I", "-5", 1}}),
       CompletenessCode::BadWidth},
      {"width that is no number", MakeProfile({{"P1", "p", "People", nullptr, "6x", 1}}),
       CompletenessCode::BadWidth},
      {"bad width then no format",
       MakeProfile(
           {{"G", "a", "Integers", "I", "99999999", 1}, {"G", "b", "Integers", nullptr, "6", 1}}),
       CompletenessCode::NoFormat},
      {"people row skips the format checks", MakeProfile({{"P3", "p", "People", nullptr, "20", 1}}),
       CompletenessCode::Complete},
      {"business, credit and database rows too",
       MakeProfile({{"B1", "b", "Business", nullptr, "20", 1},
                    {"C", "c", "Credit", nullptr, "16", 1},
                    {"O", "o", "Dates", nullptr, "10", 1}}),
       CompletenessCode::Complete},
      {"G row without format", MakeProfile({{"G", "g", "Mixed", nullptr, "5", 1}}),
       CompletenessCode::NoFormat},
      {"loaded empty text is not blank", MakeProfile({{"G", "g", "Mixed", "", "5", 1}}),
       CompletenessCode::Complete},
      {"times needs the time separator", MakeProfile({{"G", "t", "Times", "hh.nn", "5", 1}}),
       CompletenessCode::BadSeparator},
      {"datetimes needs both", MakeProfile({{"G", "t", "DateTimes", "mm/dd/yyyy hh", "13", 1}}),
       CompletenessCode::BadSeparator},
      {"datetimes with both", MakeProfile({{"G", "t", "DateTimes", "mm/dd/yyyy hh:nn", "16", 1}}),
       CompletenessCode::Complete},
  };
  // Each case gets fresh marks, so no case sees cells marked by another.
  for (auto& c : cases) {
    CellMarks marks;
    EXPECT_EQ(ProfileCompleteness(c.profile, regional, marks), c.code) << c.what;
  }
}

// Row 1 is ticked done yet gets both its blank Width and Format marked, while row 2's Dates format
// with "-" separators marks only its Format. RowDone later clears the marks of the one row it
// names and leaves row 2's.
TEST(ProfileCompletenessTest, MarksOffendingCellsUntilTheRowIsDone) {
  auto p = MakeProfile(
      {{"G", "a", "Integers", nullptr, nullptr, 1}, {"G", "d", "Dates", "dd-mm-yyyy", "10", 1}});
  CellMarks marks;
  ProfileCompleteness(p, RegionalChars{}, marks);
  EXPECT_TRUE(marks.IsMarked(Col::Width, p.KeyOf(1)));
  EXPECT_TRUE(marks.IsMarked(Col::Format, p.KeyOf(1)));
  EXPECT_TRUE(marks.IsMarked(Col::Format, p.KeyOf(2)));
  EXPECT_FALSE(marks.IsMarked(Col::Width, p.KeyOf(2)));
  // A width one past 1048576 marks the Width cell too.
  DataProfile wp = MakeProfile({{"G", "a", "Integers", "I", "1048577", 1}});
  CellMarks wide;
  ProfileCompleteness(wp, RegionalChars{}, wide);
  EXPECT_TRUE(wide.IsMarked(Col::Width, wp.KeyOf(1)));
  marks.RowDone(p.KeyOf(1));
  EXPECT_FALSE(marks.IsMarked(Col::Width, p.KeyOf(1)));
  EXPECT_FALSE(marks.IsMarked(Col::Format, p.KeyOf(1)));
  EXPECT_TRUE(marks.IsMarked(Col::Format, p.KeyOf(2)));
}

// Every case shows exactly one message with one beep. The duplicate check compares names without
// regard to case ("Ab" and "aB") and asks a question, and the queued answer decides whether the
// build goes on. A Dates row with a loaded empty format gets the format-character message, not the
// no-format one.
TEST(CheckBeforeBuildTest, MessagesAndTheDuplicateQuestion) {
  struct Case {
    DataProfile profile;
    std::deque<Answer> answers;
    bool go;
    MessageKind kind;
    std::string text;
  };
  std::vector<Case> cases = {
      {MakeProfile({{"G", "k", "Crypto", "x", "9", 1}}),
       {},
       false,
       MessageKind::Warning,
       "Cant't create Crypto data in the Buildgrid."},
      {MakeProfile({{"G", "a", "Integers", "I", "6", 0}}),
       {},
       false,
       MessageKind::Information,
       "One or more rows have not been checked yet\r\nor the width is blank."},
      {MakeProfile({{"G", "a", "Integers", nullptr, "6", 1}}),
       {},
       false,
       MessageKind::Warning,
       "No Format specified!"},
      {MakeProfile({{"G", "d", "Dates", "", "6", 1}}),
       {},
       false,
       MessageKind::Warning,
       "Incorrect Format Character!"},
      {MakeProfile({{"G", "a", "Integers", "I", "2000000000", 1}}),
       {},
       false,
       MessageKind::Warning,
       "A width must be a whole number from 0 to 1048576."},
      {MakeProfile({{"G", "Ab", "Integers", "I", "6", 1}, {"G", "aB", "Integers", "I", "6", 1}}),
       {Answer::No},
       false,
       MessageKind::Confirmation,
       "Duplicate names found, continue anyway are you sure?"},
      {MakeProfile({{"G", "Ab", "Integers", "I", "6", 1}, {"G", "aB", "Integers", "I", "6", 1}}),
       {Answer::Yes},
       true,
       MessageKind::Confirmation,
       "Duplicate names found, continue anyway are you sure?"},
  };
  // A fresh prompter per case, loaded with that case's answers, keeps the shown messages and the
  // beep count to one case.
  for (auto& c : cases) {
    ScriptedPrompter prompter;
    prompter.answers = c.answers;
    CellMarks marks;
    EXPECT_EQ(CheckBeforeBuild(c.profile, RegionalChars{}, marks, prompter), c.go) << c.text;
    ASSERT_EQ(prompter.shown.size(), 1u) << c.text;
    EXPECT_EQ(prompter.shown[0].text, c.text);
    EXPECT_EQ(prompter.shown[0].kind, c.kind);
    EXPECT_EQ(prompter.beeps, 1);
  }
}

// The direct export checks the rows as Make does (codes, messages, marks); a Crypto row, which
// the export writes as empty values, is checked like any other row.
TEST(CheckBeforeExportTest, SameChecksAsMakeWithoutTheCryptoRefusal) {
  struct Case {
    DataProfile profile;
    bool go;
    std::string text;  // "" when nothing is shown
  };
  // An untyped row with no format is refused like a G row without one. A Crypto row passes with a
  // format and is refused without one, whereas Make refuses any Crypto row.
  std::vector<Case> cases = {
      {MakeProfile({{"G", "a", "Integers", "I", "6", 1}}), true, ""},
      {MakeProfile({{"G", "a", "", nullptr, "6", 1}}), false, "No Format specified!"},
      {MakeProfile({{"G", "a", "Integers", "I", "6", 0}}), false,
       "One or more rows have not been checked yet\r\nor the width is blank."},
      {MakeProfile({{"G", "d", "Dates", "dd-mm-yyyy", "10", 1}}), false,
       "Incorrect Format Character!"},
      {MakeProfile({{"G", "k", "Crypto", "x", "9", 1}}), true, ""},
      {MakeProfile({{"G", "k", "Crypto", nullptr, "9", 1}}), false, "No Format specified!"},
      // duplicate names are the build grid's question, not the export's
      {MakeProfile({{"G", "Ab", "Integers", "I", "6", 1}, {"G", "aB", "Integers", "I", "6", 1}}),
       true, ""},
  };
  for (auto& c : cases) {
    ScriptedPrompter prompter;
    CellMarks marks;
    EXPECT_EQ(CheckBeforeExport(c.profile, RegionalChars{}, marks, prompter), c.go) << c.text;
    EXPECT_EQ(prompter.LastText(), c.text);
    // A beep goes with each refusal and none with a pass.
    EXPECT_EQ(prompter.beeps, c.go ? 0 : 1);
  }
  // The offending cells are marked red as for Make.
  CellMarks marks;
  ScriptedPrompter prompter;
  // Row 2 has an empty Type and neither Format nor Width, so both of its cells are marked, while
  // the complete row 1 stays unmarked.
  DataProfile p =
      MakeProfile({{"G", "a", "Integers", "I", "6", 1}, {"G", "b", "", nullptr, nullptr, 1}});
  CheckBeforeExport(p, RegionalChars{}, marks, prompter);
  EXPECT_TRUE(marks.IsMarked(Col::Format, p.KeyOf(2)));
  EXPECT_TRUE(marks.IsMarked(Col::Width, p.KeyOf(2)));
  EXPECT_FALSE(marks.IsMarked(Col::Format, p.KeyOf(1)));
}

// The rule compares a whole percentage of free memory with the bound and counts as low only a
// figure strictly below it.
TEST(MemoryCheckTest, LowMemoryRule) {
  FixedSystemFacts facts;
  facts.memory.total_physical = 1000 * 1024;
  facts.memory.available_physical = 249 * 1024;  // 24.9 % -> 24
  facts.memory.total_page_file = 1000 * 1024;
  facts.memory.available_page_file = 1000 * 1024;
  MemorySettings s;  // below 25, physical only, checking on
  EXPECT_TRUE(IsMemoryLow(facts, s));
  s.include_virtual = true;  // (249 + 1000) / 2000 = 62 %
  EXPECT_FALSE(IsMemoryLow(facts, s));
  s.include_virtual = false;
  s.below = 24;
  EXPECT_FALSE(IsMemoryLow(facts, s));  // 24 is not below 24
  // A bound of 100 would make 24 low, so the false result here comes from check_memory alone.
  s.below = 100;
  s.check_memory = false;
  EXPECT_FALSE(IsMemoryLow(facts, s));
  FixedSystemFacts unknown;  // no figures at all: never low
  EXPECT_FALSE(IsMemoryLow(unknown, MemorySettings{}));
}

// The text gives the free figure in KB with thousands separators: 1234567 KB alone, or 1234567 +
// 1000 = 1235567 KB, shown as 1,235,567, once the page file is counted. The second call finds the
// answer queue empty and gets the prompter's default for Abort/Ignore buttons, which is Ignore.
TEST(MemoryCheckTest, QuestionTextAndAnswers) {
  FixedSystemFacts facts;
  facts.memory.available_physical = 1234567ull * 1024;
  facts.memory.available_page_file = 1000ull * 1024;
  ScriptedPrompter prompter;
  prompter.answers = {Answer::Abort};
  MemorySettings s;
  EXPECT_EQ(AskLowMemory(facts, s, prompter), Answer::Abort);
  EXPECT_EQ(prompter.beeps, 1);
  EXPECT_EQ(prompter.LastText(),
            "Click Abort to Quit.\r\nClick Ignore to ignore this error and continue.\r\n\r\n"
            "Low memory warning.\r\n\r\nYour available memory is 1,234,567 KB\r\n\r\n"
            "Do you want to continue?");
  EXPECT_EQ(prompter.shown.back().buttons, Buttons::AbortIgnore);
  s.include_virtual = true;
  EXPECT_EQ(AskLowMemory(facts, s, prompter), Answer::Ignore);
  EXPECT_NE(prompter.LastText().find("1,235,567 KB"), std::string::npos);
  // The second figure, 999 × 1024 bytes, is shown as 999 KB. A third argument sets the thousands
  // character, so 1000 KB becomes "1.000".
  EXPECT_EQ(AvailableMemoryText({0, 999 * 1024}, false), "999");
  EXPECT_EQ(AvailableMemoryText({0, 1000 * 1024}, false, '.'), "1.000");
}

TEST(MakeRowsTest, PlacesTheWindowAndWritesItsBoundsBack) {
  test::TempDir dir;
  SettingsStore settings(dir.File("q.conf"));
  auto p = MakeProfile({{"G", "a", "Integers", "I", "6", 1}});
  ScriptedPrompter prompter;
  CellMarks marks;
  WindowPlace seen;
  bool shown = false;
  // No key yet: the designed place; the closing bounds create the key.
  ASSERT_TRUE(MakeRows(p, RegionalChars{}, marks, prompter, settings,
                       [&](const WindowPlace& place, WindowPlace& closed) {
                         shown = true;
                         seen = place;
                         closed = {10, 20, 300, 400};
                       }));
  EXPECT_TRUE(shown);
  EXPECT_FALSE(seen.Stored());
  // Bounds handed back in closed are stored in the order top, left, height, width: top 10 and
  // width 400 come from {10, 20, 300, 400}.
  WindowPlace stored = LoadBuildScreenPlace(settings);
  ASSERT_TRUE(stored.Stored());
  EXPECT_EQ(stored.top, 10);
  EXPECT_EQ(stored.width, 400);
  // An error that ends the window still saves its place.
  EXPECT_THROW(MakeRows(p, RegionalChars{}, marks, prompter, settings,
                        [&](const WindowPlace& place, WindowPlace& closed) {
                          seen = place;
                          closed = {1, 2, 3, 4};
                          throw std::runtime_error("boom");
                        }),
               std::runtime_error);
  // The second window was placed from the bounds stored by the first (left 20), and its throw did
  // not stop {1, 2, 3, 4} from being saved, height 3.
  EXPECT_EQ(seen.left, 20);
  EXPECT_EQ(LoadBuildScreenPlace(settings).height, 3);
  // A refused profile opens nothing.
  auto bad = MakeProfile({{"G", "a", "Integers", nullptr, "6", 1}});
  // shown is reset so that only this call can set it.
  shown = false;
  EXPECT_FALSE(MakeRows(bad, RegionalChars{}, marks, prompter, settings,
                        [&](const WindowPlace&, WindowPlace&) { shown = true; }));
  EXPECT_FALSE(shown);
}

// With an empty settings file every field has its default: bound 25, page file not counted,
// checking on, Tab for clipboard export, no titles copied and columns adjusted. Values are read
// from the Memory and Misc keys under the Settings root, where a stored ClipEx of 0 means Comma.
TEST(BuildSettingsTest, DefaultsAndStoredValues) {
  test::TempDir dir;
  SettingsStore settings(dir.File("q.conf"));
  BuildSettings d = BuildSettings(ReadStoredSettings(settings));
  EXPECT_EQ(d.memory.below, 25);
  EXPECT_FALSE(d.memory.include_virtual);
  EXPECT_TRUE(d.memory.check_memory);
  EXPECT_EQ(d.clip_ex, ClipDelimiter::Tab);
  EXPECT_FALSE(d.copy_titles);
  EXPECT_TRUE(d.adjust_cols);
  std::string root = "Software\\Bellvane\\Quintara\\Settings\\";
  settings.WriteInteger(root + "Memory", "Below", 40);
  settings.WriteBool(root + "Memory", "CheckMemory", false);
  settings.WriteInteger(root + "Misc", "ClipEx", 0);
  settings.WriteBool(root + "Misc", "CopyTitles", true);
  BuildSettings s = BuildSettings(ReadStoredSettings(settings));
  EXPECT_EQ(s.memory.below, 40);
  EXPECT_FALSE(s.memory.check_memory);
  EXPECT_EQ(s.clip_ex, ClipDelimiter::Comma);
  EXPECT_TRUE(s.copy_titles);
}

}  // namespace
}  // namespace qz
