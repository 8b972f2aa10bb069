/*
 * Tests how one build column is filled from a value generator, and how each profile row is mapped
 * to the place its values come from. FillColumn is driven with CountingGenerator, which can be
 * told to throw, and with RecordingProgress; the tests check the written cells, the row-bar
 * percentages, the log lines and the stop on error. MakeColumn is driven with RecordingSource
 * objects that write each requested fill into a shared vector, to check display order, column and
 * data row. OriginOfRow is checked case by case, and GeneratorRegistry and the error kind names
 * are checked directly.
 */
#include "buildgrid/generate_column.h"

#include <gtest/gtest.h>

#include "buildgrid/build_store.h"
#include "generation/generation_error.h"
#include "generation/orderings.h"
#include "generation/random_source.h"
#include "generation/row_kind_dispatch.h"
#include "platform/error_log.h"

namespace qz {
namespace {

// A generator of the integers Start..Stop by the common orderings, failing on a bad Start.
class CountingGenerator : public ValueGenerator {
 public:
  // SelectPath picks the path from the rule's range and order; None makes Begin return false,
  // which FillColumn treats as nothing to write.
  bool Begin(const FormatRule& rule, std::int64_t) override {
    path_ = SelectPath(rule.range, rule.order);
    if (path_ == GenPath::None) return false;
    lo_ = StrToInt64(rule.start);
    hi_ = StrToInt64(rule.stop);
    // Steps by 1 from Start to Stop, or from Stop to Start when Descending, and wraps at the end:
    // 1..3 over 7 rows gives 1 2 3 1 2 3 1.
    seq_.emplace(lo_, hi_, 1, path_ == GenPath::Descending);
    return true;
  }
  void Next(std::string& out) override {
    // produced_ counts the calls; with fail_after_ = 2 the first two calls write "1" and "2" and
    // the third throws, while -1 never throws.
    if (fail_after_ >= 0 && produced_++ == fail_after_) throw GenerationError("overflow");
    out = std::to_string(seq_->Next());
  }
  int fail_after_ = -1;

 private:
  GenPath path_ = GenPath::None;
  std::int64_t lo_ = 0, hi_ = 0;
  std::optional<WrapSequence<std::int64_t>> seq_;
  int produced_ = 0;
};

// Keeps the base behaviour and records every percentage passed to SetRowBar.
class RecordingProgress : public SilentProgress {
 public:
  std::vector<int> row_bars;
  void SetRowBar(int p) override {
    SilentProgress::SetRowBar(p);
    row_bars.push_back(p);
  }
};

class FillColumnTest : public ::testing::Test {
 protected:
  BuildStore store;
  RecordingProgress progress;
  ErrorLog log;
  CountingGenerator gen;
};

// Column 2, rows 1..7: the bar starts at 0, reports 14 after the first row and ends at 100, and
// the progress is still running after success.
TEST_F(FillColumnTest, WritesNValuesAndDrivesTheRowBar) {
  ASSERT_TRUE(FillColumn(gen, {"", "Sequ", "1", "3", "LH"}, ErrorKind::Integer, 2, 7, store,
                         progress, log));
  std::string col;
  for (int r = 1; r <= 7; ++r) col += std::string(store.CellText(2, r)) + " ";
  EXPECT_EQ(col, "1 2 3 1 2 3 1 ");
  EXPECT_EQ(store.CellText(2, 8), "");
  EXPECT_EQ(progress.row_bars.front(), 0);
  EXPECT_EQ(progress.row_bars.back(), 100);
  EXPECT_EQ(progress.row_bars[1], 14);  // Trunc(1 * 100 / 7)
  EXPECT_TRUE(progress.Running());
}

// "HL" with one row starts from Stop, giving 9, and the bar still reaches 100.
TEST_F(FillColumnTest, SingleRowSetsTheBarToHundred) {
  ASSERT_TRUE(FillColumn(gen, {"", "Sequ", "4", "9", "HL"}, ErrorKind::Integer, 1, 1, store,
                         progress, log));
  EXPECT_EQ(store.CellText(1, 1), "9");
  EXPECT_EQ(progress.row_bars.back(), 100);
}

// "Rand" with "LH" gives no path, so Begin fails; FillColumn still returns true, leaves "old" in
// place and logs nothing.
TEST_F(FillColumnTest, NoPathWritesNothingAndKeepsOldValues) {
  store.SetCellText(1, 1, "old");
  EXPECT_TRUE(FillColumn(gen, {"", "Rand", "1", "3", "LH"}, ErrorKind::Integer, 1, 3, store,
                         progress, log));
  EXPECT_EQ(store.CellText(1, 1), "old");
  EXPECT_TRUE(log.Lines().empty());
}

// The log line names the kind (Integer) and the bad Start; the progress is stopped and no cell is
// written.
TEST_F(FillColumnTest, ConversionErrorReachesTheLogAndStopsTheRun) {
  EXPECT_FALSE(FillColumn(gen, {"", "Sequ", "abc", "3", "LH"}, ErrorKind::Integer, 1, 5, store,
                          progress, log));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "Error in Integer conversion 'abc' is not a valid integer value");
  EXPECT_FALSE(progress.Running());
  EXPECT_EQ(store.CellText(1, 1), "");
}

// The GenerationError text follows the kind name, and the rows written before the throw keep their
// values.
TEST_F(FillColumnTest, ValuesWrittenBeforeAnErrorStay) {
  gen.fail_after_ = 2;
  EXPECT_FALSE(
      FillColumn(gen, {"", "Sequ", "1", "9", "LH"}, ErrorKind::Number, 1, 5, store, progress, log));
  EXPECT_EQ(store.CellText(1, 2), "2");
  EXPECT_EQ(store.CellText(1, 3), "");
  EXPECT_EQ(log.Lines().at(0), "Error in Number conversion overflow");
}

// Names exist for codes 100 through 115; 99 and 116 give "". Roman maps to the Integer kind and
// Numb2Word to Number.
TEST(ErrorLog, KindNamesByCode) {
  EXPECT_STREQ(ErrorKindName(100), "External File");
  EXPECT_STREQ(ErrorKindName(107), "Time");
  EXPECT_STREQ(ErrorKindName(115), "Setting fixed display text export");
  EXPECT_STREQ(ErrorKindName(99), "");
  EXPECT_STREQ(ErrorKindName(116), "");
  EXPECT_EQ(ErrorKindOfType(TSelectTypez::Numb2Word), ErrorKind::Number);
  EXPECT_EQ(ErrorKindOfType(TSelectTypez::Roman), ErrorKind::Integer);
  EXPECT_EQ(ErrorKindOfType(TSelectTypez::Bits), ErrorKind::DataBits);
}

// Create gives nullptr for an unregistered type and a generator once a factory is registered.
TEST(Registry, CreatesRegisteredGeneratorsOnly) {
  GeneratorRegistry registry;
  EXPECT_EQ(registry.Create(TSelectTypez::Bits, DefaultGenerationContext()), nullptr);
  registry.Register(TSelectTypez::Bits,
                    [](const GenerationContext&) { return std::make_unique<CountingGenerator>(); });
  EXPECT_TRUE(registry.Has(TSelectTypez::Bits));
  EXPECT_NE(registry.Create(TSelectTypez::Bits, DefaultGenerationContext()), nullptr);
}

// Writes down each column it is asked to fill: key + number @ column / data row.
class RecordingSource : public ColumnSource {
 public:
  // calls_ is a reference, so the vector must outlive the source.
  RecordingSource(std::string key, std::vector<std::string>& calls)
      : key_(std::move(key)), calls_(calls) {}
  // Records entries such as "B12@1/3"; returning true reports success.
  bool FillColumn(const ColumnFill& fill) override {
    calls_.push_back(key_ + fill.number + "@" + std::to_string(fill.column) + "/" +
                     std::to_string(fill.data_row));
    return true;
  }

 private:
  std::string key_;
  std::vector<std::string>& calls_;
};

TEST(MakeColumn, DispatchesByRowKindInDisplayOrder) {
  DataProfile profile;
  int g = profile.AddRow();
  profile.SetCell(Col::Type, g, "Crypto");  // no generator: the column stays empty
  int p = profile.AddRow();
  profile.SetCell(Col::Id, p, "P3");
  int ob = profile.AddRow();
  profile.SetCell(Col::Id, ob, "OB12");
  profile.MoveDisplayPosition(3, 1);  // the OB row is shown first

  std::vector<std::string> calls;
  ColumnSources sources;
  sources.Register("P", std::make_shared<RecordingSource>("P", calls));
  sources.Register("B", std::make_shared<RecordingSource>("B", calls));
  BuildStore store;
  SilentProgress progress;
  const GenerationContext ctx = DefaultGenerationContext();
  ErrorLog log;
  // After the move the display order is the OB row, the Crypto row, then the P row: column 1 goes
  // to source B with number 12 and data row 3, column 2 has no origin and returns false, and
  // column 3 goes to P with data row 2.
  EXPECT_TRUE(MakeColumn(profile, 1, 5, store, progress, ctx, log, sources));
  EXPECT_FALSE(MakeColumn(profile, 2, 5, store, progress, ctx, log, sources));
  EXPECT_TRUE(MakeColumn(profile, 3, 5, store, progress, ctx, log, sources));
  EXPECT_EQ(calls, (std::vector<std::string>{"B12@1/3", "P3@3/2"}));
}

// The generators come from the context the caller passes, not from the process's registry.
TEST(MakeColumn, GeneratedRowsTakeTheContextsRegistry) {
  DataProfile profile;
  int r = profile.AddRow();
  profile.SetCell(Col::Id, r, "C1");
  profile.SetCell(Col::Type, r, "Logical");
  profile.SetCell(Col::Range, r, "Sequ");
  profile.SetCell(Col::Start, r, "7");
  profile.SetCell(Col::Stop, r, "9");
  profile.SetCell(Col::Order, r, "LH");
  GeneratorRegistry own;
  own.Register(TSelectTypez::Logical,
               [](const GenerationContext&) { return std::make_unique<CountingGenerator>(); });
  // own is the only registry given a Logical factory, so the fill can succeed only through ctx.
  GenerationContext ctx{TheRandom(), ActiveFormatSet(), SessionDateOrder(), &own};
  BuildStore store;
  SilentProgress progress;
  ASSERT_TRUE(MakeColumn(profile, 1, 4, store, progress, ctx, TheErrorLog(), ColumnSources()));
  std::vector<std::string> cells;
  for (int i = 1; i <= 4; ++i) cells.emplace_back(store.CellText(1, i));
  // 7..9 ascending over four rows wraps back to 7.
  EXPECT_EQ(cells, (std::vector<std::string>{"7", "8", "9", "7"}));
}

// The Id's leading letters pick the origin and the rest is kept as the number, so "G-0" keeps "-0"
// and "OP3" goes to source P like "P12". In the table, C rows of Integers, Dates or Characters
// type get a generator, TextObject gets the source of that name, ScanFiles, Crypto and no type are
// Empty, B is Empty for lack of a B source, S uses source S despite its type, and an empty Id is
// Empty.
TEST(RowKindDispatch, MapsEachRowToWhereItsValuesComeFrom) {
  ColumnSources dispatch;
  for (const char* key : {"P", "S", "TextObject"})
    dispatch.Register(key, std::make_shared<ColumnSource>());
  using K = ColumnOrigin::Kind;
  struct Case {
    const char* id;
    std::optional<TSelectTypez> type;
    K kind;
    const char* source;  // the key of the source expected, or nullptr
    const char* number;
  };
  const Case cases[] = {
      {"C1", TSelectTypez::Integers, K::Generator, nullptr, "1"},
      {"G-0", TSelectTypez::Dates, K::Generator, nullptr, "-0"},
      {"OC3", TSelectTypez::Characters, K::Generator, nullptr, "3"},
      {"C2", TSelectTypez::TextObject, K::Source, "TextObject", "2"},
      {"C4", TSelectTypez::ScanFiles, K::Empty, nullptr, "4"},
      {"C5", TSelectTypez::Crypto, K::Empty, nullptr, "5"},
      {"C6", std::nullopt, K::Empty, nullptr, "6"},
      {"P12", std::nullopt, K::Source, "P", "12"},
      {"OP3", std::nullopt, K::Source, "P", "3"},
      {"B2", std::nullopt, K::Empty, nullptr, "2"},  // nothing registered for B
      {"S1", TSelectTypez::ScanFiles, K::Source, "S", "1"},
      {"", TSelectTypez::Integers, K::Empty, nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ColumnOrigin origin = OriginOfRow(c.id, c.type, dispatch);
    EXPECT_EQ(origin.kind, c.kind);
    // The source is compared by pointer against the registered one, or against nullptr.
    EXPECT_EQ(origin.source, c.source ? dispatch.Find(c.source) : nullptr);
    // type is checked only for Generator origins, and number only for origins that are not Empty.
    if (c.kind == K::Generator) EXPECT_EQ(origin.type, *c.type);
    if (c.kind != K::Empty) EXPECT_EQ(origin.number, c.number);
  }
}

}  // namespace
}  // namespace qz
