// quintara-cli make when the fill does not finish: nothing is written, and the cause is told.
#include <gtest/gtest.h>

#include <memory>

#include "profile/data_profile.h"
#include "profile/profile_file.h"
#include "support/cli_runner.h"
#include "support/test_support.h"

namespace qz {
namespace {

using test::Outcome;
using test::RunCli;

// The text cells of one profile row, in the order SaveRows writes them after the leading "G".
struct Row {
  const char* name;
  const char* type;
  const char* format;
  const char* range;
  const char* start;
  const char* stop;
  const char* width;
};

// Writes a profile with one row per entry and returns its path; a failed save fails the test but
// the path is still returned.
std::string SaveRows(const test::TempDir& dir, const std::string& name,
                     const std::vector<Row>& rows) {
  auto p = std::make_unique<DataProfile>();
  for (const Row& row : rows) {
    int r = p->AddRow();
    // Nine cells in column order: the id "G", the seven Row fields, and "LH" placed between stop
    // and width.
    const char* cells[] = {"G",       row.name, row.type, row.format, row.range,
                           row.start, row.stop, "LH",     row.width};
    // c from 0 to 8 maps onto Col values 1 to 9, and each row is then marked done.
    for (int c = 0; c < 9; ++c) p->SetCell(static_cast<Col>(c + 1), r, cells[c]);
    p->SetCell(Col::Done, r, 1);
  }
  std::string path = dir.File(name), error;
  EXPECT_TRUE(SaveProfileFile(path, *p, &error)) << error;
  return path;
}

TEST(MakeCommand, AStoppedFillWritesNothingAndSaysHowFarItGot) {
  test::TempDir dir;
  // 250 columns of 100000 random integers: far more work than the time before the stop.
  std::vector<Row> rows;
  // names holds the strings the Row pointers refer to; it is filled completely before any pointer
  // is taken, so no later growth can move them.
  std::vector<std::string> names;
  // kMaxProfileRows columns, which the expected message counts as 250.
  for (int i = 0; i < kMaxProfileRows; ++i) names.push_back("C" + std::to_string(i));
  for (const auto& n : names)
    rows.push_back({n.c_str(), "Integers", "I", "Rand", "1", "999999", "6"});
  std::string profile = SaveRows(dir, "wide.qzd", rows);
  std::string target = dir.File("old.txt");
  test::WriteFile(target, "previous");
  // The 300 passed to RunCli stops the run long before the fill can end; a stop exits with 130,
  // names the column reached, and leaves the old target untouched.
  Outcome o = RunCli({"make", profile, "--rows", "100000", "-o", target}, dir, 300);
  EXPECT_EQ(o.status, 130) << o.err;
  EXPECT_NE(o.err.find("VK has stopped creating data"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("Stopped at column "), std::string::npos) << o.err;
  EXPECT_NE(o.err.find(" of 250; nothing written to " + target), std::string::npos) << o.err;
  EXPECT_TRUE(test::ReadFile(target) == "previous");
}

TEST(MakeCommand, AFailingGeneratorIsNamedByMakeAndExport) {
  test::TempDir dir;
  std::string profile =
      SaveRows(dir, "hex.qzd",
               {{"Fine", "Logical", "Yes,No", "Sequ", "", "", "3"},
                {"Hex", "Hexdecimals", "Hex", "Sequ", "FFFFFFFFFFFFFFFFFFFF", "1", "20"}});
  const std::string cause = "'FFFFFFFFFFFFFFFFFFFF' is not a valid integer value";
  std::string target = dir.File("old.txt");
  test::WriteFile(target, "previous");
  Outcome o = RunCli({"make", profile, "--rows", "5", "-o", target}, dir);
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find(cause), std::string::npos) << o.err;
  // make names the failing column as 2 of 2 and keeps the old target.
  EXPECT_NE(o.err.find("Stopped at column 2 of 2; nothing written to " + target), std::string::npos)
      << o.err;
  EXPECT_EQ(test::ReadFile(target), "previous");

  // export reports the same cause with status 1.
  o = RunCli({"export", profile, "--rows", "5", "-o", dir.File("out.csv")}, dir);
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find(cause), std::string::npos) << o.err;
}

}  // namespace
}  // namespace qz
