// Table exports on the PostgreSQL and MariaDB test servers: a table of our own whose name
// has a space and a quote, exported as text (compared with the rules' lines), as XML (read
// back by a real XML parser), and as an INSERT script run back through the server's own
// client into the emptied table.
#include <gtest/gtest.h>

#include <cstdio>

#include "database/connection_string.h"
#include "database/streaming_connection.h"
#include "database/table_export.h"
#include "integration/test_servers.h"
#include "platform/scripted_prompter.h"
#include "support/table_export_support.h"
#include "support/test_support.h"

namespace qz {
namespace {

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

TableValueFormat Format(DateOrder order, char separator) {
  TableValueFormat f;
  f.order = order;
  f.formats.date_separator = separator;
  f.formats.hour24 = true;
  return f;
}

class ServerExport : public ::testing::TestWithParam<test::Server> {
 protected:
  void SetUp() override {
    try {
      db_.Open(AddPassword(GetParam().connection(), test::Password()));
    } catch (const DbError& e) {
      GTEST_SKIP() << GetParam().label
                   << " test server is not running (scripts/dbservers start): " << e.what();
    }
    pg_ = GetParam().dialect == test::Dialect::PostgreSQL;
    db_.Execute("DROP TABLE IF EXISTS " + db_.Quote(kTable));
    db_.Execute("CREATE TABLE " + db_.Quote(kTable) +
                " (id INTEGER PRIMARY KEY, name VARCHAR(40), note TEXT, price DECIMAL(10,2), "
                "weight DOUBLE PRECISION, born DATE, " +
                std::string(pg_ ? "at TIMESTAMP" : "at DATETIME") + ", ok BOOLEAN, pic " +
                (pg_ ? "BYTEA" : "BLOB") + ")");
    const std::string insert =
        "INSERT INTO " + db_.Quote(kTable) + " VALUES (?, ?, ?, ?, ?, ?, ?, ?, NULL)";
    const std::string picture = pg_ ? "'\\x89504e47'::bytea" : "X'89504E47'";
    db_.Execute(
        "INSERT INTO " + db_.Quote(kTable) + " VALUES (?, ?, ?, ?, ?, ?, ?, ?, " + picture + ")",
        {std::string("1"), std::string("a,b"), std::string("say \"hi\"\r\nbye"),
         std::string("14.95"), std::string("0.65"), std::string("1984-03-17"),
         std::string("2024-01-05 09:12:00"), std::string("1")});
    db_.Execute(insert,
                {std::string("2"), std::string("it's \\ back"), std::nullopt, std::string("1000"),
                 std::nullopt, std::nullopt, std::string("2024-02-11 00:00:00"), std::string("0")});
    db_.Execute(insert, {std::string("3"), std::string(""), std::string("line1\nline2"),
                         std::string("0.5"), std::string("2"), std::string("2000-01-01"),
                         std::string("2024-03-03 08:00:05"), std::string("0")});
  }
  void TearDown() override {
    if (db_.IsOpen()) db_.Execute("DROP TABLE IF EXISTS " + db_.Quote(kTable));
  }

  TableRunReport Export(TableLayout layout, const std::string& file, TableValueFormat values) {
    TableExportOptions o;
    o.layout = layout;
    o.script.terminator = ";";
    o.values = values;
    o.values.backslash_escapes = ServerUsesBackslashEscapes(db_.DbmsName());
    SilentProgress progress;
    return ExportTables(db_, {kTable}, o, file, false, prompter_, progress);
  }

  QueryResult Rows() {
    return db_.Query("SELECT id, name, note, price, weight, born, at, ok FROM " +
                     db_.Quote(kTable) + " ORDER BY id");
  }

  const std::string kTable = "qz export 'mine'";
  bool pg_ = false;
  test::TempDir dir_;
  DbConnection db_;
  ScriptedPrompter prompter_;
};

TEST_P(ServerExport, TextFollowsTheRules) {
  std::string file = dir_.File("out.txt");
  TableRunReport r = Export(TableLayout::Text, file, Format(DateOrder::MDY, '/'));
  ASSERT_TRUE(r.skipped.empty()) << SkippedTablesText(r);
  // MariaDB's BOOLEAN is a small whole number.
  const std::string yes = pg_ ? "True" : "1", no = pg_ ? "False" : "0";
  EXPECT_EQ(
      test::ReadFile(file),
      "id,name,note,price,weight,born,at,ok,pic\r\n"
      "\"1\",\"a,b\",\"say \"\"hi\"\" bye\",\"14.95\",\"0.65\",\"03/17/1984\","
      "\"01/05/2024 09:12:00\",\"" +
          yes +
          "\",\"\"\r\n"
          "\"2\",\"it's \\ back\",\"\",\"1000.00\",\"\",\"\",\"02/11/2024\",\"" +
          no +
          "\",\"\"\r\n"
          "\"3\",\"\",\"line1 line2\",\"0.50\",\"2\",\"01/01/2000\",\"03/03/2024 08:00:05\",\"" +
          no + "\",\"\"\r\n");
}

TEST_P(ServerExport, XmlReadsBackWithItsRowsAndValues) {
  std::string file = dir_.File("out.xml");
  TableRunReport r = Export(TableLayout::Xml, file, Format(DateOrder::MDY, '/'));
  ASSERT_TRUE(r.skipped.empty()) << SkippedTablesText(r);
  EXPECT_EQ(Shell("xmllint --noout '" + file + "' 2>&1; echo $?"), "0\n");
  std::string read = Shell("python3 " + std::string(QUINTARA_TEST_SOURCE_DIR) +
                           "/database/read_rowset.py '" + file + "' | grep ^row");
  const std::string yes = pg_ ? "True" : "1", no = pg_ ? "False" : "0";
  const std::string price1 = "14.95", price2 = pg_ ? "1000.00" : "1000.00", price3 = "0.50";
  EXPECT_EQ(read, "row\tid=1\tname=a,b\tnote=say \"hi\"\\r\\nbye\tprice=" + price1 +
                      "\tweight=0.65\tborn=1984-03-17\tat=2024-01-05T09:12:00\tok=" + yes +
                      "\tpic=89504E47\n"
                      "row\tid=2\tname=it's \\ back\tprice=" +
                      price2 + "\tat=2024-02-11T00:00:00\tok=" + no +
                      "\n"
                      "row\tid=3\tname=\tnote=line1\\nline2\tprice=" +
                      price3 + "\tweight=2\tborn=2000-01-01\tat=2024-03-03T08:00:05\tok=" + no +
                      "\n");
}

TEST_P(ServerExport, ScriptRunsBackThroughTheServersClient) {
  std::string file = dir_.File("out.sql");
  TableRunReport r = Export(TableLayout::Sql, file, Format(DateOrder::YMD, '-'));
  ASSERT_TRUE(r.skipped.empty()) << SkippedTablesText(r);
  QueryResult before = Rows();
  db_.Execute("DELETE FROM " + db_.Quote(kTable));
  EXPECT_EQ(Shell(test::ClientCommand(GetParam().dialect, file)), "");
  QueryResult after = Rows();
  ASSERT_EQ(after.rows.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    DbRow expected = before.rows[i];
    // Line breaks are written as CR LF; the mariadb client reads a CR LF as its line end.
    if (expected[2]) {
      std::string s;
      for (char c : *expected[2]) {
        if (c == '\r') continue;
        s += c == '\n' && pg_ ? std::string("\r\n") : std::string(1, c);
      }
      expected[2] = s;
    }
    EXPECT_EQ(after.rows[i], expected) << i;
  }
  QueryResult pics = db_.Query("SELECT COUNT(*) FROM " + db_.Quote(kTable) + " WHERE pic IS NULL");
  EXPECT_EQ(pics.rows[0][0], "3");  // binary values are written as NULL
}

// A decimal wider than a double's 15 digits leaves in the text and the script digit for
// digit, and the script brings it back into the server unchanged.
TEST_P(ServerExport, WideDecimalsKeepEveryDigit) {
  db_.Execute("ALTER TABLE " + db_.Quote(kTable) + " ADD big DECIMAL(30,6)");
  const std::string big = "123456789012345678.123456";
  db_.Execute("UPDATE " + db_.Quote(kTable) + " SET big = ? WHERE id = 1", {big});
  std::string text = dir_.File("out.txt");
  ASSERT_TRUE(Export(TableLayout::Text, text, Format(DateOrder::YMD, '-')).skipped.empty());
  EXPECT_NE(test::ReadFile(text).find("\"" + big + "\"\r\n"), std::string::npos)
      << test::ReadFile(text);
  std::string script = dir_.File("out.sql");
  ASSERT_TRUE(Export(TableLayout::Sql, script, Format(DateOrder::YMD, '-')).skipped.empty());
  db_.Execute("DELETE FROM " + db_.Quote(kTable));
  EXPECT_EQ(Shell(test::ClientCommand(GetParam().dialect, script)), "");
  QueryResult after = db_.Query("SELECT big FROM " + db_.Quote(kTable) + " WHERE id = 1");
  ASSERT_EQ(after.rows.size(), 1u);
  EXPECT_EQ(after.rows[0][0], big);
}

// Rows read through the streaming second connection give the very bytes the main
// connection's rows give, in every layout.
TEST_P(ServerExport, StreamedRowsGiveTheSameBytes) {
  for (TableLayout layout : {TableLayout::Xml, TableLayout::Text, TableLayout::Sql}) {
    SCOPED_TRACE(static_cast<int>(layout));
    TableExportOptions o;
    o.layout = layout;
    o.script.terminator = ";";
    o.values = Format(DateOrder::MDY, '/');
    const auto bytes = test::ExportBufferedAndStreamed(db_, kTable, o, dir_, prompter_, 3);
    EXPECT_EQ(bytes[1], bytes[0]);
  }
}

// The export's cursor has a connection of its own that never holds the whole table:
// PostgreSQL's driver reads through a server cursor (past its first batch of rows, the
// session last ran a FETCH), MariaDB's rows come in chunks inside a snapshot transaction.
TEST_P(ServerExport, RowsComeInChunksThroughAConnectionOfTheirOwn) {
  const std::string big = "qz stream chunks";
  db_.Execute("DROP TABLE IF EXISTS " + db_.Quote(big));
  db_.Execute("CREATE TABLE " + db_.Quote(big) + " (n INTEGER PRIMARY KEY, pad VARCHAR(250))");
  db_.Execute(pg_ ? "INSERT INTO " + db_.Quote(big) +
                        " SELECT i, repeat('x', 250) FROM generate_series(1, 45000) AS s(i)"
                  : "INSERT INTO " + db_.Quote(big) +
                        " SELECT seq, REPEAT('x', 250) FROM seq_1_to_45000");
  {
    RowConnection rows(db_);
    DbConnection& own = rows.Get();
    ASSERT_TRUE(rows.Streams());
    EXPECT_NE(&own, &db_);
    EXPECT_EQ(rows.ShownString().find(";UseDeclareFetch=1") != std::string::npos, pg_)
        << rows.ShownString();
    EXPECT_EQ(rows.ChunkRows(), pg_ ? 0 : kChunkRows);
    const ChunkPlan plan = rows.PlanFor(big);
    EXPECT_EQ(plan.rows, rows.ChunkRows());
    // An InnoDB table's rows come in key order.
    EXPECT_EQ(plan.key, pg_ ? std::vector<std::string>{} : std::vector<std::string>{"n"});
    EXPECT_NE(rows.ShownString().find(std::string("PWD=") + kPasswordMask), std::string::npos);
    EXPECT_EQ(rows.ShownString().find(test::Password()), std::string::npos);
    auto selects = [&] {
      return std::stoll(
          own.Query("SHOW SESSION STATUS LIKE 'Com_select'").rows.at(0).at(1).value_or("0"));
    };
    const DbValue pid = pg_ ? own.Query("SELECT pg_backend_pid()").rows.at(0).at(0) : DbValue();
    const long long selects_before = pg_ ? 0 : selects();
    TableCursor cursor(own, big, &db_, plan);
    std::int64_t n = 0;
    while (n < 150 && cursor.Next()) ++n;
    if (pg_) {
      QueryResult seen =
          db_.Query("SELECT query FROM pg_stat_activity WHERE pid = CAST(? AS INTEGER)", {pid});
      ASSERT_EQ(seen.rows.size(), 1u);
      const std::string what = seen.rows[0][0].value_or("");
      EXPECT_NE(what.find("fetch 100 in "), std::string::npos) << what;
    }
    while (cursor.Next()) ++n;
    EXPECT_EQ(n, 45000);
    if (!pg_) {
      // Three SELECTs of 20000, 20000 and 5000 rows, each after the last key of the one
      // before, all in the one snapshot.
      EXPECT_EQ(selects() - selects_before, 3);
      EXPECT_EQ(own.Query("SELECT @@in_transaction").rows.at(0).at(0), "1");
    }
  }
  db_.Execute("DROP TABLE " + db_.Quote(big));
}

// A key of several columns, or of text or dates, carries the chunks too: every row once, in
// the order of one unchunked read, each chunk a range of the key rather than a rereading of
// every row before it. A table without a key still reads through LIMIT and OFFSET.
TEST_P(ServerExport, ChunksFollowAKeyOfAnyColumnsAndKeepTheTablesOrder) {
  if (pg_) GTEST_SKIP() << "PostgreSQL streams without chunks";
  struct Case {
    const char* columns;
    const char* key;
    const char* values;  // from seq (1..45000)
    std::vector<std::string> plan;
  };
  const std::vector<Case> cases = {
      {"a INTEGER, b VARCHAR(20), pad VARCHAR(50)",
       "PRIMARY KEY (a, b)",
       "seq % 7, CONCAT('k', seq), REPEAT('y', seq % 50)",
       {"a", "b"}},
      {"code VARCHAR(30), pad VARCHAR(50)",
       "PRIMARY KEY (code)",
       "CONCAT(CHAR(65 + seq % 26), 'ä O''k', seq), REPEAT('z', seq % 50)",
       {"code"}},
      {"d DATETIME, n BIGINT, pad VARCHAR(10)",
       "PRIMARY KEY (d, n)",
       "TIMESTAMP('2020-01-01') + INTERVAL (seq % 100) HOUR, -seq, 'p'",
       {"d", "n"}},
      {"n INTEGER, pad VARCHAR(10)", "", "seq, 'p'", {}},
  };
  const std::string big = "qz keyset chunks";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    db_.Execute("DROP TABLE IF EXISTS " + db_.Quote(big));
    db_.Execute("CREATE TABLE " + db_.Quote(big) + " (" + c.columns +
                (*c.key ? std::string(", ") + c.key : "") + ") ENGINE=InnoDB");
    db_.Execute("INSERT INTO " + db_.Quote(big) + " SELECT " + c.values + " FROM seq_1_to_45000");
    std::vector<DbRow> whole;
    {
      TableCursor cursor(db_, big);
      while (cursor.Next()) whole.push_back(cursor.Row());
    }
    ASSERT_EQ(whole.size(), 45000u);
    RowConnection rows(db_);
    DbConnection& own = rows.Get();
    const ChunkPlan plan = rows.PlanFor(big);
    EXPECT_EQ(plan.key, c.plan);
    // Rows the server's handlers stepped through, by table scan or along an index.
    auto examined = [&] {
      long long sum = 0;
      for (const char* what : {"Handler_read_rnd_next", "Handler_read_next"})
        sum += std::stoll(own.Query(std::string("SHOW SESSION STATUS LIKE '") + what + "'")
                              .rows.at(0)
                              .at(1)
                              .value_or("0"));
      return sum;
    };
    const long long before = examined();
    TableCursor cursor(own, big, &db_, plan);
    std::size_t n = 0;
    bool same = true;
    while (cursor.Next()) {
      if (n < whole.size() && cursor.Row() != whole[n]) same = false;
      ++n;
    }
    EXPECT_EQ(n, whole.size());
    EXPECT_TRUE(same);
    // Chunks of 20000, 20000 and 5000 rows: a keyset read examines each row about once,
    // LIMIT and OFFSET reread the 20000 and 40000 rows before its second and third chunks.
    const long long read = examined() - before;
    if (plan.key.empty())
      EXPECT_GT(read, 100000);
    else
      EXPECT_LT(read, 90000);
  }
  db_.Execute("DROP TABLE " + db_.Quote(big));
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerExport, ::testing::ValuesIn(test::kServers),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qz
