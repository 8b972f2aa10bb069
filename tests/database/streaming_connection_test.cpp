// The second connection an export reads rows through: which drivers get which streaming
// item, the user's string kept otherwise, a real SQLite file read through it, and a cursor
// that asks for its rows a chunk at a time.
#include "database/streaming_connection.h"

#include <gtest/gtest.h>

#include "database/connection_string.h"
#include "database/table_cursor.h"
#include "support/test_support.h"

namespace qz {
namespace {

TEST(StreamingConnection, DriversByTheirLibraryNames) {
  const std::pair<const char*, StreamingDriver> cases[] = {
      {"libsqlite3odbc.so", StreamingDriver::Sqlite},
      {"sqlite3odbc.dll", StreamingDriver::Sqlite},
      {"psqlodbcw.so", StreamingDriver::PostgreSql},
      {"PSQLODBC35W.DLL", StreamingDriver::PostgreSql},
      {"libmaodbc.so", StreamingDriver::MariaDb},
      {"myodbc8w.dll", StreamingDriver::MariaDb},
      {"libtdsodbc.so", StreamingDriver::None},
      {"", StreamingDriver::None},
  };
  for (const auto& [name, driver] : cases) EXPECT_EQ(StreamingDriverOf(name), driver) << name;
}

TEST(StreamingConnection, TheDriversItemIsSetAndEverythingElseKept) {
  struct Case {
    const char* text;
    StreamingDriver driver;
    const char* expected;
  };
  const Case cases[] = {
      {"Driver={SQLite3};Database=/tmp/a;b.db", StreamingDriver::Sqlite,
       "Driver={SQLite3};Database=/tmp/a;b.db;StepAPI=1"},
      // A user's own setting of the item gives way; the rest keeps its spelling.
      {"Driver={SQLite3};stepapi=0;Database={/tmp/x y.db};", StreamingDriver::Sqlite,
       "Driver={SQLite3};Database={/tmp/x y.db};StepAPI=1"},
      {"Driver={PostgreSQL ANSI};Server=h;UID=u;PWD={p;w}};x};Fetch=500",
       StreamingDriver::PostgreSql,
       "Driver={PostgreSQL ANSI};Server=h;UID=u;PWD={p;w}};x};Fetch=500;UseDeclareFetch=1"},
      {"DSN=pg;UseDeclareFetch=0", StreamingDriver::PostgreSql, "DSN=pg;UseDeclareFetch=1"},
      // Nothing to add: MariaDB's driver (its rows come in chunks), other drivers, and SQLite
      // databases a second connection cannot see.
      {"Driver={MariaDB Unicode};Server=h;Port=3307", StreamingDriver::MariaDb,
       "Driver={MariaDB Unicode};Server=h;Port=3307"},
      {"Driver={FreeTDS};Server=h", StreamingDriver::None, "Driver={FreeTDS};Server=h"},
      {"Driver={SQLite3};Database=:memory:", StreamingDriver::Sqlite,
       "Driver={SQLite3};Database=:memory:"},
      {"Driver={SQLite3};Database={file:x?mode=memory}", StreamingDriver::Sqlite,
       "Driver={SQLite3};Database={file:x?mode=memory}"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StreamingConnectionString(c.text, c.driver), c.expected) << c.text;
}

TEST(StreamingConnection, SqliteRowsComeThroughASecondConnection) {
  test::TempDir dir;
  DbConnection db;
  db.Open(test::SqliteDatabaseAt(dir.File("rows.db")) + ";PWD=secret");
  db.Execute("CREATE TABLE t (id INTEGER)");
  db.Execute("INSERT INTO t VALUES (1), (2)");
  {
    RowConnection rows(db);
    DbConnection& used = rows.Get();
    EXPECT_NE(&used, &db);
    EXPECT_TRUE(rows.Streams());
    EXPECT_NE(rows.ShownString().find(";StepAPI=1"), std::string::npos) << rows.ShownString();
    EXPECT_EQ(rows.ShownString().find("secret"), std::string::npos) << rows.ShownString();
    EXPECT_EQ(used.Query("SELECT count(*) FROM t").rows.at(0).at(0), "2");
  }
  RowConnection off(db, false);
  EXPECT_EQ(&off.Get(), &db);
  EXPECT_FALSE(off.Streams());
  EXPECT_EQ(off.ShownString(), "");
}

// Chunks of 7 rows, by LIMIT and OFFSET or after the last key read, give the rows of one
// SELECT, whatever the count's remainder, an exact multiple included.
TEST(StreamingConnection, ChunkedCursorGivesEveryRowOnce) {
  test::TempDir dir;
  DbConnection db;
  db.Open(test::SqliteDatabaseAt(dir.File("chunks.db")));
  db.Execute("CREATE TABLE \"odd 'one'\" (id INTEGER PRIMARY KEY, name TEXT)");
  auto read = [&](ChunkPlan plan) {
    std::vector<DbRow> rows;
    TableCursor cursor(db, "odd 'one'", nullptr, plan);
    while (cursor.Next()) rows.push_back(cursor.Row());
    return rows;
  };
  for (int n = 1; n <= 22; ++n) {
    // Keys out of insertion order, negative ones among them.
    db.Execute(
        "INSERT INTO \"odd 'one'\" VALUES (?, ?)",
        {std::to_string((n * 37) % 23 - 11), n % 5 ? DbValue("r" + std::to_string(n)) : DbValue()});
    if (n != 6 && n != 7 && n != 14 && n != 22) continue;
    SCOPED_TRACE(n);
    std::vector<DbRow> whole = read({});
    ASSERT_EQ(whole.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(read({7, {}}), whole);
    EXPECT_EQ(read({7, {"id"}}), whole);
  }
  // A key that is not a column of the table: LIMIT and OFFSET serve.
  EXPECT_EQ(read({5, {"no such"}}), read({}));
}

}  // namespace
}  // namespace qz
