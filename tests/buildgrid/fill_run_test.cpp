/*
 * Tests RunFill, which fills a BuildStore from a DataProfile: one store column per profile row,
 * taken in display order, with values from the generator registered for that row's type. A stub
 * generator counts up from Start, or throws when Start is "bad". TestProgress records each
 * column-bar percentage and lets a test act on each pump, as the user would while events are
 * processed. The cases cover the run's date order, a stop during the first column, a generator
 * failure, the low-memory question, rows that make no values and a failed text-object load.
 */
#include "buildgrid/fill_run.h"

#include <gtest/gtest.h>

#include "generation/generation_error.h"
#include "generation/value_generator.h"
#include "platform/error_log.h"
#include "platform/scripted_prompter.h"

namespace qz {
namespace {

// Writes Start, Start + 1, ...; a Start of "bad" fails on the first value.
class CountGenerator : public ValueGenerator {
 public:
  bool Begin(const FormatRule& rule, std::int64_t) override {
    // Begin still reports success for "bad", so the failure surfaces only from Next, partway
    // through the column.
    fail_ = rule.start == "bad";
    next_ = fail_ ? 0 : StrToInt64(rule.start);
    return true;
  }
  void Next(std::string& out) override {
    if (fail_) throw GenerationError("'bad' is not a valid integer value");
    out = std::to_string(next_++);
  }

 private:
  bool fail_ = false;
  std::int64_t next_ = 0;
};

// Pumps on every call; on_pump stands for the user acting while events are processed.
class TestProgress : public Progress {
 public:
  // A zero interval makes DoPump run on every call. Start is called here because a finished run
  // leaves progress stopped, so later runs in a test call Start again.
  TestProgress() : Progress(std::chrono::milliseconds(0)) { Start(); }
  std::function<void(TestProgress&)> on_pump;
  std::vector<int> column_bars;
  void SetColumnBar(int p) override {
    Progress::SetColumnBar(p);
    column_bars.push_back(p);
  }

 protected:
  void DoPump() override {
    if (on_pump) on_pump(*this);
  }
};

class FillRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Registered once per suite; the factory ignores the context and hands out a fresh
    // CountGenerator for each Integers column.
    TheGeneratorRegistry().Register(TSelectTypez::Integers, [](const GenerationContext&) {
      return std::make_unique<CountGenerator>();
    });
  }
  void SetUp() override {
    // The global error log is shared across tests, and one test counts its lines, so it is emptied
    // first.
    TheErrorLog().Clear();
    env.prompter = &prompter;
  }
  // Rows of type Integers starting at the given Start texts; display order reversed when asked.
  void Profile(std::vector<std::string> starts, const char* id = "G") {
    profile.SetRowCount(static_cast<int>(starts.size()));
    for (int r = 1; r <= profile.RowCount(); ++r) {
      profile.SetCell(Col::Id, r, id);
      // Names are single letters starting at 'b', since row 1 gives 'a' + 1.
      profile.SetCell(Col::Name, r, std::string(1, static_cast<char>('a' + r)));
      profile.SetCell(Col::Type, r, "Integers");
      profile.SetCell(Col::Range, r, "Sequ");
      profile.SetCell(Col::Start, r, starts[static_cast<std::size_t>(r - 1)]);
    }
  }
  DataProfile profile;
  BuildStore store;
  TestProgress progress;
  ScriptedPrompter prompter;
  FillRunEnv env;
};

// A fill run converts dates in the order of the context it is given: a Dates column sets that
// run's order, which the ISO date column after it reads, and the session's order stays.
TEST_F(FillRunTest, DatesFollowTheDateOrderOfTheRunsContext) {
  const std::vector<std::vector<std::pair<Col, const char*>>> rows = {{{Col::Type, "Dates"},
                                                                       {Col::Format, "dd/mm/yyyy"},
                                                                       {Col::Range, "Sequ"},
                                                                       {Col::Start, "01/01/2012"},
                                                                       {Col::Stop, "02/01/2012"},
                                                                       {Col::Order, "LH"}},
                                                                      {{Col::Type, "ISODates"},
                                                                       {Col::Format, "ISODates"},
                                                                       {Col::Range, "111100"},
                                                                       {Col::Start, "2012"},
                                                                       {Col::Stop, "2012"},
                                                                       {Col::Order, "LH"}}};
  profile.SetRowCount(static_cast<int>(rows.size()));
  for (int r = 1; r <= profile.RowCount(); ++r) {
    profile.SetCell(Col::Id, r, "G");
    for (const auto& [col, text] : rows[static_cast<std::size_t>(r - 1)])
      profile.SetCell(col, r, text);
  }
  RandomSource random(1);
  FormatSet formats;
  DateOrder run_order = DateOrder::YearMonthDay;
  // The context holds run_order, and the run changes that variable: the Dates row sets
  // day-month-year, and the ISO row after it reads it.
  env.context.emplace(GenerationContext{random, formats, run_order});
  ErrorLog log;
  env.log = &log;
  // Set to month-day-year so the test can show that the run leaves the session's order unchanged.
  SessionDateOrder() = DateOrder::MonthDayYear;
  auto result = RunFill(profile, 1, store, progress, env);
  EXPECT_FALSE(result.stopped);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(store.CellText(1, 1), "01/01/2012");
  // 1 January 2012 is day 7 of ISO week 52 of 2011, written day first.
  EXPECT_EQ(store.CellText(2, 1), " Day 7, Week 52,2011");
  EXPECT_EQ(run_order, DateOrder::DayMonthYear);
  EXPECT_EQ(SessionDateOrder(), DateOrder::MonthDayYear);
}

TEST_F(FillRunTest, FillsColumnsInDisplayOrderWithTheColumnBar) {
  Profile({"100", "200", "300"});
  // Store column 1 takes profile row 3 (300..303), column 2 takes row 1 (100..103) and column 3
  // takes row 2 (200..203). That gives 103 at column 2, row 4 and 201 at column 3, row 2.
  profile.MoveDisplayPosition(3, 1);  // display: row 3, row 1, row 2
  auto result = RunFill(profile, 4, store, progress, env);
  EXPECT_FALSE(result.stopped);
  EXPECT_EQ(result.columns_made, 3);
  EXPECT_EQ(store.CellText(1, 1), "300");
  EXPECT_EQ(store.CellText(2, 4), "103");
  EXPECT_EQ(store.CellText(3, 2), "201");
  EXPECT_EQ(store.CellText(1, 5), "");
  // Zero before the first column, then 100 * k / 3 truncated after each column: 33, 66, 100.
  EXPECT_EQ(progress.column_bars, (std::vector<int>{0, 33, 66, 100}));
  EXPECT_FALSE(progress.Running());
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(store.ColumnsInUse(), 3);
  EXPECT_EQ(store.RowsInUse(), 4);
}

TEST_F(FillRunTest, StopDuringTheFirstColumnKeepsItAndLeavesTheRestEmpty) {
  Profile({"1", "2", "3"});
  // Stopping on the first pump ends the run after column 1. That column is still written to its
  // last row, and a single warning is shown.
  progress.on_pump = [](TestProgress& p) { p.Stop(); };  // "Stop Quintara?" answered Yes
  auto result = RunFill(profile, 5, store, progress, env);
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.columns_made, 1);
  EXPECT_EQ(store.CellText(1, 5), "5");
  EXPECT_EQ(store.CellText(2, 1), "");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "An error has occurred,\r\nVK has stopped creating data");
  EXPECT_EQ(prompter.shown[0].kind, MessageKind::Warning);
}

TEST_F(FillRunTest, FailingGeneratorLogsAndStopsAfterItsColumn) {
  // Column 1 gets 1 and 2. Column 2 fails but is counted in columns_made. Column 3 is never made,
  // and on_stop runs.
  Profile({"1", "bad", "3"});
  bool restored = false;
  env.on_stop = [&] { restored = true; };
  auto result = RunFill(profile, 2, store, progress, env);
  EXPECT_TRUE(result.stopped);
  EXPECT_TRUE(restored);
  EXPECT_EQ(result.columns_made, 2);
  EXPECT_EQ(store.CellText(1, 2), "2");
  EXPECT_EQ(store.CellText(3, 1), "");
  ASSERT_EQ(TheErrorLog().Lines().size(), 1u);
  EXPECT_NE(TheErrorLog().Lines()[0].find("'bad' is not a valid integer value"), std::string::npos);
}

TEST_F(FillRunTest, IgnoreOnLowMemoryLastsOneRun) {
  Profile({"1", "2", "3"});
  FixedSystemFacts facts;
  facts.memory.total_physical = 100;
  // Available memory is set to 10 out of a total of 100, which makes the run ask after each
  // column.
  facts.memory.available_physical = 10;
  env.facts = &facts;
  int released = 0, confined = 0;
  env.release_mouse = [&] { ++released; };
  env.confine_mouse = [&] { ++confined; };
  // The first Ignore answers the question after column 1, and no further question comes in that
  // run. The second Ignore is used by the next run. The mouse is released and confined once around
  // the question.
  prompter.answers = {Answer::Ignore, Answer::Ignore};
  EXPECT_FALSE(RunFill(profile, 1, store, progress, env).stopped);
  EXPECT_EQ(prompter.shown.size(), 1u);  // asked after column 1 only
  EXPECT_EQ(released, 1);
  EXPECT_EQ(confined, 1);
  EXPECT_EQ(store.CellText(3, 1), "3");
  progress.Start();
  EXPECT_FALSE(RunFill(profile, 1, store, progress, env).stopped);
  EXPECT_EQ(prompter.shown.size(), 2u);  // a new run asks again
}

TEST_F(FillRunTest, AbortOnLowMemoryStopsTheRun) {
  Profile({"1", "2"});
  FixedSystemFacts facts;
  facts.memory.total_physical = 100;
  facts.memory.available_physical = 10;
  env.facts = &facts;
  // Abort stops the run before column 2. A second message, kStoppedCreatingData, follows the
  // question.
  prompter.answers = {Answer::Abort};
  auto result = RunFill(profile, 1, store, progress, env);
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(store.CellText(2, 1), "");
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[1].text, kStoppedCreatingData);
  // With check_memory off, the same low figures lead to no question.
  env.memory.check_memory = false;  // the question is never asked with checking off
  prompter.shown.clear();
  progress.Start();
  EXPECT_FALSE(RunFill(profile, 1, store, progress, env).stopped);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(FillRunTest, RowKindsWithoutValuesLeaveTheirColumnEmpty) {
  // Rows whose Id is "X" make no values, so column 1 stays empty.
  Profile({"1", "2"}, "X");
  EXPECT_FALSE(RunFill(profile, 3, store, progress, env).stopped);
  EXPECT_EQ(store.CellText(1, 1), "");
  // No rows at all: the window opens with no data rows.
  Profile({"1"});
  progress.Start();
  // Zero rows completes without stopping and leaves RowsInUse at 0.
  EXPECT_FALSE(RunFill(profile, 0, store, progress, env).stopped);
  EXPECT_EQ(store.RowsInUse(), 0);
}

TEST_F(FillRunTest, FailedTextObjectLoadMakesNoColumn) {
  Profile({"1", "2"});
  profile.SetCell(Col::Type, 2, "TextObject");
  // A failed load makes no column at all, not even for the Integers row. It beeps once and leaves
  // progress stopped.
  env.load_text_objects = [] { return false; };
  auto result = RunFill(profile, 3, store, progress, env);
  EXPECT_TRUE(result.text_objects_failed);
  EXPECT_EQ(result.columns_made, 0);
  EXPECT_EQ(store.CellText(1, 1), "");
  EXPECT_EQ(prompter.beeps, 1);
  EXPECT_FALSE(progress.Running());
}

}  // namespace
}  // namespace qz
