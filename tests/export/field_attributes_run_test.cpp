// Null % and Unique in the runs that make rows: the direct export's cells, its up-front
// check, and the build grid's columns.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

#include "buildgrid/generate_column.h"
#include "export/data_cell.h"
#include "export_test_support.h"
#include "generation/field_attributes.h"

namespace qz {
namespace {

using test::Field;

// Members are constructed in declaration order, so random, formats and date_order exist before ctx
// is built from them; the seed matches the one Cells resets to.
struct FieldAttributesRun : ::testing::Test {
  RandomSource random{20261213};
  FormatSet formats;
  DateOrder date_order = DateOrder::MonthDayYear;
  GenerationContext ctx{random, formats, date_order};
  ErrorLog log;
  SilentProgress progress;

  // Column `column` of rows 1..rows, from a fresh run of the real generators at the seed.
  std::vector<std::string> Cells(const DataProfile& p, std::int64_t rows, int column = 1) {
    // Reseeding on every call replays the same draws each time, which lets two runs with different
    // attributes be compared row by row.
    random.SetSeed(20261213);
    DataCellState state(p, rows, ctx, log, TheColumnSources());
    std::vector<std::string> out(static_cast<std::size_t>(rows));
    std::vector<std::string> row(p.RowCount());
    std::vector<DrawnValue> drawn(p.RowCount());
    // Rows are numbered from 1; each row is drawn, then rendered, and only the requested 1-based
    // column is kept.
    for (std::int64_t r = 1; r <= rows; ++r) {
      state.DrawRow(r, row, drawn, progress);
      state.RenderRows(row, drawn);
      out[static_cast<std::size_t>(r - 1)] = row[static_cast<std::size_t>(column - 1)];
    }
    return out;
  }
};

// Row 2 acts as a witness: if turning on nulls for row 1 changed the draws taken, row 2's values
// would shift and its assertion would fail.
TEST_F(FieldAttributesRun, NullShareIsBinomialAndLeavesTheOtherDrawsAlone) {
  DataProfile p;
  test::Fill(p, {{"A", "Integers", "I", "5", "G", "Rand", "1", "1000000"},
                 {"B", "Integers", "I", "5", "G", "Rand", "1", "1000000"}});
  const std::int64_t n = 200000;
  const std::vector<std::string> plain_a = Cells(p, n, 1), plain_b = Cells(p, n, 2);
  // Null share of 30 percent and Unique off, on the first profile row.
  p.SetAttributes(1, {30, false});
  const std::vector<std::string> a = Cells(p, n, 1), b = Cells(p, n, 2);
  int empty = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    if (a[i].empty())
      ++empty;
    else
      ASSERT_EQ(a[i], plain_a[i]) << i;  // a value kept is the value the row had
    ASSERT_EQ(b[i], plain_b[i]) << i;    // the other row never notices
  }
  // Within five standard deviations of n * 0.3.
  const double sd = std::sqrt(n * 0.3 * 0.7);
  EXPECT_NEAR(empty, n * 0.3, 5 * sd);
  // 0 and 100 are exact.
  p.SetAttributes(1, {100, false});
  // At 100 percent, every one of the 1,000 cells must be empty.
  for (const std::string& v : Cells(p, 1000)) ASSERT_TRUE(v.empty());
}

// Each case turns Unique on with no nulls, then checks four things: the up-front check passes, no
// value is empty, no value repeats and nothing is logged. Int and Seq have exactly 100,000 values
// for 100,000 rows, so their output must be a full permutation of 1 to 100,000.
TEST_F(FieldAttributesRun, UniqueColumnsHaveNoDuplicatesForEachCountableRule) {
  struct Case {
    Field field;
    std::int64_t rows;
  } cases[] = {
      // The space exactly as large as the rows: a whole permutation.
      {{"Int", "Integers", "I", "8", "G", "Rand", "1", "100000"}, 100000},
      {{"Long", "LongInteger", "L", "20", "G", "Rand", "-5000000000", "5000000000"}, 100000},
      {{"Seq", "Integers", "I", "8", "G", "Sequ", "1", "100000", "LH"}, 100000},
      {{"Day", "Dates", "MM/dd/yyyy", "10", "G", "Rand", "01/01/1800", "12/31/2199"}, 100000},
      {{"Stamp", "DateTimes", "MM/dd/yyyy hh:nn:ss", "19", "G", "Rand", "01/01/2020 00:00:00",
        "01/03/2020 00:00:00"},
       100000},
      // Times have at most 10,000 random steps a day.
      {{"Time", "Times", "hh:nn:ss", "8", "G", "Rand", "00:00:00", "23:59:59"}, 9999},
      {{"Code", "Masks", "LL0000;0;_", "6", "G", ""}, 100000},
  };
  for (const Case& c : cases) {
    DataProfile p;
    test::Fill(p, {c.field});
    p.SetAttributes(1, {0, true});
    // An empty list from CheckUniqueSpaces means the rule has room for that many distinct values.
    EXPECT_TRUE(CheckUniqueSpaces(p, c.rows, ctx, TheColumnSources()).empty()) << c.field.name;
    const std::vector<std::string> values = Cells(p, c.rows);
    // seen is rebuilt for each case but the fixture's log is not, so a line logged in one case
    // fails that case and every case after it.
    std::unordered_set<std::string> seen;
    for (const std::string& v : values) {
      ASSERT_FALSE(v.empty()) << c.field.name;
      ASSERT_TRUE(seen.insert(v).second) << c.field.name << " repeats " << v;
    }
    // gtest evaluates the streamed message only when the assertion fails, so front() is reached
    // only when Lines() is not empty.
    ASSERT_TRUE(log.Lines().empty()) << c.field.name << ": " << log.Lines().front();
  }
}

// Id has 9,000 values for 10,000 rows and Letter's Characters rule cannot be counted. Free has
// Unique off, so it is not checked even though it has only 10 values.
TEST_F(FieldAttributesRun, TooFewValuesFailUpFrontWithTheirCounts) {
  DataProfile p;
  test::Fill(p, {{"Id", "Integers", "I", "5", "G", "Rand", "1", "9000"},
                 {"Letter", "Characters", "x", "1"},
                 {"Free", "Integers", "I", "5", "G", "Rand", "1", "10"}});
  p.SetAttributes(1, {0, true});
  p.SetAttributes(2, {0, true});
  const auto problems = CheckUniqueSpaces(p, 10000, ctx, TheColumnSources());
  ASSERT_EQ(problems.size(), 2u);
  // Problems come back in row order, with counts written with thousands separators.
  EXPECT_EQ(problems[0].message, "Id: Unique: 10,000 rows asked, the rule has 9,000 values");
  EXPECT_EQ(problems[1].message,
            "Letter: Unique: the Characters rule of Letter has no countable values");
  // At 9,000 rows Id fits exactly, so only Letter's problem remains.
  EXPECT_TRUE(CheckUniqueSpaces(p, 9000, ctx, TheColumnSources()).size() == 1u);

  // The export says so before writing a byte.
  MemorySink sink;
  ExportSettings s;
  s.rows = 10000;
  ExportEnvironment env;
  env.context.emplace(ctx);
  env.log = &log;
  // The unique check fails, so the run is reported as never started. Its error is the problems'
  // messages joined by a newline, and the sink receives nothing.
  const ExportResult result = RunExport(p, s, sink, progress, env);
  EXPECT_TRUE(result.not_started);
  EXPECT_EQ(result.error,
            "Id: Unique: 10,000 rows asked, the rule has 9,000 values\n"
            "Letter: Unique: the Characters rule of Letter has no countable values");
  EXPECT_TRUE(sink.Bytes().empty());
}

// The build-grid path must keep both attributes: 25 percent nulls and no repeats among the
// non-empty cells. Empty cells are skipped before the set insert, so nulls never count as
// duplicates.
TEST_F(FieldAttributesRun, BuildGridColumnsKeepNullAndUnique) {
  DataProfile p;
  test::Fill(p, {{"Id", "Integers", "I", "5", "G", "Rand", "1", "50000"}});
  p.SetAttributes(1, {25, true});
  BuildStore store;
  const int n = 50000;
  // The store's bounds are set before MakeColumn writes column 1, rows 1 to n.
  store.SetBounds(1, n);
  random.SetSeed(7);
  ASSERT_TRUE(MakeColumn(p, 1, n, store, progress, ctx, log, TheColumnSources()));
  std::unordered_set<std::string> seen;
  int empty = 0;
  for (int r = 1; r <= n; ++r) {
    const std::string v(store.CellText(1, r));
    if (v.empty()) {
      ++empty;
      continue;
    }
    ASSERT_TRUE(seen.insert(v).second) << v;
  }
  // Worked numbers: about 12,500 empties are expected, and sd is sqrt(9,375), about 97, so the
  // allowed band is about 484 either side.
  EXPECT_NEAR(empty, n * 0.25, 5 * std::sqrt(n * 0.25 * 0.75));
}

}  // namespace
}  // namespace qz
