// db fill on the real servers: the test schemas of data/samples loaded as they are, filled
// whole with no hand edits, and checked from the database (every foreign key, key and CHECK;
// the counts; sequences and AUTO_INCREMENT go on past the keys written).
#include <gtest/gtest.h>

#include "database/connection_string.h"
#include "database/schema_fill_fixture.h"
#include "integration/test_servers.h"

namespace qz {
namespace {

void DropSample(DbConnection& db, test::Dialect dialect) {
  if (dialect == test::Dialect::PostgreSQL) {
    db.Execute(
        "DROP TABLE IF EXISTS assignment, \"Product Item\", employee, \"Department\" CASCADE");
  } else {
    db.Execute("SET FOREIGN_KEY_CHECKS = 0");
    db.Execute("DROP TABLE IF EXISTS assignment, `Product Item`, employee, `Department`");
    db.Execute("SET FOREIGN_KEY_CHECKS = 1");
  }
}

class SchemaFillServers : public ::testing::TestWithParam<test::Server> {};

TEST_P(SchemaFillServers, TheTestSchemaFillsWithEveryConstraintHolding) {
  const test::Server& server = GetParam();
  DbConnection db;
  try {
    db.Open(AddPassword(server.connection(), test::Password()));
  } catch (const DbError& e) {
    GTEST_SKIP() << "test server not reachable: " << e.what();
  }
  DropSample(db, server.dialect);
  test::RunScript(
      db, test::SampleScript(server.dialect == test::Dialect::PostgreSQL ? "fill_postgresql.sql"
                                                                         : "fill_mariadb.sql"));
  test::FillAndCheck(db, 400);
  test::FillAndCheck(db, 100, 400);
  // The application's own next rows get free keys.
  db.Execute("INSERT INTO " + db.Quote("Department") + " (name) VALUES ('after the fill')");
  EXPECT_EQ(test::Count(db, "SELECT COUNT(*) FROM " + db.Quote("Department")), 501);
  DropSample(db, server.dialect);
}

INSTANTIATE_TEST_SUITE_P(Servers, SchemaFillServers, ::testing::ValuesIn(test::kServers),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qz
