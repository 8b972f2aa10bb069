// The database layer against the real PostgreSQL and MariaDB test servers that
// scripts/dbservers runs: the sample shop's structure, keys, the structure report, profiles
// from tables, awkward names, bound values, batched inserts and the password kept out of
// every written file. A server that is not running makes its tests skip with the reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "database/connection_history.h"
#include "database/connection_string.h"
#include "database/create_profile.h"
#include "database/dts_file.h"
#include "database/shop_schema.h"
#include "database/structure_report.h"
#include "integration/test_servers.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace qz {
namespace {

using test::kServers;
using test::Password;
using test::Server;

// Each test runs once for every entry of kServers, and SetUp opens a fresh db_ for that server
// before the body runs.
class ServerShop : public ::testing::TestWithParam<Server> {
 protected:
  void SetUp() override {
    try {
      // The password is joined to the server's connection string just before opening. A DbError
      // from Open turns the test into a skip carrying the driver's message rather than a failure.
      db_.Open(AddPassword(GetParam().connection(), Password()));
    } catch (const DbError& e) {
      // GTEST_SKIP in SetUp returns from SetUp and marks the test skipped, so the body never sees
      // an unopened db_.
      GTEST_SKIP() << GetParam().label
                   << " test server is not running (scripts/dbservers start): " << e.what();
    }
  }
  // Path of the expected structure report for this dialect under the source tree, e.g.
  // ".../integration/golden/structure_mariadb.txt" for MariaDB.
  std::string Golden() const {
    return std::string(QUINTARA_TEST_SOURCE_DIR) + "/integration/golden/structure_" +
           (GetParam().dialect == test::Dialect::PostgreSQL ? "postgresql" : "mariadb") + ".txt";
  }
  test::TempDir dir_;
  DbConnection db_;
};

// Tables the structure report covers, listed in alphabetical order.
const std::vector<std::string> kShopTables = {"categories", "customers", "order_lines", "orders",
                                              "products"};

TEST_P(ServerShop, FieldObjectsFollowTheTypeRules) {
  test::CheckShopFieldObjects(db_, GetParam().dialect);
  DataObjectTree tree = ListTables(db_, false);
  // The tree's root is the database name, read from QUINTARA_DB_NAME with "quintara_test" as the
  // fallback.
  EXPECT_EQ(tree.root, test::Env("QUINTARA_DB_NAME", "quintara_test"));
  // MariaDB quotes identifiers with a backtick, PostgreSQL with a double quote.
  EXPECT_EQ(db_.IdentifierQuote(), GetParam().dialect == test::Dialect::MariaDB ? "`" : "\"");
}

TEST_P(ServerShop, KeysAndIndexes) {
  test::CheckShopIndexes(db_);
}

TEST_P(ServerShop, StructureReportMatchesItsGoldenFile) {
  std::string report = MakeStructureReport(db_, "quintara_test", kShopTables, {});
  std::string golden = test::ReadFile(Golden());
  EXPECT_EQ(report, golden);
  // On a mismatch the actual report is written beside the temp directory as "<golden
  // name>.actual", so it can be compared with the golden file.
  if (report != golden)
    test::WriteFile(dir_.Path().parent_path().string() + "/" +
                        std::filesystem::path(Golden()).filename().string() + ".actual",
                    report);
}

TEST_P(ServerShop, CreateProfileFromOrders) {
  DataObjectTree tree = ListTables(db_, false);
  TableNode* orders = tree.FindTable("orders");
  ASSERT_TRUE(orders);
  // Fills the orders node's fields; the width check for row 9 reads field 8 back from it.
  ReadFieldObjects(db_, *orders);
  auto profile = std::make_unique<DataProfile>();
  ScriptedPrompter prompter;
  ASSERT_TRUE(CreateProfile(*profile, tree, "orders", prompter, nullptr, {}));
  // The paid column comes out as Integers on MariaDB and as Logical on PostgreSQL.
  const char* paid = GetParam().dialect == test::Dialect::MariaDB ? "Integers" : "Logical";
  const std::vector<std::pair<std::string, std::string>> want = {{"order_id", "Integers"},
                                                                 {"customer_id", "Integers"},
                                                                 {"order_date", "Dates"},
                                                                 {"delivery_time", "Times"},
                                                                 {"placed_at", "DateTimes"},
                                                                 {"status", ""},
                                                                 {"total", "Number"},
                                                                 {"paid", paid},
                                                                 {"notes", ""}};
  ASSERT_EQ(profile->RowCount(), static_cast<int>(want.size()));
  // Profile rows are numbered from 1, so row r matches want[r - 1]; status and notes get an empty
  // type.
  for (int r = 1; r <= profile->RowCount(); ++r) {
    EXPECT_EQ(profile->Text(Col::Id, r), "O");
    EXPECT_EQ(profile->Text(Col::Name, r), want[r - 1].first);
    EXPECT_EQ(profile->Text(Col::Type, r), want[r - 1].second);
  }
  // Row 6 is status, whose width is "1"; row 9 is notes, whose width is the size the server
  // reported for its field.
  EXPECT_EQ(profile->Text(Col::Width, 6), "1");
  EXPECT_EQ(profile->Text(Col::Width, 9), std::to_string(orders->fields[8].rec->Size));
}

TEST_P(ServerShop, AwkwardNamesQuotedAndValuesBound) {
  // The table name holds both quote characters, so Quote must escape whichever one the dialect
  // uses.
  const std::string table = "Order \"Notes\" `2`";
  const std::string column = "Mixed Case";
  db_.Execute("DROP TABLE IF EXISTS " + db_.Quote(table));
  db_.Execute("CREATE TABLE " + db_.Quote(table) + " (" + db_.Quote(column) +
              " VARCHAR(40), n INTEGER)");
  // Bound as a parameter, this value must be stored literally and leave orders in place, which the
  // Tables check below confirms.
  const std::string hostile = "x'); DROP TABLE orders; --";
  // Three rows are inserted, the third with a NULL that reads back as an empty optional.
  EXPECT_EQ(db_.InsertRows(table, {column, "n"},
                           {{hostile, "1"}, {std::string("O'Brien"), "2"}, {std::nullopt, "3"}}, 2),
            3);
  QueryResult r = db_.Query(
      "SELECT " + db_.Quote(column) + " FROM " + db_.Quote(table) + " WHERE n >= ? ORDER BY n",
      {std::string("1")});
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[0][0], hostile);
  EXPECT_EQ(r.rows[1][0], "O'Brien");
  EXPECT_FALSE(r.rows[2][0]);
  std::vector<std::string> tables = db_.Tables(false);
  EXPECT_NE(std::find(tables.begin(), tables.end(), table), tables.end());
  EXPECT_NE(std::find(tables.begin(), tables.end(), "orders"), tables.end());
  // Reading the fields of the new table must report the VARCHAR(40) column's size as 40.
  TableNode node{table, {}};
  ReadFieldObjects(db_, node);
  ASSERT_EQ(node.fields.size(), 2u);
  EXPECT_EQ(node.fields[0].name, column);
  EXPECT_EQ(node.fields[0].rec->Size, 40);
  db_.Execute("DROP TABLE " + db_.Quote(table));
}

TEST_P(ServerShop, PasswordNeverReachesAWrittenFileAndAMissingOneFails) {
  // The "Provider=MSDASQL.1;" prefix goes in front of the server's own tokens; the full string is
  // then used, saved to the INI file and written into the DTS file and report.
  std::string conn = "Provider=MSDASQL.1;" + AddPassword(GetParam().connection(), Password());
  DbConnection db;
  db.Open(conn);
  ConnectionHistory history;
  history.Use(conn);
  history.Save(dir_.File("Quintara.INI"));
  DataObjectTree tree = ListTables(db, false);
  for (TableNode& t : tree.tables) ReadFieldObjects(db, t);
  ASSERT_TRUE(SaveDtsFile(dir_.File("shop.dts"), conn, tree));
  test::WriteFile(dir_.File("report.txt"), MakeStructureReport(db, tree.root, kShopTables, {}));
  // Every file written into dir_ is scanned for the password text.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
    EXPECT_EQ(test::ReadFile(entry.path().string()).find(Password()), std::string::npos)
        << entry.path();
  // The password must not appear inside any token of the split connection string.
  for (const std::string& token : ConnectionTokens(conn))
    EXPECT_EQ(token.find(Password()), std::string::npos);
  // The stored string, without its password, is refused by the server.
  DbConnection again;
  // A failed Open throws and leaves the connection closed.
  EXPECT_THROW(again.Open(history.Entries().front()), DbError);
  EXPECT_FALSE(again.IsOpen());
}

// Each case is named after its server's label.
INSTANTIATE_TEST_SUITE_P(Servers, ServerShop, ::testing::ValuesIn(kServers),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qz
