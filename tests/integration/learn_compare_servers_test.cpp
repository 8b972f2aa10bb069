// Learning and comparing on the PostgreSQL and MariaDB test servers: the table of known
// distributions learned (all rows, and a sample the server draws), pumped into an empty copy
// of 100,000 rows and compared with it through quintara-cli.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "integration/test_servers.h"
#include "support/cli_runner.h"
#include "support/learn_fixture.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Runs the command through popen and returns everything it wrote to stdout, read in 4096-byte
// chunks until fread gives 0. A failed popen returns an empty string. Stderr is not captured, so
// an empty result only means nothing came out on stdout.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  pclose(p);
  return out;
}

// Every column of the copy within 0.05 of the source's distribution and null share.
void ExpectCloseCopy(const test::Outcome& compare) {
  // CompareRows gives one entry per compared column, keyed by name, holding the distance and the
  // status text. The learn table is expected to give exactly four of them.
  const auto rows = test::CompareRows(compare.out);
  ASSERT_EQ(rows.size(), 4u) << compare.out << compare.err;
  for (const auto& [name, result] : rows) {
    // The 0.05 bound applies to each column on its own, not to an average over the columns.
    EXPECT_LE(result.first, 0.05) << name << "\n" << compare.out;
    EXPECT_EQ(result.second, "ok") << name << "\n" << compare.out;
  }
  EXPECT_EQ(compare.status, 0);
}

class ServerLearn : public ::testing::TestWithParam<test::Server> {};

TEST_P(ServerLearn, LearnedProfileRefillsAnEmptyCopyWithinTolerance) {
  const test::Server& server = GetParam();
  // The two servers name the date-and-time column type differently, so the shared table SQL takes
  // the type as text.
  const bool pg = server.dialect == test::Dialect::PostgreSQL;
  const std::string stamp = pg ? "TIMESTAMP" : "DATETIME";
  test::TempDir dir;
  const std::string script = dir.File("make.sql");
  // Both tables are dropped first so a rerun starts clean. Only the source gets its 20,000 rows;
  // the copy stays empty until the pump fills it.
  test::WriteFile(script, "DROP TABLE IF EXISTS learn_source;\nDROP TABLE IF EXISTS learn_copy;\n" +
                              test::LearnTableSql("learn_source", stamp) +
                              test::LearnTableSql("learn_copy", stamp) +
                              test::LearnRowsSql("learn_source", 20000));
  // The client must print nothing on stdout. Any output, such as a query result or a message,
  // fails the setup before the CLI runs.
  ASSERT_EQ(Shell(test::ClientCommand(server.dialect, script)), "");
  // The value is overwritten (third argument 1), and every quintara-cli child process started
  // below reads the password from this variable.
  setenv("QUINTARA_DB_PASSWORD", test::Password().c_str(), 1);
  const std::string conn = server.connection();

  const std::string profile = dir.File("learn_source.qzo");
  test::Outcome sample = test::RunCli({"db", "profile", conn, "learn_source", "--learn",
                                       "--keep-values", "--sample", "5000", "-o", profile},
                                      dir);
  ASSERT_EQ(sample.status, 0) << sample.err;
  EXPECT_NE(test::ReadFile(profile + ".txt").find("5000 rows"), std::string::npos);

  test::Outcome learn = test::RunCli(
      {"db", "profile", conn, "learn_source", "--learn", "--keep-values", "-o", profile}, dir);
  ASSERT_EQ(learn.status, 0) << learn.err;
  test::Outcome pump =
      test::RunCli({"--seed", "5", "db", "pump", conn, "--table", "learn_copy", "--profile",
                    profile, "--rows", "100000", "--folder", dir.Path().string()},
                   dir);
  ASSERT_EQ(pump.status, 0) << pump.out << pump.err;
  test::Outcome compare = test::RunCli({"db", "compare", conn, "learn_source", "learn_copy"}, dir);
  ExpectCloseCopy(compare);
  EXPECT_NE(compare.out.find("learn_copy: 100000 rows"), std::string::npos) << compare.out;
}

// Each instance is named after the server's label, so a failure shows which server it came from.
INSTANTIATE_TEST_SUITE_P(Servers, ServerLearn, ::testing::ValuesIn(test::kServers),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qz
