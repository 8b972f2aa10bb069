// Rows drawn on one thread and rendered and written on another must come out byte for byte as
// one thread writes them, whichever thread renders, and a failing disk must end the run.
#include "export/row_pipeline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "export_test_support.h"

namespace qz {
namespace {

using test::Field;
using test::Fill;

// Every generator that splits its values, on each of its paths, beside ones that do not.
void FillMixedProfile(DataProfile& p) {
  // clang-format off
  Fill(p, {
      {"Seq", "Integers", "Integer", "6", "G", "Sequ0", "1", "5000", "HL"},
      {"Long", "LongInteger", "Long Integer", "11", "G", "Rand0", "-100000", "2000000000"},
      {"NumSeq", "Number", "#,##0.0", "8", "G", "Sequ", "0.5", "900", "LH"},
      {"Money", "Currencies", "$#,##0.00;($#,##0.00)", "12", "G", "Rand", "-500", "100000"},
      {"Day", "Dates", "dd mmmm yyyy", "20", "G", "Sequ", "01/01/2000", "31/12/2003", "LH"},
      {"Stamp", "DateTimes", "yyyy-mm-dd hh:nn:ss", "19", "G", "Rand", "2000-01-01 00:00:00",
       "2030-12-31 23:59:59"},
      {"Clock", "Times", "hh:nn:ss AM/PM", "11", "G", "Rand", "08:00:00", "17:30:00"},
      {"Tick", "Times", "hh:nn", "5", "G", "Sequ", "00:00", "23:00", "LH-1"},
      {"Letters", "Mixed", "Multi", "12", "G", "0", "abcdefghij", "5|500"},
      {"Code", "Mixed", "Multi", "12", "G", "1", "XYZ", "10|99"},
      {"Mix", "Mixed", "0.000", "9", "G", "Rand", "1", "700"},
      {"Flag", "Logical", "Yes,No,Maybe", "5", "G", "Sequ", "", "", "HL"},
      {"Roman", "Roman", "Roman", "9", "G", "Rand", "1", "3999"},
      {"RomanSeq", "Roman", "Roman", "9", "G", "Sequ", "1", "3999", "HL"},
      {"Hex", "Hexdecimals", "Hexdecimals", "8", "G", "Rand"},
      {"HexSeq", "Hexdecimals", "Hexdecimals", "8", "G", "Sequ", "FF0", "FFFF", "LH"},
      {"Bin", "Binary", "Binary", "16", "G", "Rand"},
      {"Frac", "Fraction", "Fraction", "12", "G", "Rand"},
      {"Words", "Numb2Word", "Numb2Word", "60", "G", "Rand", "1", "100000"},
      {"Char", "Characters", "Characters", "1", "G", "Rand", "a", "z"},
  });
  // clang-format on
}

GenerationContext ContextWith(RandomSource& random) {
  static FormatSet formats;
  static DateOrder date_order = DateOrder::MonthDayYear;
  return GenerationContext{random, formats, date_order};
}

// What one thread writes: every value through GetDataCell, row after row; when a value fails,
// the rows up to and including the failing one (its value empty), and the log holds the
// generator's line.
struct StoppedRun {
  std::string bytes;
  std::vector<std::string> log;
  std::int64_t rows = 0;
};

StoppedRun OneThread(const DataProfile& p, const ExportSettings& s,
                     const GeneratorRegistry& registry = TheGeneratorRegistry()) {
  RandomSource random(99);
  ErrorLog log;
  SilentProgress progress;
  GenerationContext ctx = ContextWith(random);
  ctx.registry = &registry;
  DataCellState state(p, s.rows, ctx, log, TheColumnSources());
  WriterInput input{p, state.Columns(), s, {'.', '/', ':'}};
  auto writer = LayoutOf(s.layout).create(input);
  MemorySink sink;
  writer->Begin(sink);
  std::vector<std::string> values(state.Columns().size());
  StoppedRun run;
  for (std::int64_t r = 1; r <= s.rows && progress.Running(); ++r) {
    for (std::size_t c = 0; c < values.size(); ++c)
      state.GetDataCell(r, static_cast<int>(c) + 1, values[c], progress);
    writer->WriteRow(sink, r, values);
    run.rows = r;
  }
  writer->Finish(sink);
  run.bytes = sink.Bytes();
  run.log = log.Lines();
  return run;
}

// A disk that takes its time, so that the writing thread is the slower one.
class SlowSink : public ByteSink {
 public:
  SlowSink() : ByteSink(1 << 16) {}
  std::string bytes;

 protected:
  void WriteOut(const char* data, std::size_t size) override {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    bytes.append(data, size);
  }
};

struct PipelineRun {
  std::string bytes;
  std::int64_t rendered_here = 0;
};

template <typename Sink>
PipelineRun WrittenThroughThePipeline(const DataProfile& p, const ExportSettings& s) {
  RandomSource random(99);
  ErrorLog log;
  SilentProgress progress;
  DataCellState state(p, s.rows, ContextWith(random), log, TheColumnSources());
  WriterInput input{p, state.Columns(), s, {'.', '/', ':'}};
  auto writer = LayoutOf(s.layout).create(input);
  Sink sink;
  writer->Begin(sink);
  PipelineRun run;
  {
    RowPipeline pipeline(*writer, sink, state);
    for (std::int64_t r = 1; r <= s.rows; ++r) {
      RowPipeline::RowSlot slot = pipeline.NextRow(r);
      state.DrawRow(r, slot.values, slot.drawn, progress);
    }
    pipeline.Close();
    run.rendered_here = pipeline.RowsRenderedHere();
  }
  writer->Finish(sink);
  sink.Flush();
  if constexpr (std::is_same_v<Sink, SlowSink>)
    run.bytes = sink.bytes;
  else
    run.bytes = sink.Bytes();
  return run;
}

TEST(RowPipeline, WritesWhatOneThreadWritesInEveryLayout) {
  DataProfile p;
  FillMixedProfile(p);
  const std::int64_t rows = 3 * static_cast<std::int64_t>(RowPipeline::BatchRows(20)) + 17;
  for (ExportLayout layout :
       {ExportLayout::Csv, ExportLayout::Sql, ExportLayout::Xml, ExportLayout::FixedWidth}) {
    ExportSettings s;
    s.layout = layout;
    s.rows = rows;
    s.table = std::string(1, 't');  // (one-character literals trip a false -Wrestrict)
    s.field_quote = std::string(1, '"');
    s.value_quote = std::string(1, '\'');
    std::string expected = OneThread(p, s).bytes;
    EXPECT_EQ(WrittenThroughThePipeline<MemorySink>(p, s).bytes, expected) << LayoutOf(layout).key;
  }
}

TEST(RowPipeline, TheCallingThreadTakesOverRenderingWhenTheDiskIsSlow) {
  DataProfile p;
  FillMixedProfile(p);
  ExportSettings s;
  s.rows = 12 * static_cast<std::int64_t>(RowPipeline::BatchRows(20));
  PipelineRun run = WrittenThroughThePipeline<SlowSink>(p, s);
  EXPECT_GT(run.rendered_here, 0);
  EXPECT_EQ(run.bytes, OneThread(p, s).bytes);
}

template <typename Sink>
StoppedRun ExportUntilAFailure(const DataProfile& p, const ExportSettings& s,
                               const GeneratorRegistry& registry = TheGeneratorRegistry()) {
  RandomSource random(99);
  ErrorLog log;
  SilentProgress progress;
  ExportEnvironment env;
  env.registry = &registry;
  env.context.emplace(ContextWith(random));
  env.log = &log;
  Sink sink;
  ExportResult result = RunExport(p, s, sink, progress, env);
  EXPECT_TRUE(result.stopped);
  EXPECT_FALSE(result.written);
  StoppedRun run;
  if constexpr (std::is_same_v<Sink, SlowSink>)
    run.bytes = sink.bytes;
  else
    run.bytes = sink.Bytes();
  run.log = log.Lines();
  run.rows = result.rows;
  return run;
}

TEST(RowPipeline, AValueThatCannotBeRenderedEndsTheRunWithItsRow) {
  // Roman numerals stop at 3999: the sequence fails at its 4000th row from 1, at its 12th
  // from 3989. With a hundred columns the batches are short, and with the slow disk the
  // calling thread renders most of each batch, so it meets the failure itself.
  for (int extra : {0, 97}) {
    for (const char* start : {"1", "3989"}) {
      DataProfile p;
      std::vector<Field> fields = {
          {"Roman", "Roman", "Roman", "9", "G", "Sequ", start, "4010", "LH"},
          {"Seq", "Integers", "Integer", "6", "G", "Sequ0", "1", "100000", "LH"},
          {"Words", "Numb2Word", "Numb2Word", "60", "G", "Rand", "1", "1000"}};
      for (int i = 0; i < extra; ++i)
        fields.push_back(
            {"N" + std::to_string(i), "Integers", "Integer", "6", "G", "Rand0", "0", "999"});
      test::Fill(p, fields);
      ExportSettings s;
      s.rows = 20000;
      StoppedRun expected = OneThread(p, s);
      ASSERT_LT(expected.rows, s.rows);
      ASSERT_EQ(expected.log.size(), 1u);
      for (const StoppedRun& got :
           {ExportUntilAFailure<MemorySink>(p, s), ExportUntilAFailure<SlowSink>(p, s)}) {
        EXPECT_EQ(got.rows, expected.rows) << extra << " " << start;
        EXPECT_EQ(got.log, expected.log) << extra << " " << start;
        EXPECT_EQ(got.bytes, expected.bytes) << extra << " " << start;
      }
    }
  }
}

// Values Format + "#" + the count of draws; Stop "failN" fails the N-th draw.
class CountingGenerator final : public SplitGeneratorBase<CountingGenerator> {
 public:
  bool Begin(const FormatRule& rule, std::int64_t) override {
    fail_at_ = rule.stop.rfind("fail", 0) == 0 ? std::stoi(rule.stop.substr(4)) : -1;
    format_ = rule.format;
    return true;
  }
  void Draw(DrawnValue& v) override {
    if (++count_ == fail_at_) throw GenerationError("overflow");
    v.whole = count_;
  }
  void Render(const DrawnValue& v, std::string& out) const override {
    out = format_ + "#" + std::to_string(v.whole);
  }

 private:
  std::string format_;
  int count_ = 0;
  int fail_at_ = -1;
};

// A source that fails part-way: row 1 throws, later rows give "ok".
class FailingSource : public CellSource {
 public:
  void Value(std::int64_t row, std::string& out) override {
    if (row == 1) throw std::runtime_error("disk gone");
    out = "ok";
  }
};
class FailingColumns : public ColumnSource {
 public:
  std::unique_ptr<CellSource> MakeCells(const ExportColumn&, std::int64_t,
                                        const GenerationContext&) override {
    return std::make_unique<FailingSource>();
  }
};

// A row is made in one pass whatever its columns: a value source that fails gives an empty
// value and its cell error, as GetDataCell does, while the drawn column beside it keeps
// drawing and the run goes on.
TEST(DataCellState, ASourceFailingInARowOfDrawsIsACellError) {
  GeneratorRegistry registry;
  registry.Register(TSelectTypez::Characters,
                    [](const GenerationContext&) { return std::make_unique<CountingGenerator>(); });
  ColumnSources dispatch;
  dispatch.Register("S", std::make_shared<FailingColumns>());
  DataProfile p;
  test::Fill(p, {{"A", "Characters", "a"}, {"Files", "ScanFiles", "", "10", "S"}});
  RandomSource random(1);
  GenerationContext ctx = ContextWith(random);
  ctx.registry = &registry;
  ErrorLog log;
  DataCellState state(p, 2, ctx, log, dispatch);
  ASSERT_TRUE(state.RendersLater());
  SilentProgress progress;
  std::vector<std::string> values(4, "stale");
  std::vector<DrawnValue> drawn(4);
  state.DrawRow(1, {values.data(), 2}, {drawn.data(), 2}, progress);
  state.DrawRow(2, {values.data() + 2, 2}, {drawn.data() + 2, 2}, progress);
  EXPECT_FALSE(state.RenderRows(values, drawn));
  EXPECT_EQ(values, (std::vector<std::string>{"a#1", "", "a#2", "ok"}));
  EXPECT_EQ(state.Errors(), std::vector<std::string>{"GetDataCell disk gone"});
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(progress.Running());
}

TEST(RowPipeline, ADrawThatFailsEndsTheRunWithItsRow) {
  GeneratorRegistry registry;
  for (int t = 0; t < kTypeCount; ++t)
    registry.Register(static_cast<TSelectTypez>(t), [](const GenerationContext&) {
      return std::make_unique<CountingGenerator>();
    });
  DataProfile p;
  test::Fill(p, {{"A", "Characters", "a"},
                 {"B", "Characters", "b", "5", "G", "Rand", "", "fail5000"},
                 {"C", "Characters", "c"}});
  ExportSettings s;
  s.rows = 20000;
  StoppedRun expected = OneThread(p, s, registry);
  ASSERT_EQ(expected.rows, 5000);
  ASSERT_EQ(expected.log.size(), 1u);
  StoppedRun got = ExportUntilAFailure<MemorySink>(p, s, registry);
  EXPECT_EQ(got.rows, expected.rows);
  EXPECT_EQ(got.log, expected.log);
  EXPECT_EQ(got.bytes, expected.bytes);
  const std::string last = "\"a#5000\",\"\",\"c#5000\"\r\n";  // the failing value is empty
  ASSERT_GE(got.bytes.size(), last.size());
  EXPECT_EQ(got.bytes.substr(got.bytes.size() - last.size()), last);
}

// A disk that fills up after a few writes.
class FullDiskSink : public ByteSink {
 public:
  FullDiskSink() : ByteSink(4096) {}

 protected:
  void WriteOut(const char*, std::size_t) override {
    if (++writes_ > 3) throw SinkWriteError("No space left on device");
  }

 private:
  int writes_ = 0;
};

TEST(RowPipeline, AFailingDiskEndsTheRunWithTheWritersError) {
  DataProfile p;
  FillMixedProfile(p);
  ExportSettings s;
  s.rows = 1000000;
  FullDiskSink sink;
  SilentProgress progress;
  RandomSource random(1);
  ExportEnvironment env;
  env.context.emplace(ContextWith(random));
  ErrorLog log;
  env.log = &log;
  ExportResult result = RunExport(p, s, sink, progress, env);
  EXPECT_FALSE(result.written);
  EXPECT_TRUE(result.sink_failed);
  EXPECT_EQ(result.error, "CSVExport No space left on device");
  // The run ends at the failure rather than making the remaining rows.
  EXPECT_LT(result.rows, s.rows);
}

}  // namespace
}  // namespace qz
