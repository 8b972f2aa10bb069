// quintara-cli export and crc, run as a user runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "profile/data_profile.h"
#include "profile/profile_file.h"
#include "support/cli_runner.h"
#include "support/test_support.h"

namespace qz {
namespace {

using test::Outcome;
using test::RunCli;

// Before each test, writes a two-field profile into a temporary directory: Id, an Integers field
// that counts 1, 2 and so on in the output, and Answer, a Logical field that cycles through Yes
// and No. Both fields are marked done.
class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataProfile p;
    // Casts the loop index to Col 1 through 9, so the order of the cells array must match the Col
    // enumeration; Col::Done set to 1 marks the row as finished.
    auto add = [&p](const char* name, const char* type, const char* format, const char* range,
                    const char* start, const char* stop, const char* order, const char* width) {
      int r = p.AddRow();
      const char* cells[] = {"G", name, type, format, range, start, stop, order, width};
      for (int c = 0; c < 9; ++c) p.SetCell(static_cast<Col>(c + 1), r, cells[c]);
      p.SetCell(Col::Done, r, 1);
    };
    add("Id", "Integers", "Integer", "Sequ0", "1", "1000", "LH", "6");
    add("Answer", "Logical", "Yes,No", "Sequ", "", "", "LH", "3");
    std::string error;
    // Every test in this fixture reads p.qzd from this directory, so the profile must save.
    ASSERT_TRUE(SaveProfileFile(dir.File("p.qzd"), p, &error)) << error;
  }
  test::TempDir dir;
};

// Each case runs export on the fixture with a fixed seed and two rows, appends its own flags, and
// the output file must match byte for byte.
TEST_F(CliTest, ExportsEachLayoutWithItsFlags) {
  struct Case {
    std::vector<std::string> flags;
    std::string expected;
  } cases[] = {
      {{}, "\"Id\",\"Answer\"\r\n1,\"Yes\"\r\n2,\"No\"\r\n"},
      {{"--csv-separator", "~", "--no-csv-quote", "--no-header"}, "1~Yes\r\n2~No\r\n"},
      {{"--layout", "delimited", "--separator", "tab", "--text-delimiter", "single"},
       "'Id'\t'Answer'\r\n1\t'Yes'\r\n2\t'No'\r\n"},
      {{"--layout", "fixed", "--align", "right"}, "     1Yes\r\n     2 No\r\n"},
      {{"--layout", "sql", "--table", "T", "--field-quote", "none", "--value-quote", "single",
        "--terminator", ";"},
       "INSERT INTO T (Id,Answer)\r\nVALUES(1,'Yes');\r\nINSERT INTO T "
       "(Id,Answer)\r\nVALUES(2,'No');\r\n"},
      // --table is quoted as the field names are.
      {{"--layout", "sql", "--table", "T; DROP TABLE T", "--field-quote", "double", "--value-quote",
        "single"},
       "INSERT INTO \"T; DROP TABLE T\" (\"Id\",\"Answer\")\r\nVALUES(1,'Yes')\r\n"
       "INSERT INTO \"T; DROP TABLE T\" (\"Id\",\"Answer\")\r\nVALUES(2,'No')\r\n"},
      {{"--layout", "delimited", "--automation"},
       "Warning, modifying this data may cause unpredictable errors!\r\n"
       "SVK2AHIntegers\tLogical@16EVK2AH\r\nAsTypeVK2@0\t0\r\n1\tYes\r\n2\tNo\r\n"},
      // --automation alone chooses the automation layout: tabs, no quotes.
      {{"--automation"},
       "Warning, modifying this data may cause unpredictable errors!\r\n"
       "SVK2AHIntegers\tLogical@16EVK2AH\r\nAsTypeVK2@0\t0\r\n1\tYes\r\n2\tNo\r\n"},
      // Without quotes a double quote may separate.
      {{"--csv-separator", "\"", "--no-csv-quote", "--no-header"}, "1\"Yes\r\n2\"No\r\n"},
  };
  // Under --layout fixed, Id pads to its width of 6 and Answer to 3, so right alignment gives "
  // 1" and " No". The SQL cases show the table name taking the field quote, and --automation with
  // or without --layout delimited writes the same bytes.
  for (const auto& c : cases) {
    // --seed comes before the subcommand, so it is a global option; the case's flags go after
    // "--rows 2".
    std::vector<std::string> args = {"--seed",        "1",      "export", dir.File("p.qzd"), "-o",
                                     dir.File("out"), "--rows", "2"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    Outcome o = RunCli(args, dir);
    EXPECT_EQ(o.status, 0) << o.err;
    // The failure message prints only the flag count, which is enough to tell the cases apart.
    EXPECT_EQ(test::ReadFile(dir.File("out")), c.expected) << c.flags.size();
  }
}

// Cuts the Answer width to 2, so "Yes" is written as "Ye". The export still succeeds and reports
// on stderr how many values each field lost.
TEST_F(CliTest, FixedWidthSaysOnStderrWhichValuesWereCut) {
  DataProfile p;
  std::string error;
  ASSERT_TRUE(LoadProfileFile(dir.File("p.qzd"), p, &error)) << error;
  // Row 2 is Answer because the fixture added Id first; the result below shows that rows are
  // numbered from 1.
  p.SetCell(Col::Width, 2, "2");
  ASSERT_TRUE(SaveProfileFile(dir.File("narrow.qzd"), p, &error)) << error;
  Outcome o = RunCli({"--seed", "1", "export", dir.File("narrow.qzd"), "-o", dir.File("out"),
                      "--rows", "2", "--layout", "fixed"},
                     dir);
  EXPECT_EQ(o.status, 0) << o.err;
  // Alignment is left by default, so Id pads to six after its digit. Only "Yes" is longer than two
  // characters, so Answer counts one cut value.
  EXPECT_EQ(test::ReadFile(dir.File("out")), "1     Ye\r\n2     No\r\n");
  EXPECT_NE(o.err.find("Values longer than their Width were cut: Answer 1"), std::string::npos)
      << o.err;
}

// Adds a Dates row and saves it as blank.qzd. The CLI must refuse that profile with the same
// message the window shows, and it must do so before creating any output file.
TEST_F(CliTest, RefusesAnIncompleteProfileAsTheWindowDoes) {
  DataProfile p;
  std::string error;
  ASSERT_TRUE(LoadProfileFile(dir.File("p.qzd"), p, &error)) << error;
  int r = p.AddRow();
  const char* cells[] = {"G",          "Day",        "Dates", "dd-mm-yyyy", "Rand",
                         "01-01-2000", "02-01-2000", "",      "10"};
  for (int c = 0; c < 9; ++c) p.SetCell(static_cast<Col>(c + 1), r, cells[c]);
  p.SetCell(Col::Done, r, 1);
  ASSERT_TRUE(SaveProfileFile(dir.File("blank.qzd"), p, &error)) << error;
  Outcome o = RunCli({"export", dir.File("blank.qzd"), "-o", dir.File("out"), "--rows", "2"}, dir);
  EXPECT_NE(o.status, 0);
  EXPECT_NE(o.err.find("Incorrect Format Character!"), std::string::npos) << o.err;
  // A refused export leaves no output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.File("out")));
}

// Each flag set is invalid or incomplete, so the CLI must exit non-zero, print text containing the
// expected message and never create the output file. --rows 0 is refused, and "0x10" and "1e3" are
// refused as non-decimal. A double quote as the CSV separator is refused only while quoting is on;
// the export test accepts it together with --no-csv-quote.
TEST_F(CliTest, RefusesIncompleteChoicesWithAMessage) {
  struct Case {
    std::vector<std::string> flags;
    std::string message;
  } cases[] = {
      {{"--layout", "sql"}, "sql export needs --table"},
      {{"--layout", "delimited", "--separator", ";"}, "needs --separator and --text-delimiter"},
      {{"--layout", "delimited", "--separator", ";", "--text-delimiter", ","},
       "Can't use reserved character"},
      {{"--layout", "json"}, "--layout"},
      {{"--rows", "0"}, "--rows"},
      {{"--rows", "0x10"}, "--rows: expected a decimal number"},
      {{"--rows", "1e3"}, "--rows: expected a decimal number"},
      {{"--layout", "sql", "--table", "T", "--field-quote", "none", "--value-quote", "none",
        "--every", "0x10"},
       "--every: expected a decimal number"},
      {{"--csv-separator", "\""}, "--csv-separator: the double quote encloses text values"},
      {{"--csv-separator", ",,"}, "--csv-separator: expected one character"},
      {{"--layout", "csv", "--automation"}, "--automation writes the delimited layout"},
      {{"--layout", "fixed", "--automation"}, "--automation writes the delimited layout"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"export",        dir.File("p.qzd"), "-o",
                                     dir.File("bad"), "--rows",          "2"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    Outcome o = RunCli(args, dir);
    EXPECT_NE(o.status, 0);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("bad")));
  }
  // A profile path that doesn't exist fails with the load error.
  Outcome missing =
      RunCli({"export", dir.File("none.qzd"), "-o", dir.File("bad"), "--rows", "1"}, dir);
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.err.find("Error reading data profile."), std::string::npos) << missing.err;
}

// A leading zero doesn't switch to another base, so "010" means ten rows for both export and make,
// and "0x10" is refused.
TEST_F(CliTest, NumbersAreDecimalOnly) {
  Outcome o = RunCli(
      {"export", dir.File("p.qzd"), "-o", dir.File("ten"), "--rows", "010", "--no-header"}, dir);
  EXPECT_EQ(o.status, 0) << o.err;
  std::string bytes = test::ReadFile(dir.File("ten"));
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 10);
  // make writes a line of names before the rows, so ten rows give eleven line ends.
  o = RunCli({"make", dir.File("p.qzd"), "--rows", "010", "-o", dir.File("made")}, dir);
  EXPECT_EQ(o.status, 0) << o.err;
  bytes = test::ReadFile(dir.File("made"));
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 11);  // the names and ten rows
  o = RunCli({"make", dir.File("p.qzd"), "--rows", "0x10", "-o", dir.File("made")}, dir);
  EXPECT_NE(o.status, 0);
  EXPECT_NE(o.err.find("--rows: expected a decimal number"), std::string::npos) << o.err;
  // Seeds too: 010 is ten, so both runs draw the same values.
  std::string runs[2];
  for (int i = 0; i < 2; ++i) {
    RunCli({"--seed", i == 0 ? "010" : "10", "make", dir.File("p.qzd"), "--rows", "20", "-o",
            dir.File("seeded")},
           dir);
    runs[i] = test::ReadFile(dir.File("seeded"));
  }
  EXPECT_EQ(runs[0], runs[1]);
  // The file must not be empty, which rules out two failed runs that both left the same empty
  // output.
  EXPECT_FALSE(runs[0].empty());
}

// The width 2000000000 is beyond the bound of 1048576. check reports it on stdout with status 1,
// make and export report it on stderr, and export also names the field and its value; no output
// file is created.
TEST_F(CliTest, WidthsBeyondTheBoundAreRefused) {
  DataProfile p;
  int r = p.AddRow();
  const char* cells[] = {"G", "Wide", "Logical", "Yes,No", "Sequ", "", "", "LH", "2000000000"};
  for (int c = 0; c < 9; ++c) p.SetCell(static_cast<Col>(c + 1), r, cells[c]);
  p.SetCell(Col::Done, r, 1);
  std::string error;
  ASSERT_TRUE(SaveProfileFile(dir.File("wide.qzd"), p, &error)) << error;
  const std::string message = "A width must be a whole number from 0 to 1048576.";
  Outcome o = RunCli({"check", dir.File("wide.qzd")}, dir);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, message + "\n");
  o = RunCli({"make", dir.File("wide.qzd"), "--rows", "1", "-o", dir.File("wide.txt")}, dir);
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find(message), std::string::npos) << o.err;
  o = RunCli({"export", dir.File("wide.qzd"), "--layout", "fixed", "-o", dir.File("wide.txt"),
              "--rows", "1"},
             dir);
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find(message + " (Wide: 2000000000)"), std::string::npos) << o.err;
  EXPECT_FALSE(std::filesystem::exists(dir.File("wide.txt")));
}

// The third argument to RunCli interrupts a run that is far too large to finish. The CLI exits
// with 130, the usual shell status after an interrupt, and keeps a file that ends on a whole row.
TEST_F(CliTest, CtrlCStopsCleanlyKeepingTheRowsWritten) {
  Outcome o = RunCli(
      {"export", dir.File("p.qzd"), "-o", dir.File("big.csv"), "--rows", "2000000000"}, dir, 500);
  EXPECT_EQ(o.status, 130) << o.err;
  EXPECT_NE(o.err.find("VK has stopped creating data"), std::string::npos) << o.err;
  std::string bytes = test::ReadFile(dir.File("big.csv"));
  ASSERT_GT(bytes.size(), 20u);
  // The first 26 bytes are the header, the first row and the start of the second, which shows that
  // the kept file is the export from its start.
  EXPECT_EQ(bytes.substr(0, 26), "\"Id\",\"Answer\"\r\n1,\"Yes\"\r\n2,");
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");  // the last row is whole
  EXPECT_FALSE(std::filesystem::exists(dir.File("big.csv.part")));
}

// CBF43926 is the well-known CRC-32 check value of "123456789", printed in uppercase hex with a
// newline. A missing file gives a non-zero status and an error that names the path.
TEST_F(CliTest, CrcPrintsTheFilesCrc) {
  test::WriteFile(dir.File("digits"), "123456789");
  Outcome o = RunCli({"crc", dir.File("digits")}, dir);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "CBF43926\n");
  o = RunCli({"crc", dir.File("missing")}, dir);
  EXPECT_NE(o.status, 0);
  EXPECT_NE(o.err.find("Error getting CRC value for " + dir.File("missing")), std::string::npos);
}

}  // namespace
}  // namespace qz
