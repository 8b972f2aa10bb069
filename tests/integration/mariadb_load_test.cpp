// MariaDB LOAD DATA against the test server: a CSV file in the export's layout read back and
// compared; a row with a bad value rolls the whole table back.
#include "bulkcopy/mariadb_load.h"

#include <gtest/gtest.h>
#include <mysql.h>
#include <unistd.h>

#include <cstdlib>

#include "support/test_support.h"

namespace qz {
namespace {

// Returns the fallback when the variable is unset or set to an empty string.
std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

class MariaDbLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The PWD given here is dropped by the parser, as the test at 147 checks, so the real password
    // is set separately on the next line.
    login_ = MariaDbLoginFromConnectionString(
        "Driver={MariaDB Unicode};Server=127.0.0.1;Port=" + Env("QUINTARA_MY_PORT", "33307") +
        ";Database=" + Env("QUINTARA_DB_NAME", "quintara_test") +
        ";UID=" + Env("QUINTARA_DB_USER", "quintara") + ";PWD=not-taken");
    login_.password = Env("QUINTARA_DB_PASSWORD", "quintara-test-login");
    m_ = mysql_init(nullptr);
    if (!mysql_real_connect(m_, login_.host.c_str(), login_.user.c_str(), login_.password.c_str(),
                            login_.database.c_str(), login_.port, nullptr, 0))
      GTEST_SKIP() << "MariaDB test server not reachable";
    // The process id and the test name keep concurrent runs, and the tests in this run, from
    // sharing a table.
    table_ = "qz_load_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // InnoDB is a transactional engine, which the tests that expect a failed load to leave no rows
    // depend on.
    Sql("CREATE TABLE " + table_ +
        " (id integer NOT NULL, name varchar(40), price decimal(8,2)) ENGINE=InnoDB");
  }
  void TearDown() override {
    if (!table_.empty()) Sql("DROP TABLE IF EXISTS " + table_);
    mysql_close(m_);
  }
  // Returns the result rows, one per line, with "|" between fields and NULL for null values. A
  // statement without a result set returns "". A failed statement records a test failure and also
  // returns "".
  std::string Sql(const std::string& sql) {
    if (mysql_query(m_, sql.c_str()) != 0) {
      ADD_FAILURE() << mysql_error(m_);
      return {};
    }
    std::string out;
    // mysql_store_result gives null for statements that return no rows, so such statements skip
    // the loop.
    if (MYSQL_RES* r = mysql_store_result(m_)) {
      const unsigned n = mysql_num_fields(r);
      while (MYSQL_ROW row = mysql_fetch_row(r)) {
        for (unsigned i = 0; i < n; ++i)
          out += std::string(i ? "|" : "") + (row[i] ? row[i] : "NULL");
        out += "\n";
      }
      mysql_free_result(r);
    }
    return out;
  }

  MariaDbLogin login_;
  MYSQL* m_ = nullptr;
  std::string table_;
  test::TempDir dir_;
};

TEST(MariaDbLogin, TakesTheConnectionStringButNeverItsPassword) {
  const auto l = MariaDbLoginFromConnectionString("Server=db;Port=3310;Database=shop;UID=u;PWD=p");
  EXPECT_EQ(l.host, "db");
  EXPECT_EQ(l.port, 3310u);
  EXPECT_EQ(l.database, "shop");
  EXPECT_EQ(l.user, "u");
  EXPECT_TRUE(l.password.empty());
  // A braced value reads its doubled closing brace as one.
  EXPECT_EQ(MariaDbLoginFromConnectionString("UID={lo}}ader};Database={a;b}").user, "lo}ader");
}

TEST_F(MariaDbLoadTest, RowsArriveAsWritten) {
  const auto path = (dir_.Path() / "my rows.csv").string();
  // The file has one quoted header line, which the trailing 1 accounts for; the files below have
  // no header and pass 0. It also covers CRLF line ends, a comma inside quotes and doubled quotes.
  test::WriteFile(path,
                  "\"id\",\"name\",\"price\"\r\n1,\"plain\",1.50\r\n2,\"with, comma\",20\r\n"
                  "3,\"say \"\"hi\"\"\",0.25\r\n");
  const auto r = LoadDataIntoMariaDb(login_, table_, {path, {"id", "name", "price"}, 1});
  ASSERT_TRUE(r.loaded) << r.error;
  EXPECT_EQ(r.rows, 3);
  // The decimal(8,2) column gives back 20 as 20.00.
  EXPECT_EQ(Sql("SELECT id, name, price FROM " + table_ + " ORDER BY id"),
            "1|plain|1.50\n2|with, comma|20.00\n3|say \"hi\"|0.25\n");
}

TEST_F(MariaDbLoadTest, ABadRowRollsTheTableBack) {
  const auto path = dir_.File("bad.csv");
  // "three" cannot go into the integer id. The count of 0 then shows that row 1, read before the
  // bad row, was taken back as well.
  test::WriteFile(path, "1,\"a\",1\r\nthree,\"b\",2\r\n3,\"c\",3\r\n");
  const auto r = LoadDataIntoMariaDb(login_, table_, {path, {"id", "name", "price"}, 0});
  EXPECT_FALSE(r.loaded);
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(Sql("SELECT count(*) FROM " + table_), "0\n");
}

TEST_F(MariaDbLoadTest, AMissingFileLoadsNothing) {
  // Only one column is listed, because the load must fail on the missing file before any column
  // matters.
  const auto r = LoadDataIntoMariaDb(login_, table_, {dir_.File("absent.csv"), {"id"}, 0});
  EXPECT_FALSE(r.loaded);
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(Sql("SELECT count(*) FROM " + table_), "0\n");
}

}  // namespace
}  // namespace qz
