// The stored procedure browser's facts on the PostgreSQL and MariaDB test servers, from a
// procedure the test creates and drops: its name in the list, its parameter rows and its
// source text.
#include <gtest/gtest.h>

#include <algorithm>

#include "database/connection_string.h"
#include "database/stored_procedures.h"
#include "integration/test_servers.h"

namespace qz {
namespace {

// SetUp drops qz_sp_browse and creates it again in the server's own syntax, so each test sees a
// procedure in a known state. TearDown drops it.
class ServerProcedures : public ::testing::TestWithParam<test::Server> {
 protected:
  void SetUp() override {
    try {
      db_.Open(AddPassword(GetParam().connection(), test::Password()));
    } catch (const DbError& e) {
      // When SetUp skips, TearDown still runs, which is why TearDown checks IsOpen first.
      GTEST_SKIP() << GetParam().label
                   << " test server is not running (scripts/dbservers start): " << e.what();
    }
    pg_ = GetParam().dialect == test::Dialect::PostgreSQL;
    // A procedure left behind by an earlier run would make the CREATE below fail.
    db_.Execute("DROP PROCEDURE IF EXISTS qz_sp_browse");
    // PostgreSQL gets INOUT and MariaDB gets OUT, so the expected direction of label differs.
    if (pg_) {
      db_.Execute(
          "CREATE PROCEDURE qz_sp_browse(IN amount integer, INOUT label varchar) LANGUAGE plpgsql "
          "AS $$\nBEGIN\n\n  label := amount::text;\nEND\n$$");
    } else {
      db_.Execute(
          "CREATE PROCEDURE qz_sp_browse(IN amount INT, OUT label VARCHAR(20))\nBEGIN\n\n  SET "
          "label = amount;\nEND");
    }
  }
  void TearDown() override {
    if (db_.IsOpen()) db_.Execute("DROP PROCEDURE IF EXISTS qz_sp_browse");
  }
  bool pg_ = false;
  DbConnection db_;
};

TEST_P(ServerProcedures, ListedWithParametersAndSource) {
  std::vector<std::string> names = StoredProcedureNames(db_);
  ASSERT_NE(std::find(names.begin(), names.end(), "qz_sp_browse"), names.end());
  std::vector<ProcedureParameterRow> params = StoredProcedureParameters(db_, "qz_sp_browse");
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(params[0].name, "amount");
  EXPECT_EQ(params[0].direction, "Input");
  EXPECT_EQ(params[0].datatype, "adInteger");
  EXPECT_EQ(params[1].name, "label");
  EXPECT_EQ(params[1].direction, pg_ ? "Input Output" : "Output");
  EXPECT_EQ(params[1].datatype, "adChar");  // the String class stands for adVarChar
  EXPECT_EQ(params[1].value, "0");
  std::vector<std::string> source = StoredProcedureSource(db_, "qz_sp_browse");
  ASSERT_FALSE(source.empty());
  EXPECT_NE(source.front().find("qz_sp_browse"), std::string::npos) << source.front();
  // Both bodies have a blank line after BEGIN, so this shows that the source list leaves out empty
  // lines.
  for (const std::string& line : source) EXPECT_FALSE(line.empty());
  bool has_body = std::any_of(source.begin(), source.end(), [](const std::string& l) {
    return l.find("label") != std::string::npos;
  });
  EXPECT_TRUE(has_body);
}

// One instance per entry of test::kServers, named after its label.
INSTANTIATE_TEST_SUITE_P(Servers, ServerProcedures, ::testing::ValuesIn(test::kServers),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qz
