// Texts on their way into the real servers: a name that is not ASCII survives the trip from
// the catalog into a derived profile and back into COPY, a NUL that PostgreSQL cannot hold is
// refused rather than cut, and values MariaDB changes in non-strict mode mark the object.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "bulkcopy/native_pump.h"
#include "bulkcopy/pg_copy.h"
#include "database/connection_string.h"
#include "database/create_profile.h"
#include "database/pump_fixture.h"
#include "database/pumping.h"
#include "integration/test_servers.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Each test calls Open itself with the server it needs, so one fixture serves both PostgreSQL and
// MariaDB; the table it works on is made and dropped by the tests under the name Open sets.
class ServerText : public ::testing::Test {
 protected:
  void Open(const std::string& connection) {
    try {
      db_.Open(AddPassword(connection, test::Password()));
    } catch (const DbError& e) {
      GTEST_SKIP() << "test server not reachable: " << e.what();
    }
    // The process id keeps two test runs on one server apart. GTEST_SKIP returns from Open before
    // this line, so a skipped test leaves table_ empty.
    table_ = "qz_text_" + std::to_string(getpid());
  }
  void TearDown() override {
    // An empty table_ means Open stopped at the skip and no table was created, so nothing is
    // dropped.
    if (db_.IsOpen() && !table_.empty()) db_.Execute("DROP TABLE IF EXISTS " + table_);
  }
  // Runs the pump on a single object aimed at table_: an empty profile file and a source file
  // written from the given column types and rows. The returned state holds that object's status
  // row and the counters the tests check.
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
    PumpEnvironment env{prompter_, progress, &log_};
    env.type = type;
    NativeLoadSetup setup;
    setup.type = type;
    setup.connection = test::PostgresConnection();
    setup.password = test::Password();
    // Only the COPY pump gets a native loader, and its login always comes from the PostgreSQL
    // connection, so COPY is only used against PostgreSQL.
    if (type == PumpType::PostgresCopy) env.native_load = NativeLoader(setup, progress);
    PumpState state;
    RunPump({o}, db_, env, state);
    return state;
  }
  test::TempDir dir_;
  DbConnection db_;
  ScriptedPrompter prompter_;
  EventLog log_;
  std::string table_;
};

TEST_F(ServerText, ANameThatIsNotAsciiRoundTripsThroughTheProfileAndCopy) {
  Open(test::PostgresConnection());
  // GTEST_SKIP inside a helper only leaves the helper, so the test body must check for the skip
  // and return on its own.
  if (IsSkipped()) return;
  // "ñame" and "größe" as the server holds them (UTF-8).
  db_.Execute("CREATE TABLE " + table_ +
              " (\"\xc3\xb1"
              "ame\" varchar(20), \"gr\xc3\xb6\xc3\x9f"
              "e\" integer)");
  DataObjectTree tree = ListTables(db_, false);
  // The table's columns have to be read from the catalog before CreateProfile can turn them into
  // profile rows.
  ReadFieldObjects(db_, *tree.FindTable(table_));
  auto profile = std::make_unique<DataProfile>();
  ScriptedPrompter prompter;
  ASSERT_TRUE(CreateProfile(*profile, tree, table_, prompter, nullptr, {}));
  // One profile row per column. Each two-byte UTF-8 letter becomes a single byte in the names
  // below.
  ASSERT_EQ(profile->RowCount(), 2);
  // The profile keeps the program's own 8-bit form.
  EXPECT_EQ(profile->Text(Col::Name, 1),
            "\xf1"
            "ame");
  EXPECT_EQ(profile->Text(Col::Name, 2),
            "gr\xf6\xdf"
            "e");

  // COPY with the profile's names, as pump --bulk copy sends them.
  PgLogin login = PgLoginFromConnectionString(test::PostgresConnection());
  login.password = test::Password();
  // The 8-bit names must go back to the server as the same UTF-8 column names, or the COPY fails
  // to find the columns. The feed appends one CSV row and reports itself complete.
  const BulkLoadResult r =
      CopyCsvToPostgres(login, table_, {profile->Text(Col::Name, 1), profile->Text(Col::Name, 2)},
                        [](ByteSink& sink) {
                          sink.Append(std::string("x,1\r\n"));
                          CopyFeed fed;
                          fed.complete = true;
                          return fed;
                        });
  EXPECT_TRUE(r.loaded) << r.error;
  // COPY with the names the catalog gives, as the Data Pump sends them.
  const PumpState state = Pump({"Mixed", "Integers"}, {{"y", "2"}}, PumpType::PostgresCopy);
  EXPECT_EQ(state.rows.at(0).status, "Pump...,OK") << prompter_.LastText();
  // Two rows in total, one from each COPY.
  EXPECT_EQ(db_.Query("SELECT count(*) FROM " + table_).rows[0][0], "2");
}

TEST_F(ServerText, PostgresRefusesATextWithANulInsteadOfCuttingIt) {
  Open(test::PostgresConnection());
  if (IsSkipped()) return;
  db_.Execute("CREATE TABLE " + table_ + " (id integer, name varchar(20))");
  // Giving the length of 5 keeps the NUL and the "cd" after it. A plain literal would end at the
  // NUL and send "ab".
  const PumpState state =
      Pump({"Integers", "Mixed"}, {{"1", "ok"}, {"2", std::string("ab\0cd", 5)}},
           PumpType::DatabaseDirect);
  EXPECT_EQ(state.rows.at(0).status, "Pump...,# 0 rows kept");
  EXPECT_EQ(state.counters.exceptions, 1);
  EXPECT_NE(prompter_.LastText().find("Row 2, field name"), std::string::npos)
      << prompter_.LastText();
  EXPECT_NE(prompter_.LastText().find("NUL"), std::string::npos);
  // The good first row is not kept either: the whole object fails, not just the bad row.
  EXPECT_EQ(db_.Query("SELECT count(*) FROM " + table_).rows[0][0], "0");
}

TEST_F(ServerText, MariaDbValuesChangedInNonStrictModeMarkTheObject) {
  Open(test::MariaDbConnection());
  if (IsSkipped()) return;
  // The server's warnings go to this log file, so the loop below can look for them in
  // log_.Lines().
  log_.SetFile(dir_.File("VKLog.log"));
  // An empty sql_mode turns strict mode off. MariaDB then cuts "abcdef" to fit varchar(3) and
  // gives a warning instead of an error. "abc" fits exactly and is not counted.
  db_.Execute("SET SESSION sql_mode = ''");
  db_.Execute("CREATE TABLE " + table_ + " (id integer, name varchar(3))");
  const PumpState state = Pump({"Integers", "Mixed"}, {{"1", "abc"}, {"2", "abcdef"}, {"3", "x"}},
                               PumpType::DatabaseDirect);
  ASSERT_EQ(state.rows.size(), 1u);
  EXPECT_EQ(state.rows[0].status, "Pump...,# 1 values changed by the server on " + table_);
  EXPECT_EQ(MarkOf(state.rows[0].status), StatusMark::Failed);
  EXPECT_EQ(state.counters.errors, 1);
  bool logged = false;
  // Looks through every logged line for the second row's truncation warning.
  for (const std::string& line : log_.Lines())
    logged = logged || line.find("Row 2: Data truncated for column 'name'") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace qz
