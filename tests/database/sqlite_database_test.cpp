// The database layer against real SQLite files through the SQLite ODBC driver: the sample
// shop's structure, keys, the structure report, profiles from tables, awkward names,
// bound values, batched inserts and passwords kept out of every written file.
#include <gtest/gtest.h>

#include <filesystem>

#include "database/connection_history.h"
#include "database/connection_string.h"
#include "database/create_profile.h"
#include "database/dts_file.h"
#include "database/shop_schema.h"
#include "database/structure_report.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace qz {
namespace {

class SqliteShop : public ::testing::Test {
 protected:
  // Each test gets its own shop.db, built one statement at a time from the sample script.
  void SetUp() override {
    path_ = dir_.File("shop.db");
    db_.Open(test::SqliteDatabaseAt(path_));
    for (const std::string& sql : test::ScriptStatements(test::SamplesDir() + "/shop_sqlite.sql"))
      db_.Execute(sql);
  }
  test::TempDir dir_;
  std::string path_;
  DbConnection db_;
};

TEST_F(SqliteShop, TablesInCreationOrderAndFieldObjectsByTheRules) {
  // Tables come back in the order the script creates them.
  EXPECT_EQ(db_.Tables(false), (std::vector<std::string>{"categories", "products", "customers",
                                                         "orders", "order_lines"}));
  test::CheckShopFieldObjects(db_, test::Dialect::SQLite);
  DataObjectTree tree = ListTables(db_, false);
  // For SQLite the tree's root is the database file's path.
  EXPECT_EQ(tree.root, path_);  // the database is the data source
  EXPECT_EQ(db_.IdentifierQuote(), "\"");
}

TEST_F(SqliteShop, KeysAndIndexes) {
  test::CheckShopIndexes(db_);
}

TEST_F(SqliteShop, MissingTableCannotBeOpened) {
  TableNode none{"no_such_table", {}};
  EXPECT_THROW(ReadFieldObjects(db_, none), DbError);
  // If OpenTableFields throws, its message must name the missing table.
  try {
    db_.OpenTableFields("no_such_table");
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find("no_such_table"), std::string::npos) << e.what();
  }
}

TEST_F(SqliteShop, StructureReportMatchesItsGoldenFile) {
  std::vector<std::string> failed;
  std::vector<std::string> tables = db_.Tables(false);
  tables.push_back("no_such_table");
  // The missing table goes to the callback instead of the report, and the report must then match
  // the golden file exactly.
  std::string report =
      MakeStructureReport(db_, "shop", tables, [&](const std::string& t) { failed.push_back(t); });
  EXPECT_EQ(failed, std::vector<std::string>{"no_such_table"});
  std::string golden = test::ReadFile(std::string(QUINTARA_TEST_SOURCE_DIR) +
                                      "/database/golden/structure_sqlite.txt");
  EXPECT_EQ(report, golden);
  // On a mismatch the actual report is written beside the temporary directory, to compare with the
  // golden file.
  if (report != golden)
    test::WriteFile(dir_.Path().parent_path().string() + "/structure_sqlite.actual", report);
}

TEST_F(SqliteShop, CreateProfileOnEachTable) {
  struct Row {
    const char* name;
    const char* type;
    const char* width;
  };
  // Expected rows for each table: a type name, or an empty type with a width for text columns,
  // where * means a long-text width above 255. BIGINT gives LongInteger, and both DOUBLE and
  // DECIMAL give Number.
  const std::pair<const char*, std::vector<Row>> tables[] = {
      {"orders",
       {{"order_id", "Integers", ""},
        {"customer_id", "Integers", ""},
        {"order_date", "Dates", ""},
        {"delivery_time", "Times", ""},
        {"placed_at", "DateTimes", ""},
        {"status", "", "1"},
        {"total", "Number", ""},
        {"paid", "Logical", ""},
        {"notes", "", "*"}}},
      {"products",  // the picture (binary) makes no row
       {{"product_id", "Integers", ""},
        {"category_id", "Integers", ""},
        {"sku", "", "12"},
        {"name", "", "60"},
        {"unit_price", "Number", ""},
        {"weight_kg", "Number", ""},
        {"stock", "LongInteger", ""},
        {"discontinued", "Logical", ""}}},
      {"customers",
       {{"customer_id", "Integers", ""},
        {"first_name", "", "30"},
        {"last_name", "", "30"},
        {"email", "", "80"},
        {"birth_date", "Dates", ""},
        {"credit_limit", "Number", ""},
        {"created_at", "DateTimes", ""}}},
      {"order_lines",
       {{"order_id", "Integers", ""},
        {"line_no", "Integers", ""},
        {"product_id", "Integers", ""},
        {"quantity", "Integers", ""},
        {"unit_price", "Number", ""}}}};
  DataObjectTree tree = ListTables(db_, false);
  for (TableNode& t : tree.tables) ReadFieldObjects(db_, t);
  for (const auto& [table, rows] : tables) {
    SCOPED_TRACE(table);
    auto profile = std::make_unique<DataProfile>();
    ScriptedPrompter prompter;
    EventLog log;
    log.SetFile(dir_.File("VKLog.log"));
    ASSERT_TRUE(CreateProfile(*profile, tree, table, prompter, &log, {}));
    ASSERT_EQ(profile->RowCount(), static_cast<int>(rows.size()));
    for (int r = 1; r <= profile->RowCount(); ++r) {
      const Row& want = rows[r - 1];
      EXPECT_EQ(profile->Text(Col::Id, r), "O");
      EXPECT_EQ(profile->Text(Col::Name, r), want.name);
      EXPECT_EQ(profile->Text(Col::Type, r), want.type);
      if (std::string(want.width) == "*")
        EXPECT_GT(std::stoi(profile->Text(Col::Width, r)), 255);
      else
        EXPECT_EQ(profile->Text(Col::Width, r), want.width);
    }
    ASSERT_EQ(log.Lines().size(), 2u);
    // substr(20) skips the first 20 characters of each log line and compares the text after them.
    EXPECT_EQ(log.Lines()[0].substr(20), "CreateProfile");
    EXPECT_EQ(log.Lines()[1].substr(20), "CreateProfile OK");
  }
}

TEST_F(SqliteShop, CreateProfileHonoursDateRolesReadOnlyFieldsAndAFullProfile) {
  DataObjectTree tree = ListTables(db_, false);
  TableNode* orders = tree.FindTable("orders");
  ReadFieldObjects(db_, *orders);
  // Marking order_id read-only drops it from the profile, leaving 8 rows with customer_id first.
  // placed_at moves up to row 4, and the date role turns it into a Dates row.
  orders->fields[4].rec->DateKind = kRoleDates;  // placed_at
  orders->fields[0].rec->CanModify = false;      // order_id
  auto profile = std::make_unique<DataProfile>();
  ScriptedPrompter prompter;
  ASSERT_TRUE(CreateProfile(*profile, tree, "orders", prompter, nullptr, {}));
  EXPECT_EQ(profile->RowCount(), 8);
  EXPECT_EQ(profile->Text(Col::Name, 1), "customer_id");
  EXPECT_EQ(profile->Text(Col::Type, 4), "Dates");

  // A profile with rows is handed to the new-layout command first; rows left mean failure.
  int layouts = 0;
  // The profile still holds its 8 rows. The first callback runs once and leaves them, so the call
  // fails; the second callback clears the profile, so that call succeeds.
  EXPECT_FALSE(CreateProfile(*profile, tree, "orders", prompter, nullptr, [&] { ++layouts; }));
  EXPECT_EQ(layouts, 1);
  EXPECT_TRUE(
      CreateProfile(*profile, tree, "orders", prompter, nullptr, [&] { profile->Clear(); }));

  // More usable fields than the profile holds: the add-row refusal after row 250.
  TableNode wide{"wide", {}};
  // 260 usable integer fields against 250 profile rows: filling stops at row 250, and the prompter
  // shows the refusal.
  for (int i = 0; i < 260; ++i) {
    TMyRec r;
    r.AdoType = ado::kInteger;
    r.CanModify = true;
    wide.fields.push_back({"c" + std::to_string(i), r});
  }
  tree.tables.push_back(wide);
  profile->Clear();
  EXPECT_FALSE(CreateProfile(*profile, tree, "wide", prompter, nullptr, {}));
  EXPECT_EQ(profile->RowCount(), 250);
  EXPECT_EQ(prompter.LastText(), "Maximum rows allocated already");
}

TEST_F(SqliteShop, AwkwardTableNamesAreQuotedAndValuesBound) {
  // A name with spaces and double quotes must go through Quote wherever it appears in SQL.
  const std::string table = "Order \"Notes\" 2";
  db_.Execute("CREATE TABLE " + db_.Quote(table) + " (" + db_.Quote("Mixed Case") +
              " VARCHAR(40), " + db_.Quote("n") + " INTEGER)");
  const std::string hostile = "x'); DROP TABLE orders; --";
  // The hostile text and the apostrophe are bound, not spliced into SQL, so both are stored as
  // written; InsertRows reports all 3 rows.
  EXPECT_EQ(db_.InsertRows(table, {"Mixed Case", "n"},
                           {{hostile, "1"}, {std::string("O'Brien"), "2"}, {std::nullopt, "3"}}, 2),
            3);
  QueryResult r = db_.Query("SELECT " + db_.Quote("Mixed Case") + " FROM " + db_.Quote(table) +
                                " WHERE n >= ? ORDER BY n",
                            {std::string("1")});
  ASSERT_EQ(r.rows.size(), 3u);
  EXPECT_EQ(r.rows[0][0], hostile);
  EXPECT_EQ(r.rows[1][0], "O'Brien");
  // std::nullopt is stored as NULL and read back as an empty value.
  EXPECT_FALSE(r.rows[2][0]);
  std::vector<std::string> tables = db_.Tables(false);
  // orders still exists, so the hostile text never ran as a statement.
  EXPECT_NE(std::find(tables.begin(), tables.end(), "orders"), tables.end());
  EXPECT_NE(std::find(tables.begin(), tables.end(), table), tables.end());
  TableNode node{table, {}};
  ReadFieldObjects(db_, node);
  ASSERT_EQ(node.fields.size(), 2u);
  EXPECT_EQ(node.fields[0].name, "Mixed Case");
  EXPECT_EQ(node.fields[0].rec->Size, 40);
  // A pattern character in a name matches only itself.
  db_.Execute("CREATE TABLE \"a_b\" (x INTEGER)");
  db_.Execute("CREATE TABLE \"aXb\" (y INTEGER, z INTEGER)");
  EXPECT_EQ(db_.Columns("a_b").size(), 1u);
}

TEST_F(SqliteShop, PasswordNeverReachesAWrittenFile) {
  const std::string secret = "pa55-Wrd-never-stored";
  // The string carries a password. The history, the .dts file and the log are all written, then
  // every file except the database is searched for it.
  std::string conn =
      "Provider=MSDASQL.1;" + SqliteConnectionString(path_) + ";UID=ann;PWD=" + secret;
  DbConnection db;
  db.Open(conn);  // the provider token and the login are no trouble to the driver
  ConnectionHistory history;
  history.Use(conn);
  history.Save(dir_.File("Quintara.INI"));
  DataObjectTree tree = ListTables(db, false);
  ASSERT_TRUE(SaveDtsFile(dir_.File("shop.dts"), conn, tree));
  EventLog log;
  log.SetFile(dir_.File("VKLog.log"));
  log.Add("Connecting");
  ScriptedPrompter prompter;
  log.Write(prompter);
  for (const std::string& line : ConnectionTokens(conn))
    EXPECT_EQ(line.find(secret), std::string::npos);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    if (entry.path().filename() == "shop.db") continue;
    ++files;
    EXPECT_EQ(test::ReadFile(entry.path().string()).find(secret), std::string::npos)
        << entry.path();
  }
  // Exactly three files are written besides the database: the INI, the .dts and the log.
  EXPECT_EQ(files, 3);
  // The .dts keeps the connection string with PWD dropped and UID kept.
  EXPECT_EQ(LoadDtsFile(dir_.File("shop.dts"))->connection_string,
            "Provider=MSDASQL.1;" + SqliteConnectionString(path_) + ";UID=ann");
}

TEST(SqliteDatabase, ShippedSampleHasTheShop) {
  DbConnection db;
  db.Open(SqliteConnectionString(test::SamplesDir() + "/shop.db"));
  test::CheckShopFieldObjects(db, test::Dialect::SQLite);
  QueryResult r = db.Query("SELECT COUNT(*) FROM order_lines");
  // The shipped sample holds three order lines.
  EXPECT_EQ(r.rows.at(0).at(0), "3");
}

TEST(SqliteDatabase, OpeningAMissingDriverGivesTheProviderMessage) {
  DbConnection db;
  try {
    db.Open("Driver={No Such Driver};Database=x");
    FAIL();
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find("No Such Driver"), std::string::npos) << e.what();
  }
  // A failed Open leaves the connection closed.
  EXPECT_FALSE(db.IsOpen());
}

// A mistyped path must not become a new, empty database that the user then browses or pumps
// into; a string that asks for creation with its own NoCreat item keeps its choice.
TEST(SqliteDatabase, AMissingFileIsReportedAndNotCreated) {
  test::TempDir dir;
  const std::string missing = dir.File("no such.db");
  DbConnection db;
  try {
    db.Open(SqliteConnectionString(missing));
    FAIL();
  } catch (const DbError& e) {
    EXPECT_EQ(std::string(e.what()), "The database file " + missing + " does not exist");
  }
  EXPECT_FALSE(db.IsOpen());
  EXPECT_FALSE(std::filesystem::exists(missing));

  // With NoCreat=0 added, the same path opens and the file now exists.
  db.Open(SqliteConnectionString(missing) + ";NoCreat=0");
  EXPECT_TRUE(db.IsOpen());
  EXPECT_TRUE(std::filesystem::exists(missing));

  DbConnection memory;
  // An in-memory database has no file to miss, so it opens.
  memory.Open("Driver={SQLite3};Database=:memory:");
  EXPECT_TRUE(memory.IsOpen());
}

}  // namespace
}  // namespace qz
