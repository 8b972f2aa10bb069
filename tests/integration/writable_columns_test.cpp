// Tables whose servers number or compute some columns themselves, on the real servers:
// booleans seen as booleans without any option in the string, generated and always-identity
// columns left out of derived profiles and of every insert, and the application's next plain
// INSERT succeeding after a pump that wrote key values of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "bulkcopy/native_pump.h"
#include "database/connection_string.h"
#include "database/create_profile.h"
#include "database/pump_fixture.h"
#include "database/pumping.h"
#include "database/streaming_connection.h"
#include "integration/test_servers.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace qz {
namespace {

// The test server's string as a user would write it: nothing about booleans in it.
std::string PlainPostgres() {
  // Removing the option depends on test::PostgresConnection always putting ";BoolsAsChar=0" in its
  // string; the password is added only after removal, so the search cannot land inside it.
  std::string text = test::PostgresConnection();
  const std::string option = ";BoolsAsChar=0";
  text.erase(text.find(option), option.size());
  return AddPassword(text, test::Password());
}

// Each test calls Open with its server's string before anything else. The table is named after the
// process id, so runs in separate processes against the same server use different tables.
class WritableColumns : public ::testing::Test {
 protected:
  void Open(const std::string& connection) {
    try {
      db_.Open(connection);
    } catch (const DbError& e) {
      // GTEST_SKIP here only leaves Open, so every test checks IsSkipped() straight after calling
      // it.
      GTEST_SKIP() << "test server not reachable: " << e.what();
    }
    // The name is set only once the connection opened, so after a skip table_ stays empty and
    // TearDown drops nothing.
    table_ = "qz_writable_" + std::to_string(getpid());
  }
  void TearDown() override {
    if (db_.IsOpen() && !table_.empty()) db_.Execute("DROP TABLE IF EXISTS " + table_);
  }
  // The table's field objects are read into its tree node before the profile is derived. Profile
  // rows count from 1, and one type is collected per name when a vector is given.
  std::vector<std::string> ProfileNames(DataObjectTree& tree, std::vector<std::string>* types) {
    TableNode* node = tree.FindTable(table_);
    EXPECT_NE(node, nullptr);
    if (!node) return {};
    ReadFieldObjects(db_, *node);
    auto profile = std::make_unique<DataProfile>();
    ScriptedPrompter prompter;
    EXPECT_TRUE(CreateProfile(*profile, tree, table_, prompter, nullptr, {}));
    std::vector<std::string> names;
    for (int r = 1; r <= profile->RowCount(); ++r) {
      names.push_back(profile->Text(Col::Name, r));
      if (types) types->push_back(profile->Text(Col::Type, r));
    }
    return names;
  }
  // Writes an empty profile file and a source file of the given column types and rows, then pumps
  // that one object into table_. The native loader is set up only for PostgresCopy, so the
  // Postgres string in the setup goes unused in the MariaDB test.
  PumpState Pump(const std::vector<std::string>& types,
                 const std::vector<std::vector<std::string>>& rows, PumpType type) {
    AutoObject o;
    o.object = table_;
    o.profile = dir_.File("t.qzo");
    test::WriteFile(o.profile, "");
    o.source = dir_.File("t.qzs");
    o.id = kIdReady;
    test::WriteSource(o.source, types, rows);
    test::StopAtPump progress(1000000);
    PumpEnvironment env{prompter_, progress};
    env.type = type;
    NativeLoadSetup setup;
    setup.type = type;
    setup.connection = PlainPostgres();
    setup.password = test::Password();
    if (type == PumpType::PostgresCopy) env.native_load = NativeLoader(setup, progress);
    PumpState state;
    RunPump({o}, db_, env, state);
    return state;
  }
  test::TempDir dir_;
  DbConnection db_;
  ScriptedPrompter prompter_;
  std::string table_;
};

TEST_F(WritableColumns, PostgresBooleansAreBooleansOnEveryConnection) {
  Open(PlainPostgres());
  if (IsSkipped()) return;
  db_.Execute("CREATE TABLE " + table_ + " (flag boolean, name varchar(20), note text)");
  const std::vector<RecordsetField> fields = db_.OpenTableFields(table_);
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0].sql_type, SQL_BIT);
  EXPECT_EQ(fields[1].sql_type, SQL_VARCHAR);
  EXPECT_EQ(fields[2].sql_type, SQL_LONGVARCHAR);
  // The second connection that streams a table export's rows sees the same types.
  RowConnection rows(db_, true);
  DbConnection& twin = rows.Get();
  // RowConnection must hand out a second connection of its own, not db_, for the check below to
  // mean anything.
  ASSERT_NE(&twin, &db_);
  EXPECT_EQ(twin.OpenTableFields(table_)[0].sql_type, SQL_BIT);
  // The user's own choice stands.
  DbConnection chars;
  // Opened without Open's skip handling, since the server already answered above; the explicit
  // option must still turn booleans away from SQL_BIT.
  chars.Open(PlainPostgres() + ";BoolsAsChar=1");
  EXPECT_NE(chars.OpenTableFields(table_)[0].sql_type, SQL_BIT);
}

TEST_F(WritableColumns, PostgresTableWithIdentityGeneratedAndSerialColumnsIsPumped) {
  Open(PlainPostgres());
  if (IsSkipped()) return;
  db_.Execute("CREATE TABLE " + table_ +
              " (id serial PRIMARY KEY, code integer GENERATED ALWAYS AS IDENTITY, flag boolean, "
              "twice integer GENERATED ALWAYS AS (id * 2) STORED, name varchar(20))");
  DataObjectTree tree = ListTables(db_, false);
  std::vector<std::string> types;
  // The serial id is writable and stays, while the always-identity code and the generated twice
  // are dropped; the varchar column gets no type.
  EXPECT_EQ(ProfileNames(tree, &types), (std::vector<std::string>{"id", "flag", "name"}));
  EXPECT_EQ(types, (std::vector<std::string>{"Integers", "Logical", ""}));

  const PumpState state =
      Pump({"Integers", "Logical", "Mixed"}, {{"1", "yes", "a"}, {"2", "0", "b"}, {"7", "1", "c"}},
           PumpType::DatabaseDirect);
  ASSERT_EQ(state.rows.size(), 1u);
  EXPECT_EQ(state.rows[0].status, "Pump...,OK");
  // The three pumped rows draw code values 1, 2 and 3 from the identity, so the row with id 7 has
  // code 3 and twice 7 * 2 = 14.
  EXPECT_EQ(db_.Query("SELECT id, code, flag, twice FROM " + table_ + " WHERE id = 7").rows,
            (std::vector<DbRow>{{"7", "3", "1", "14"}}));
  // The application's own insert gets a key past the ones pumped.
  db_.Execute("INSERT INTO " + table_ + " (flag, name) VALUES (true, 'app')");
  // Unless the pump moved the serial's sequence past the pumped key 7, this insert would draw 1;
  // it must draw 8.
  EXPECT_EQ(db_.Query("SELECT max(id) FROM " + table_).rows[0][0], "8");
}

TEST_F(WritableColumns, PostgresCopyLoadMovesTheIdentityPastItsKeys) {
  Open(PlainPostgres());
  if (IsSkipped()) return;
  db_.Execute("CREATE TABLE " + table_ +
              " (id integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, flag boolean, "
              "label text GENERATED ALWAYS AS ('n' || id) STORED)");
  const PumpState state =
      Pump({"Integers", "Logical"}, {{"3", "1"}, {"4", "0"}}, PumpType::PostgresCopy);
  ASSERT_EQ(state.rows.size(), 1u);
  EXPECT_EQ(state.rows[0].status, "Pump...,OK");
  db_.Execute("INSERT INTO " + table_ + " (flag) VALUES (false)");
  // Keys 3 and 4 come through COPY, so the by-default identity must hand 5 to the next insert. NOT
  // flag picks the pumped row 4 and the new row, each with its computed label.
  EXPECT_EQ(db_.Query("SELECT id, label FROM " + table_ + " WHERE NOT flag ORDER BY id").rows,
            (std::vector<DbRow>{{"4", "n4"}, {"5", "n5"}}));
}

TEST_F(WritableColumns, MariaDbGeneratedColumnsAreLeftOutAndAutoIncrementFollows) {
  Open(AddPassword(test::MariaDbConnection(), test::Password()));
  if (IsSkipped()) return;
  db_.Execute("CREATE TABLE " + table_ +
              " (id integer AUTO_INCREMENT PRIMARY KEY, n integer, "
              "twice integer AS (n * 2) VIRTUAL, next integer AS (n + 1) PERSISTENT)");
  DataObjectTree tree = ListTables(db_, false);
  EXPECT_EQ(ProfileNames(tree, nullptr), (std::vector<std::string>{"id", "n"}));
  const PumpState state =
      Pump({"Integers", "Integers"}, {{"5", "10"}, {"9", "20"}}, PumpType::DatabaseDirect);
  ASSERT_EQ(state.rows.size(), 1u);
  EXPECT_EQ(state.rows[0].status, "Pump...,OK");
  db_.Execute("INSERT INTO " + table_ + " (n) VALUES (1)");
  // Keys 5 and 9 are pumped, and auto-increment continues at 10. The virtual twice gives 20, 40
  // and 2; the persistent next gives 11, 21 and 2.
  EXPECT_EQ(db_.Query("SELECT id, twice, next FROM " + table_ + " ORDER BY id").rows,
            (std::vector<DbRow>{{"5", "20", "11"}, {"9", "40", "21"}, {"10", "2", "2"}}));
}

}  // namespace
}  // namespace qz
