// The automation source: its header written and read, and its rows written and read back.
#include "profile/automation_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace qz {
namespace {

using test::TempDir;
using test::WriteFile;

// The count after @ is the byte length of the joined names with their delimiters. "Dates" gives 5,
// and "Dates" plus a tab plus "Mixed" gives 5 + 1 + 5 = 11.
TEST(DataFileHeader, TypeLinesCarryTheirCheckCount) {
  EXPECT_EQ(DataFileTypeLine({"Dates"}, "\t"), "SVK2AHDates@5EVK2AH");
  EXPECT_EQ(DataFileTypeLine({"Dates", "Mixed"}, "\t"), "SVK2AHDates\tMixed@11EVK2AH");

  DataProfile p;
  p.SetCell(Col::Type, p.AddRow(), "Dates");
  p.SetCell(Col::Type, p.AddRow(), "Mixed");
  p.SetCell(Col::Id, 2, "G-5");
  // The header is three CRLF-ended lines: the warning, the type line built from the Type column,
  // and a kind line. The kind line holds 0 for the first row, which has no Id, and 5 for the
  // second, whose Id is G-5.
  EXPECT_EQ(DataFileHeader(p, "\t"),
            "Warning, modifying this data may cause unpredictable errors!\r\n"
            "SVK2AHDates\tMixed@11EVK2AH\r\n"
            "AsTypeVK2@0\t5\r\n");
}

// Each header line form is recognised alone and without its CRLF, so a reader can tell it from a
// data row such as the date-and-text line below.
TEST(DataFileHeader, HeaderLinesAreRecognised) {
  EXPECT_TRUE(IsDataFileHeaderLine("Warning, modifying this data may cause unpredictable errors!"));
  EXPECT_TRUE(IsDataFileHeaderLine("SVK2AHDates@5EVK2AH"));
  EXPECT_TRUE(IsDataFileHeaderLine("AsTypeVK2@0"));
  EXPECT_FALSE(IsDataFileHeaderLine("12/01/2020\tabc"));
}

// A blank inside a name or a comma delimiter is refused as an invalid header even when the count
// matches (6 for "Da tes", 11 for "Dates,Mixed"). A wrong or non-numeric count is a checksum
// failure instead. The warning line is optional, and the kind line is demanded only when
// needs_kind is set.
TEST(DataFileHeader, ValidatorAcceptsSoundFilesAndNamesEachRejection) {
  TempDir dir;
  const std::string warn = "Warning, modifying this data may cause unpredictable errors!\r\n";
  const std::string type2 = "SVK2AHDates\tMixed@11EVK2AH\r\n";
  const std::string kinds = "AsTypeVK2@0\t0\r\n";
  struct Case {
    const char* what;
    std::string content;
    bool needs_kind;
    std::string message;  // "" when accepted; path is put in front or behind below
  };
  const Case cases[] = {
      {"full header", warn + type2 + kinds + "1/1/2000\tx\r\n", true, ""},
      {"no warning line", type2 + kinds, true, ""},
      {"grid needs no kind line", warn + type2, false, ""},
      {"one column", warn + "SVK2AHDates@5EVK2AH\r\nAsTypeVK2@0\r\n", true, ""},
      {"one column, wrong count", warn + "SVK2AHDates@4EVK2AH\r\n", false, " failed checksum."},
      {"one name with a blank", warn + "SVK2AHDa tes@6EVK2AH\r\n", false, "Invalid header in "},
      {"comma delimiters", warn + "SVK2AHDates,Mixed@11EVK2AH\r\n" + kinds, true,
       "Invalid header in "},
      {"wrong count", warn + "SVK2AHDates\tMixed@12EVK2AH\r\n" + kinds, true, " failed checksum."},
      {"count not a number", warn + "SVK2AHDates\tMixed@x1EVK2AH\r\n", false, " failed checksum."},
      {"missing kind line", warn + type2 + "1/1/2000\tx\r\n", true, "Invalid AsType header in "},
      {"empty file", "", true, "Invalid header in "},
  };
  // Every case rewrites the same path, and a fresh prompter per case keeps one case's messages out
  // of the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir.File("src.qzs");
    WriteFile(path, c.content);
    ScriptedPrompter prompter;
    bool ok = ValidateAutomationSource(path, c.needs_kind, prompter);
    EXPECT_EQ(ok, c.message.empty());
    if (c.message.empty()) {
      EXPECT_TRUE(prompter.shown.empty());
    } else {
      ASSERT_EQ(prompter.shown.size(), 1u);
      // A message starting with a blank takes the path in front, as in "<path> failed checksum.";
      // any other takes it behind, as in "Invalid header in <path>".
      std::string expected = c.message.front() == ' ' ? path + c.message : c.message + path;
      EXPECT_EQ(prompter.LastText(), expected);
      EXPECT_EQ(prompter.shown[0].kind, MessageKind::Error);
    }
  }
  // A missing file gets its own text and one beep, apart from the content checks above.
  ScriptedPrompter prompter;
  EXPECT_FALSE(ValidateAutomationSource(dir.File("none.qzs"), true, prompter));
  EXPECT_EQ(prompter.LastText(), dir.File("none.qzs") + " not a found.");
  EXPECT_EQ(prompter.beeps, 1);
}

// The type line comes back alone, without its CRLF, whether or not the warning line is in front.
// Anything not taken as a tab-delimited header gives nullopt: a comma line, a missing path, a
// folder or a FIFO.
TEST(DataFileHeader, ReadHeaderLineSkipsTheWarning) {
  TempDir dir;
  WriteFile(dir.File("a.txt"),
            "Warning, modifying this data may cause unpredictable errors!\r\n"
            "SVK2AHDates\tMixed@11EVK2AH\r\nAsTypeVK2@0\t0\r\n");
  EXPECT_EQ(ReadHeaderLine(dir.File("a.txt")), "SVK2AHDates\tMixed@11EVK2AH");
  // One column: one name and no tab, as a profile of one row writes it.
  WriteFile(dir.File("b.txt"), "SVK2AHDates@5EVK2AH\r\n");
  EXPECT_EQ(ReadHeaderLine(dir.File("b.txt")), "SVK2AHDates@5EVK2AH");
  WriteFile(dir.File("c.txt"), "SVK2AHDates,Mixed@11EVK2AH\r\n");  // not tab-delimited
  EXPECT_EQ(ReadHeaderLine(dir.File("c.txt")), std::nullopt);
  EXPECT_EQ(ReadHeaderLine(dir.File("missing.txt")), std::nullopt);
  // A folder or a FIFO is no data file: refused without throwing or waiting.
  std::filesystem::create_directory(dir.File("folder.txt"));
  EXPECT_EQ(ReadHeaderLine(dir.File("folder.txt")), std::nullopt);
  ASSERT_EQ(::mkfifo(dir.File("fifo.txt").c_str(), 0600), 0);
  EXPECT_EQ(ReadHeaderLine(dir.File("fifo.txt")), std::nullopt);
}

// One read of the header gives the check's verdict and the type names the pump pairs with
// the table's fields; a file cut short anywhere in its header is refused.
TEST(AutomationSourceHeader, OneReadGivesTheCheckedTypeNames) {
  TempDir dir;
  const std::string warn = "Warning, modifying this data may cause unpredictable errors!\r\n";
  using Names = std::vector<std::string>;
  using F = SourceHeaderFault;
  struct Case {
    const char* what;
    std::string content;
    bool needs_kind;
    F fault;
    Names names;
  };
  // Three names joined by tabs give 5 + 1 + 5 + 1 + 4 = 16. A file ending before the type line's
  // end mark is a Header fault. Ending right after a complete type line is a KindLine fault when a
  // kind line is asked for. A count of 10 against 11 bytes is a Checksum fault. The case with no
  // kind line also lacks a final CRLF and is still accepted.
  const Case cases[] = {
      {"three columns",
       warn + "SVK2AHDates\tMixed\tBits@16EVK2AH\r\nAsTypeVK2@0\t0\t0\r\nx\r\n",
       true,
       F::None,
       {"Dates", "Mixed", "Bits"}},
      {"one column", warn + "SVK2AHDates@5EVK2AH\r\nAsTypeVK2@0\r\n", true, F::None, {"Dates"}},
      {"no kind line asked for", "SVK2AHDates\tMixed@11EVK2AH", false, F::None, {"Dates", "Mixed"}},
      {"cut inside the warning", warn.substr(0, 20), true, F::Header, {}},
      {"cut after the warning", warn, true, F::Header, {}},
      {"cut inside the type line", warn + "SVK2AHDates\tMix", true, F::Header, {}},
      {"cut before the end mark", warn + "SVK2AHDates\tMixed@11", true, F::Header, {}},
      {"cut after the type line", warn + "SVK2AHDates\tMixed@11EVK2AH\r\n", true, F::KindLine, {}},
      {"count one short", "SVK2AHDates\tMixed@10EVK2AH\r\n", false, F::Checksum, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("src.qzs");
    WriteFile(path, c.content);
    // Starting at NotFound, which no case here expects, proves the call writes None on success
    // rather than leaving the out value alone.
    F fault = F::NotFound;
    const auto header = ReadSourceHeader(path, c.needs_kind, &fault);
    EXPECT_EQ(fault, c.fault);
    // Type names come only with no fault, so a header is present exactly when the fault is None.
    ASSERT_EQ(header.has_value(), c.fault == F::None);
    if (header) EXPECT_EQ(header->type_names, c.names);
  }
  // Here the start value is None, so NotFound must come from the call; a folder is reported like a
  // missing file.
  F fault = F::None;
  EXPECT_FALSE(ReadSourceHeader(dir.File("none.qzs"), false, &fault));
  EXPECT_EQ(fault, F::NotFound);
  std::filesystem::create_directory(dir.File("folder.qzs"));
  EXPECT_FALSE(ReadSourceHeader(dir.File("folder.qzs"), false, &fault));
  EXPECT_EQ(fault, F::NotFound);
}

// Rows written as the direct export writes them read back value for value: header lines
// skipped, empty values kept, breaks inside a value turned into spaces, and a last row
// without its line end still read.
TEST(SourceRows, WrittenRowsReadBack) {
  // Two typed rows give a header with two type names, which ReadSourceHeader must return below.
  DataProfile p;
  p.SetCell(Col::Type, p.AddRow(), "Characters");
  p.SetCell(Col::Type, p.AddRow(), "Integers");
  const std::vector<std::vector<std::string>> rows = {
      {"plain", "1"}, {"", ""}, {"tab\there", "2"}, {"line\r\nbreak", "3"}, {"last", "4"}};
  std::string bytes = DataFileHeader(p, "\t");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      if (i) bytes += '\t';
      // PutSourceValue fills a buffer exactly as long as the value and returns its end, so each
      // value keeps its byte length. A tab becomes one space and CRLF two spaces, which is why
      // "line\r\nbreak" reads back as "line  break".
      std::string out(rows[r][i].size(), '?');
      EXPECT_EQ(PutSourceValue(out.data(), rows[r][i]), out.data() + out.size());
      bytes += out;
    }
    // No line end after the last row shows that a final unterminated row is still read.
    if (r + 1 < rows.size()) bytes += "\r\n";
  }
  TempDir dir;
  const std::string path = dir.File("rows.qzs");
  WriteFile(path, bytes);

  const auto header = ReadSourceHeader(path, true);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->type_names, (std::vector<std::string>{"Characters", "Integers"}));
  SourceRowReader reader;
  ASSERT_TRUE(reader.Open(path));
  const std::vector<std::vector<std::string>> expected = {
      {"plain", "1"}, {"", ""}, {"tab here", "2"}, {"line  break", "3"}, {"last", "4"}};
  // Next hands out views, and each row is copied into strings at once, so read holds its own text.
  std::vector<std::vector<std::string>> read;
  std::vector<std::string_view> values;
  while (reader.Next(values)) read.emplace_back(values.begin(), values.end());
  EXPECT_EQ(read, expected);
  // After the last row has been read, Percent reports 100.
  EXPECT_EQ(reader.Percent(), 100);
  // Opening a missing path returns false.
  EXPECT_FALSE(SourceRowReader().Open(dir.File("none.qzs")));
}

}  // namespace
}  // namespace qz
