// A table of known distributions learned, pumped into an empty copy from the learned profile
// and compared with it, all through quintara-cli on SQLite.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/cli_runner.h"
#include "support/learn_fixture.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Every column of the copy within 0.05 of the source's distribution and null share.
void ExpectCloseCopy(const test::Outcome& compare) {
  const auto rows = test::CompareRows(compare.out);
  ASSERT_EQ(rows.size(), 4u) << compare.out << compare.err;
  for (const auto& [name, result] : rows) {
    EXPECT_LE(result.first, 0.05) << name << "\n" << compare.out;
    EXPECT_EQ(result.second, "ok") << name << "\n" << compare.out;
  }
  EXPECT_EQ(compare.status, 0);
}

int Sqlite(const std::string& db, const std::string& script_file) {
  return std::system(("sqlite3 '" + db + "' < '" + script_file + "'").c_str());
}

TEST(LearnCompare, LearnedProfileRefillsAnEmptyCopyWithinTolerance) {
  test::TempDir dir;
  const std::string db = dir.File("learn.db");
  const std::string script = dir.File("make.sql");
  test::WriteFile(script, test::LearnTableSql("source", "TIMESTAMP") +
                              test::LearnTableSql("copy", "TIMESTAMP") +
                              test::LearnTableSql("skewed", "TIMESTAMP") +
                              test::LearnRowsSql("source", 20000) +
                              test::LearnSkewedSql("skewed", "source"));
  ASSERT_EQ(Sqlite(db, script), 0);

  const std::string profile = dir.File("source.qzo");
  test::Outcome learn =
      test::RunCli({"db", "profile", db, "source", "--learn", "--keep-values", "-o", profile}, dir);
  ASSERT_EQ(learn.status, 0) << learn.err;
  const std::string report = test::ReadFile(profile + ".txt");
  EXPECT_NE(report.find("Weighted list of 3 values"), std::string::npos) << report;
  EXPECT_NE(report.find("Null %:   10"), std::string::npos) << report;

  test::Outcome pump =
      test::RunCli({"--seed", "5", "db", "pump", db, "--table", "copy", "--profile", profile,
                    "--rows", "100000", "--folder", dir.Path().string()},
                   dir);
  ASSERT_EQ(pump.status, 0) << pump.out << pump.err;

  test::Outcome same = test::RunCli({"db", "compare", db, "source", "copy"}, dir);
  ExpectCloseCopy(same);
  EXPECT_NE(same.out.find("copy: 100000 rows"), std::string::npos) << same.out;

  // A tenth of the rows moved from C to A is a distance of 0.1 in status alone.
  test::Outcome skewed = test::RunCli({"db", "compare", db, "source", "skewed"}, dir);
  EXPECT_EQ(skewed.status, 1) << skewed.out;
  EXPECT_NE(skewed.out.find("status"), std::string::npos);
}

// Without --keep-values no text of the table reaches the profile or the report.
TEST(LearnCompare, TextsStayOutUnlessKept) {
  test::TempDir dir;
  const std::string db = dir.File("texts.db");
  const std::string script = dir.File("make.sql");
  test::WriteFile(script,
                  "CREATE TABLE people (name VARCHAR(20));\n"
                  "INSERT INTO people VALUES ('Zebulon'),('Zebulon'),('Quirinus'),('Zebulon');\n");
  ASSERT_EQ(Sqlite(db, script), 0);
  const std::string profile = dir.File("people.qzo");
  test::Outcome learn =
      test::RunCli({"db", "profile", db, "people", "--learn", "-o", profile}, dir);
  ASSERT_EQ(learn.status, 0) << learn.err;
  const std::string saved = test::ReadFile(profile) + test::ReadFile(profile + ".txt");
  EXPECT_EQ(saved.find("Zebulon"), std::string::npos);
  EXPECT_EQ(saved.find("Quirinus"), std::string::npos);
  test::Outcome kept =
      test::RunCli({"db", "profile", db, "people", "--learn", "--keep-values", "-o", profile}, dir);
  ASSERT_EQ(kept.status, 0) << kept.err;
  EXPECT_NE(test::ReadFile(profile).find("Zebulon,Quirinus"), std::string::npos);
  EXPECT_NE(test::ReadFile(profile + ".txt").find("Zebulon  75.00%"), std::string::npos);
}

}  // namespace
}  // namespace qz
