// The run frame, GetDataCell's running state, the reductions, the CRC and the file sink.
#include <gtest/gtest.h>

#include <filesystem>

#include "export/file_crc32.h"
#include "export/name_columns.h"
#include "export_test_support.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace qz {
namespace {

using test::Field;
using test::Fill;
using test::RunToMemory;

// Expected texts worked out by hand from the rule: currency symbols, thousands separators and
// sign characters go (a sign comes back as one leading minus); an exponent keeps its letter
// and sign; a value holding anything else cannot be reduced (nullopt: written as text).
TEST(Reductions, NumberAndDigits) {
  const std::optional<std::string> text;  // not reducible
  struct Case {
    std::string in;
    std::optional<std::string> number, digits;
  } cases[] = {
      {"$1,234.50", "1234.50", "1234.50"},
      {"($1,234.50)", "-1234.50", "-1234.50"},
      {"-$1,234.50", "-1234.50", "-1234.50"},
      {"$-1,234.50", "-1234.50", "-1234.50"},
      {"1,234.50-", "-1234.50", "-1234.50"},
      {"+7", "7", "7"},
      {"-7", "-7", "-7"},
      {"1.5E+03", "1.5E+03", "1.5E+03"},
      {"1.2345678e+04", "1.2345678e+04", "1.2345678e+04"},
      {"-2.5e-07", "-2.5e-07", "-2.5e-07"},
      {"12/12/2000", "12/12/2000", "12122000"},
      {"10:30:15 PM", "10:30:15 PM", text},
      {"12/Dec/2000", text, text},
      {"December 12, 2000", text, text},
      {"Tue 12/12/2000", text, text},
      {"12.5%", text, text},
      {"zero", text, text},
      {"--5", text, text},
      {"-5-", text, text},
      {"1e", text, text},
      {"E5", text, text},
      {"(5", text, text},
      {"", "", ""},
  };
  // Each input goes through both reductions. ReduceDigits also strips date separators (12/12/2000
  // gives 12122000) but cannot reduce a time, which ReduceNumber keeps as it is. Empty input
  // reduces to empty, not to nullopt.
  for (const auto& c : cases) {
    EXPECT_EQ(ReduceNumber(c.in), c.number) << c.in;
    EXPECT_EQ(ReduceDigits(c.in), c.digits) << c.in;
  }
  // With custom characters, the currency string goes from "1.234,50 \x80" while the dot and the
  // space stay; the same set still reduces a dotted date to its digits.
  ReduceChars euro{',', '.', ':', '.', "\x80"};
  EXPECT_EQ(ReduceNumber("1.234,50 \x80", euro), "1.234,50 ");
  EXPECT_EQ(ReduceDigits("31.12.2000", euro), "31122000");
  ReduceChars crowns{',', '-', ':', '.', "kr", "fm", "em"};
  // With this set, the leading kr and the dot go from the amount. The time with em and the dashed
  // date are returned as they were given, and a lone minus stays.
  EXPECT_EQ(ReduceNumber("kr1.234,50", crowns), "1234,50");
  EXPECT_EQ(ReduceNumber("10:30 em", crowns), "10:30 em");
  EXPECT_EQ(ReduceNumber("2000-12-12", crowns), "2000-12-12");
  EXPECT_EQ(ReduceNumber("-5", crowns), "-5");
}

// Per file: an empty file gives 00000000, and 123456789 gives CBF43926, the standard CRC-32 check
// value. A missing file yields a code string that IsCrcFailure recognises.
TEST(Crc, KnownValuesAndFailures) {
  test::TempDir dir;
  test::WriteFile(dir.File("empty"), "");
  test::WriteFile(dir.File("digits"), "123456789");
  EXPECT_EQ(FileCrc32(dir.File("empty")), "00000000");
  EXPECT_EQ(FileCrc32(dir.File("digits")), "CBF43926");
  EXPECT_EQ(FileCrc32(dir.File("missing")), "-3");
  EXPECT_TRUE(IsCrcFailure(FileCrc32(dir.File("missing"))));
}

// A progress whose pump asks to stop, as Cancel answered with Yes does.
class StoppingProgress : public Progress {
 public:
  StoppingProgress() : Progress(std::chrono::milliseconds(0)) {}
  int pumps = 0;

 protected:
  // Counts pumps and stops at the first one, so a run ends at whichever row first pumps.
  void DoPump() override {
    ++pumps;
    Stop();
  }
};

// Stops a 100000-row CSV run early. The file replaces "old" and holds the header plus exactly
// result.rows rows. No .part file is left behind, and the result counts as stopped and not
// written.
TEST(ExportRun, AStoppedRunKeepsTheRowsWrittenInTheFile) {
  test::TempDir dir;
  DataProfile p;
  Fill(p, {{"A", "Characters", "x"}, {"B", "Integers", "1|2"}});
  test::WriteFile(dir.File("out.csv"), "old");
  ExportSettings s;
  s.rows = 100000;
  StoppingProgress progress;
  ExportEnvironment env;
  env.registry = &test::ListRegistry();
  auto result = ExportToFile(p, s, dir.File("out.csv"), progress, env);
  EXPECT_TRUE(result.stopped);
  EXPECT_FALSE(result.written);
  EXPECT_FALSE(progress.Running());
  std::string bytes = test::ReadFile(dir.File("out.csv"));
  ASSERT_GT(result.rows, 0);
  ASSERT_LT(result.rows, 100000);
  std::size_t lines = 0;
  // Each line ends in CRLF, so counting '\n' counts lines.
  for (char c : bytes) lines += c == '\n';
  EXPECT_EQ(static_cast<std::int64_t>(lines), result.rows + 1);  // header + rows
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.csv.part")));

  ScriptedPrompter prompter;
  // One box for the stop, with the rows the file kept.
  ShowExportResult(prompter, result, "out.csv");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "An error has occurred,\r\nVK has stopped creating data (" +
                                        std::to_string(result.rows) + " rows kept in out.csv)");
  EXPECT_EQ(prompter.shown[0].kind, MessageKind::Warning);
}

TEST(ExportRun, AStoppedXmlRunIsStillAClosedDocument) {
  test::TempDir dir;
  DataProfile p;
  Fill(p, {{"A", "Characters", "x"}});
  ExportSettings s;
  s.layout = ExportLayout::Xml;
  s.rows = 100000;
  StoppingProgress progress;
  ExportEnvironment env;
  env.registry = &test::ListRegistry();
  auto result = ExportToFile(p, s, dir.File("out.xml"), progress, env);
  EXPECT_TRUE(result.stopped);
  std::string doc = test::ReadFile(dir.File("out.xml"));
  // The last 28 bytes are the closing tags, each on its own CRLF line, so even a stopped XML run
  // ends as a closed document.
  EXPECT_EQ(doc.substr(doc.size() - 28), " </RECORDS>\r\n</DATAPACKET>\r\n");
}

TEST(ExportRun, FileThatCannotBeCreatedIsNotWritten) {
  DataProfile p;
  Fill(p, {{"A", "Characters", "x"}});
  ExportSettings s;
  s.rows = 1;
  SilentProgress progress;
  auto result = ExportToFile(p, s, "/nonexistent-folder/x/out.csv", progress);
  EXPECT_FALSE(result.written);
  EXPECT_TRUE(result.error.empty());
}

TEST(ExportRun, FailingGeneratorIsLoggedAndStopsAfterItsRow) {
  DataProfile p;
  // The third value of column A fails. Its cell is left empty, the row is still written, one error
  // is logged and the run stops, giving 3 rows.
  Fill(p, {{"A", "Integers", "1|2|3", "5", "G", "Rand", "", "fail3"}, {"B", "Characters", "b"}});
  ErrorLog log;
  ExportSettings s;
  s.rows = 10;
  s.header = false;
  auto run = RunToMemory(p, s, &log);
  EXPECT_TRUE(run.result.stopped);
  EXPECT_EQ(run.result.rows, 3);
  EXPECT_EQ(run.bytes, "1,\"b\"\r\n2,\"b\"\r\n,\"b\"\r\n");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "Error in Integer conversion overflow");

  // A rule that does not convert fails at the first value.
  Fill(p, {{"A", "Dates", "x", "5", "G", "Rand", "bad"}});
  log.Clear();
  run = RunToMemory(p, s, &log);
  // A Dates rule whose bound does not convert fails on the first value, so only one row is
  // counted.
  EXPECT_EQ(run.result.rows, 1);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{
                             "Error in Date conversion 'bad' is not a valid integer value"});
}

TEST(ExportRun, RowKindsWithoutValuesGiveEmptyCells) {
  DataProfile p;
  // No path applies; an unknown code; ScanFiles and Crypto; a TextObject without text objects.
  Fill(p, {{"A", "Characters", "a", "5", "G", "none"},
           {"B", "Characters", "b", "5", "Z"},
           {"C", "ScanFiles", "c", "5", "S"},
           {"D", "Crypto", "d"},
           {"E", "TextObject", "e"}});
  ExportSettings s;
  s.rows = 1;
  s.header = false;
  s.layout = ExportLayout::Delimited;
  s.separator = "|";
  s.text_delimiter = "";
  // Each of the five columns gives an empty cell, so the one row is just its four separators.
  EXPECT_EQ(RunToMemory(p, s).bytes, "||||\r\n");
}

TEST(ExportRun, SequencesKeepTheirRunningStateAcrossRows) {
  DataProfile p;
  Fill(p, {{"A", "Integers", "1|2|3"}, {"B", "Integers", "x|y"}});
  ExportSettings s;
  s.rows = 4;
  s.header = false;
  s.layout = ExportLayout::Delimited;
  s.separator = ",";
  s.text_delimiter = "";
  // Integers are numbers; letters cannot be reduced, so they go out as text.
  EXPECT_EQ(RunToMemory(p, s).bytes, "1,x\r\n2,y\r\n3,x\r\n1,y\r\n");
}

// In the export, Characters sequences run between the lower and the higher character
// whatever order the row gives them in.
TEST(ExportRun, CharactersSequencesRunFromTheLowerToTheHigherBound) {
  struct Case {
    const char* start;
    const char* stop;
    const char* order;
    const char* rows;
  } cases[] = {
      {"z", "x", "LH", "x\r\ny\r\nz\r\nx\r\n"},
      {"x", "z", "LH", "x\r\ny\r\nz\r\nx\r\n"},
      {"a", "c", "HL", "c\r\nb\r\na\r\nc\r\n"},
      {"c", "a", "HL", "c\r\nb\r\na\r\nc\r\n"},
  };
  // Swapped bounds give the same rows. LH climbs from the lower character, HL falls from the
  // higher one, and both wrap on row 4.
  for (const auto& c : cases) {
    DataProfile p;
    Fill(p, {{"A", "Characters", "", "1", "G", "Sequ", c.start, c.stop, c.order}});
    ExportSettings s;
    s.rows = 4;
    s.header = false;
    s.layout = ExportLayout::Delimited;
    s.text_delimiter = "";
    RandomSource random;
    FormatSet formats;
    DateOrder date_order = DateOrder::MonthDayYear;
    ErrorLog log;
    MemorySink sink;
    SilentProgress progress;
    ExportEnvironment env;
    env.context.emplace(GenerationContext{random, formats, date_order});
    env.log = &log;
    RunExport(p, s, sink, progress, env);
    EXPECT_EQ(sink.Bytes(), c.rows) << c.start << ".." << c.stop << " " << c.order;
  }
}

// Stand-in name data: field f of record r is "<code><r>.<f>".
class NameRecordsTest : public ::testing::Test {
 protected:
  // Registers sources B and P with 3644 and 1000 records. Field f of record r is written as the
  // code followed by r.f, so each cell shows which record and field it came from.
  void SetUp() override {
    for (char code : {'B', 'P'})
      TheColumnSources().Register(
          std::string(1, code),
          std::make_shared<NameColumns>(
              code, nullptr, nullptr,
              NameRecords{code == 'B' ? 3644 : 1000,
                          [code](int r, int f, std::string& out, const GenerationContext&) {
                            out =
                                std::string(1, code) + std::to_string(r) + "." + std::to_string(f);
                          }}));
  }
  // Unregisters both codes so that later tests do not see these records.
  void TearDown() override {
    TheColumnSources().Register("B", nullptr);
    TheColumnSources().Register("P", nullptr);
  }
};

// B1 and B4 read fields 1 and 4 of one B record; P2 and OP3 read fields 2 and 3 of one P record.
// Row r takes record (r-1) % count + 1, so row 3645 takes B record 1 and P record 645.
TEST_F(NameRecordsTest, EveryColumnOfARowTakesTheSameRecord) {
  DataProfile p;
  Fill(p, {{"Company", "Business", "", "30", "B1"},
           {"Street", "Business", "", "30", "B4"},
           {"First", "People", "", "20", "P2"},
           {"Last", "People", "", "20", "OP3"}});
  std::string out;
  SilentProgress progress;
  GenerationContext ctx = DefaultGenerationContext();
  ctx.registry = &test::ListRegistry();
  DataCellState state(p, 5000, ctx, TheErrorLog(), TheColumnSources());
  for (std::int64_t r : {1, 2, 3644, 3645}) {
    std::string row;
    for (int c = 1; c <= 4; ++c) {
      state.GetDataCell(r, c, out, progress);
      row += out + " ";
    }
    std::int64_t b = (r - 1) % 3644 + 1, pp = (r - 1) % 1000 + 1;
    EXPECT_EQ(row, "B" + std::to_string(b) + ".1 B" + std::to_string(b) + ".4 P" +
                       std::to_string(pp) + ".2 P" + std::to_string(pp) + ".3 ");
  }
  auto columns = ExportColumns(p);
  // A Business name column is classed as text, so it is never reduced.
  EXPECT_EQ(columns[0].value_class, ValueClass::Text);
}

TEST(ExportRun, DisplayOrderDecidesTheColumnOrder) {
  DataProfile p;
  Fill(p, {{"A", "Characters", "a"}, {"B", "Characters", "b"}});
  // Moving B to display position 1 puts it first, in both the header and the values.
  p.MoveDisplayPosition(2, 1);
  ExportSettings s;
  s.rows = 1;
  EXPECT_EQ(RunToMemory(p, s).bytes, "\"B\",\"A\"\r\n\"b\",\"a\"\r\n");
}

TEST(Layouts, RegistryKeysAndWriterNames) {
  std::string keys, names;
  for (const auto& l : ExportLayouts()) {
    keys += std::string(l.key) + " ";
    names += std::string(l.writer_name) + " ";
  }
  // Pins the order of the layouts and their writer names.
  EXPECT_EQ(keys, "delimited csv fixed sql xml jsonl ");
  EXPECT_EQ(names, "DelimExport CSVExport FixWide SQLExport XMLExport JSONLExport ");
  EXPECT_EQ(LayoutByKey("sql")->layout, ExportLayout::Sql);
  // Only full keys are found: "json" is not taken for "jsonl".
  EXPECT_EQ(LayoutByKey("json"), nullptr);
}

TEST(FileSinkTest, FailedWriteKeepsThePreviousFile) {
  test::TempDir dir;
  test::WriteFile(dir.File("keep.txt"), "previous");
  {
    // A sink destroyed without Commit leaves the earlier file untouched.
    FileSink sink(dir.File("keep.txt"));
    sink.Append("partial");
    // Destroyed without Commit, as after a failing disk.
  }
  EXPECT_EQ(test::ReadFile(dir.File("keep.txt")), "previous");
  FileSink sink(dir.File("keep.txt"));
  // A committed 3 << 20 byte (3 MiB) write replaces the file whole.
  sink.Append(std::string(3 << 20, 'x'));
  sink.Commit();
  EXPECT_EQ(test::ReadFile(dir.File("keep.txt")).size(), std::size_t{3} << 20);
}

}  // namespace
}  // namespace qz
