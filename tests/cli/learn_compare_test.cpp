// A table of known distributions learned, pumped into an empty copy from the learned profile
// and compared with it, all through quintara-cli on SQLite.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "support/cli_runner.h"
#include "support/test_support.h"

namespace qz {
namespace {

constexpr const char* kSchema =
    "(age INTEGER NOT NULL, status VARCHAR(1) NOT NULL, score INTEGER NULL, "
    "created TIMESTAMP NOT NULL)";

// rows rows: age uniform 18..65, status A/B/C at 70/20/10 %, score 0..9 with every tenth
// NULL, created uniform over 2024 to the second.
std::string SourceRows(int rows) {
  std::uint32_t seed = 99;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed) * n) >> 32);
  };
  std::string sql = "BEGIN;\n";
  const auto first = std::chrono::sys_days{std::chrono::year{2024} / 1 / 1};
  for (int i = 0; i < rows; ++i) {
    const int age = 18 + static_cast<int>(next(48));
    const std::uint32_t s = next(100);
    const char* status = s < 70 ? "A" : (s < 90 ? "B" : "C");
    const std::string score = i % 10 == 0 ? "NULL" : std::to_string(next(10));
    const std::uint32_t second = next(366u * 86400u);
    const std::chrono::year_month_day day{first + std::chrono::days{second / 86400}};
    char created[32];
    std::snprintf(created, sizeof created, "%04d-%02u-%02u %02u:%02u:%02u",
                  static_cast<int>(day.year()), static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()), second % 86400 / 3600, second % 3600 / 60,
                  second % 60);
    sql += "INSERT INTO source VALUES (" + std::to_string(age) + ",'" + status + "'," + score +
           ",'" + created + "');\n";
  }
  return sql + "COMMIT;\n";
}

int Sqlite(const std::string& db, const std::string& script_file) {
  return std::system(("sqlite3 '" + db + "' < '" + script_file + "'").c_str());
}

TEST(LearnCompare, LearnedProfileRefillsAnEmptyCopyWithinTolerance) {
  test::TempDir dir;
  const std::string db = dir.File("learn.db");
  const std::string script = dir.File("make.sql");
  test::WriteFile(script, std::string("CREATE TABLE source ") + kSchema + ";\nCREATE TABLE copy " +
                              kSchema + ";\nCREATE TABLE skewed " + kSchema + ";\n" +
                              SourceRows(20000) +
                              "INSERT INTO skewed SELECT age, CASE WHEN status = 'C' THEN 'A' "
                              "ELSE status END, score, created FROM source;\n");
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
  EXPECT_EQ(same.status, 0) << same.out << same.err;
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
