// Shards of one seeded run: every layout's shard files, one after the other, are the whole
// run's file byte for byte, for profiles whose rules draw a fixed number of values per row
// (passed over by jumping the random source) and for profiles that replay their draws.
#include <gtest/gtest.h>

#include <filesystem>

#include "generation/skip_values.h"
#include "profile/data_profile.h"
#include "profile/profile_file.h"
#include "support/cli_runner.h"
#include "support/test_support.h"

namespace qz {
namespace {

using test::RunCli;

// Jumping the source by JumpAhead(steps) must reach the same seed as steps single draws, from 0 up
// to a large odd count.
TEST(JumpAhead, MatchesDrawingOneByOne) {
  for (std::uint64_t steps : {0ull, 1ull, 2ull, 3ull, 64ull, 1000ull, 123457ull}) {
    RandomSource drawn(987654321u), jumped(987654321u);
    for (std::uint64_t i = 0; i < steps; ++i) drawn.Random(10);
    jumped.Advance(JumpAhead(steps));
    EXPECT_EQ(jumped.Seed(), drawn.Seed()) << steps;
  }
}

// Integers only: random in each Values mode (one or two draws per value) and sequences that
// wrap within the run, so a shard starts in the middle of a pass.
std::string IntegerProfile(const test::TempDir& dir) {
  DataProfile p;
  // Fills columns 1 to 9 of a new row in that order, then marks the row Done so it is exported.
  auto add = [&p](const char* name, const char* range, const char* start, const char* stop,
                  const char* order) {
    int r = p.AddRow();
    const char* cells[] = {"G", name, "Integers", "Integer", range, start, stop, order, "8"};
    for (int c = 0; c < 9; ++c) p.SetCell(static_cast<Col>(c + 1), r, cells[c]);
    p.SetCell(Col::Done, r, 1);
  };
  // Over 103 rows, Up's 37 values restart at rows 38 and 75, so a shard can begin partway through
  // a pass.
  add("Up", "Sequ0", "1", "37", "LH");
  add("Down", "Sequ0", "5", "200", "HL");
  add("Spread", "Rand0", "-500", "900", "");
  add("Mode1", "Rand1", "-50", "50", "");
  add("Mode2", "Rand2", "10", "99999", "");
  std::string error;
  const std::string file = dir.File("integers.qzd");
  EXPECT_TRUE(SaveProfileFile(file, p, &error)) << error;
  return file;
}

// The SQL layout writes GO every 5 rows, so command lines fall inside shards and must land exactly
// where the whole run puts them.
const std::vector<std::vector<std::string>> kLayouts = {
    {"--layout", "delimited", "--separator", "semicolon", "--text-delimiter", "double"},
    {"--layout", "csv", "--header"},
    {"--layout", "fixed", "--header"},
    {"--layout", "sql", "--table", "t", "--field-quote", "double", "--value-quote", "single",
     "--command", "GO", "--every", "5", "--terminator", ";"},
    {"--layout", "xml"},
    {"--layout", "jsonl"},
};

class ShardTest : public ::testing::TestWithParam<std::string> {
 protected:
  // Runs the CLI with seed 4242 into the same out file each time, overwriting it, and returns that
  // file's bytes. The slice flags are appended last.
  std::string Export(const std::string& profile, const std::vector<std::string>& layout,
                     std::int64_t rows, std::vector<std::string> slice) {
    std::vector<std::string> args = {"--seed", "4242",          "export", profile,
                                     "-o",     dir.File("out"), "--rows", std::to_string(rows),
                                     "--yes"};
    args.insert(args.end(), layout.begin(), layout.end());
    args.insert(args.end(), slice.begin(), slice.end());
    const test::Outcome o = RunCli(args, dir);
    EXPECT_EQ(o.status, 0) << o.err;
    return test::ReadFile(dir.File("out"));
  }
  std::string Profile() {
    const std::string name = GetParam();
    if (name == "integers") return IntegerProfile(dir);
    // Any other parameter is a path under the parent of QUINTARA_TEST_SOURCE_DIR.
    return (std::filesystem::path(QUINTARA_TEST_SOURCE_DIR).parent_path() / name).string();
  }
  test::TempDir dir;
};

TEST_P(ShardTest, ShardsOneAfterTheOtherAreTheWholeRun) {
  const std::string profile = Profile();
  const std::int64_t rows = 103;  // no shard count divides it
  for (const auto& layout : kLayouts) {
    const std::string whole = Export(profile, layout, rows, {});
    ASSERT_FALSE(whole.empty()) << layout[1];
    // A single shard (n = 1) must equal the whole run.
    for (int n : {1, 2, 7}) {
      std::string joined;
      for (int k = 1; k <= n; ++k)
        joined +=
            Export(profile, layout, rows, {"--shard", std::to_string(k) + "/" + std::to_string(n)});
      EXPECT_EQ(joined, whole) << layout[1] << " in " << n << " shards";
    }
  }
}

TEST_P(ShardTest, AnySliceIsTheWholeRunsRowsThere) {
  const std::string profile = Profile();
  const std::vector<std::string> jsonl = {"--layout", "jsonl"};
  const std::string whole = Export(profile, jsonl, 60, {});
  std::vector<std::string> lines;
  // Each line keeps its '\n' (e - p + 1), so joining them rebuilds the run byte for byte.
  for (std::size_t p = 0, e; (e = whole.find('\n', p)) != std::string::npos; p = e + 1)
    lines.push_back(whole.substr(p, e - p + 1));
  ASSERT_EQ(lines.size(), 60u);
  // Rows 17 to 29 of the 60-row run.
  std::string expected;
  for (int r = 17; r <= 29; ++r) expected += lines[static_cast<std::size_t>(r - 1)];
  // --first-row 17 with --rows 13 and --run-rows 60 must write exactly rows 17 to 29 of the 60-row
  // run.
  EXPECT_EQ(Export(profile, jsonl, 13, {"--first-row", "17", "--run-rows", "60"}), expected);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ShardTest,
                         ::testing::Values("integers", "tests/cli/data/complete.qzd",
                                           "tests/cli/data/names_masks.qzd",
                                           "data/samples/customers.qzd"),
                         [](const auto& info) {
                           // Names each instance by the file's stem, so
                           // "data/samples/customers.qzd" becomes customers.
                           std::string name = std::filesystem::path(info.param).stem().string();
                           return name;
                         });

TEST(ShardFlags, BadShardsAreRefusedWithAMessage) {
  test::TempDir dir;
  const std::string profile = IntegerProfile(dir);
  // Each bad set of flags must give a nonzero status and an error holding its message. First row 5
  // plus 10 rows ends at row 14, past a run of 7.
  for (const auto& [flags, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--shard", "3"}, "--shard: expected K/N"},
           {{"--shard", "0/4"}, "--shard: expected 1 <= K <= N"},
           {{"--shard", "5/4"}, "--shard: expected 1 <= K <= N"},
           {{"--shard", "1/2", "--first-row", "3"}, "--shard and --first-row"},
           {{"--first-row", "5", "--run-rows", "7"}, "--first-row: the slice ends after"},
       }) {
    std::vector<std::string> args = {"export", profile, "-o", dir.File("x"), "--rows", "10"};
    args.insert(args.end(), flags.begin(), flags.end());
    const test::Outcome o = RunCli(args, dir);
    EXPECT_NE(o.status, 0) << flags[0];
    EXPECT_NE(o.err.find(message), std::string::npos) << o.err;
  }
}

}  // namespace
}  // namespace qz
