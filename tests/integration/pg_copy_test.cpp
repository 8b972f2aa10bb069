// PostgreSQL COPY load against the test server: rows streamed from the generators read back
// and compared; a failing row (server side or generator side) leaves the table empty.
#include "bulkcopy/pg_copy.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>

#include "database/connection_string.h"
#include "export/export_test_support.h"

namespace qz {
namespace {

// Returns the fallback when the variable is unset or set to an empty string.
std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

// Builds the login from a connection string whose Pwd the parser drops, as the PgLogin test
// checks, so the password comes from the environment or the default instead.
PgLogin TestLogin() {
  auto login = PgLoginFromConnectionString(
      "Driver={PostgreSQL ANSI};Server=127.0.0.1;Port=" + Env("QUINTARA_PG_PORT", "55432") +
      ";Database=" + Env("QUINTARA_DB_NAME", "quintara_test") +
      ";Uid=" + Env("QUINTARA_DB_USER", "quintara") + ";Pwd=not-taken;");
  login.password = Env("QUINTARA_DB_PASSWORD", "quintara-test-login");
  return login;
}

// A connection for the test's own statements; skips the test when the server is not there.
class PgCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    login_ = TestLogin();
    // Builds libpq's keyword=value form from the parsed login, for the test's own connection.
    const std::string info = "host=" + login_.host + " port=" + login_.port +
                             " dbname=" + login_.database + " user=" + login_.user +
                             " password=" + login_.password;
    conn_ = PQconnectdb(info.c_str());
    // Skipping here leaves table_ empty, so TearDown drops nothing and only calls PQfinish.
    if (PQstatus(conn_) != CONNECTION_OK) GTEST_SKIP() << "PostgreSQL test server not reachable";
    table_ = "qz_copy_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // PostgreSQL folds unquoted identifiers to lower case. Lowercasing the name, which contains
    // the mixed-case test name, keeps it the same whether or not a statement quotes it.
    for (auto& c : table_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Sql("CREATE TABLE " + table_ + " (id integer NOT NULL, name varchar(40), price numeric(8,2))");
  }
  void TearDown() override {
    if (PQstatus(conn_) == CONNECTION_OK && !table_.empty()) Sql("DROP TABLE IF EXISTS " + table_);
    PQfinish(conn_);
  }
  // Returns the result rows, one per line, with "|" between fields and NULL for null values. A
  // command with no rows returns "". Any other status records a failure. The result is cleared in
  // every case.
  std::string Sql(const std::string& sql) {
    PGresult* r = PQexec(conn_, sql.c_str());
    std::string out;
    if (PQresultStatus(r) == PGRES_TUPLES_OK) {
      for (int i = 0; i < PQntuples(r); ++i) {
        for (int j = 0; j < PQnfields(r); ++j)
          out += std::string(j ? "|" : "") + (PQgetisnull(r, i, j) ? "NULL" : PQgetvalue(r, i, j));
        out += "\n";
      }
    } else if (PQresultStatus(r) != PGRES_COMMAND_OK) {
      ADD_FAILURE() << PQerrorMessage(conn_);
    }
    PQclear(r);
    return out;
  }
  // Fills a profile from the field lists and streams the requested number of generated rows into
  // table_ with CopyProfileToPostgres. The random source, formats, month-day-year date order and
  // quiet log are static, so every Load call in the process shares them.
  BulkLoadResult Load(const std::vector<test::Field>& fields, std::int64_t rows) {
    DataProfile profile;
    test::Fill(profile, fields);
    static RandomSource random;
    static FormatSet formats;
    static DateOrder date_order = DateOrder::MonthDayYear;
    static ErrorLog quiet;
    ExportEnvironment env;
    env.registry = &test::ListRegistry();
    env.context.emplace(GenerationContext{random, formats, date_order});
    env.log = &quiet;
    SilentProgress progress;
    return CopyProfileToPostgres(login_, table_, profile, rows, progress, env);
  }

  PgLogin login_;
  PGconn* conn_ = nullptr;
  std::string table_;
};

TEST(PgLogin, TakesTheConnectionStringButNeverItsPassword) {
  // The braced Database value keeps its semicolon. The driver and provider keys are ignored, and
  // PWD is never taken into the login.
  const auto l = PgLoginFromConnectionString(
      "Provider=MSDASQL.1;Driver={PostgreSQL ANSI};Server=db.example;Port=6543;"
      "Database={my;db};UID=loader;PWD=secret");
  EXPECT_EQ(l.host, "db.example");
  EXPECT_EQ(l.port, "6543");
  EXPECT_EQ(l.database, "my;db");
  EXPECT_EQ(l.user, "loader");
  EXPECT_TRUE(l.password.empty());
}

TEST_F(PgCopyTest, RowsArriveAsGenerated) {
  // Eight rows over four-value lists: each row repeats twice, in list order. That is why the
  // expected text shows every row twice, sorted by id and then name.
  const auto r = Load({{"id", "Integers", "1|2|3|4"},
                       {"name", "Characters", "plain|with, comma|say \"hi\"|"},
                       {"price", "Number", "1.50|20|0.25|7"}},
                      8);
  ASSERT_TRUE(r.loaded) << r.error;
  EXPECT_EQ(r.rows, 8);
  // Rows cycle through the lists; an empty text stays an empty text (the CSV layout quotes it).
  EXPECT_EQ(Sql("SELECT id, name, price FROM " + table_ + " ORDER BY id, name"),
            "1|plain|1.50\n1|plain|1.50\n2|with, comma|20.00\n2|with, comma|20.00\n"
            "3|say \"hi\"|0.25\n3|say \"hi\"|0.25\n4||7.00\n4||7.00\n");
}

TEST_F(PgCopyTest, ARowTheServerRefusesRollsTheTableBack) {
  // Six rows cycle through "1|2|three", so row 3 reaches the server with an id that is not an
  // integer. The error must quote that value, and the count shows that rows 1 and 2 were taken
  // back too.
  const auto r = Load(
      {{"id", "Integers", "1|2|three"}, {"name", "Characters", "a"}, {"price", "Number", "1"}}, 6);
  EXPECT_FALSE(r.loaded);
  EXPECT_NE(r.error.find("three"), std::string::npos) << r.error;
  EXPECT_EQ(Sql("SELECT count(*) FROM " + table_), "0\n");
}

TEST_F(PgCopyTest, AFailingGeneratorRollsTheTableBack) {
  // Here the id field carries further generator settings, so generation itself fails partway
  // through the ten rows instead of the server refusing a value.
  const auto r = Load({{"id", "Integers", "1|2", "5", "G", "Rand", "", "fail5"},
                       {"name", "Characters", "a"},
                       {"price", "Number", "1"}},
                      10);
  EXPECT_FALSE(r.loaded);
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(Sql("SELECT count(*) FROM " + table_), "0\n");
}

}  // namespace
}  // namespace qz
