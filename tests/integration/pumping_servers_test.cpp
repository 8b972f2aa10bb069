// Pumping into SQLite, PostgreSQL and MariaDB: the sample shop's five tables (in copies of
// our own, the shared ones untouched) each receive hand-made sources whose every value is
// read back and compared, and Stage 2 makes generated sources that pump back value for
// value. A server that is not running makes its tests skip with the reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <regex>

#include "database/connection_string.h"
#include "database/pump_fixture.h"
#include "database/pumping.h"
#include "database/shop_schema.h"
#include "database/stage2.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace qz {
namespace {

using test::Dialect;

// Returns the fallback when the variable is unset or set to an empty string.
std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

std::string Password() {
  return Env("QUINTARA_DB_PASSWORD", "quintara-test-login");
}

// One database to pump into: a label for the test names, its dialect, and the sample script whose
// CREATE statements build the shop.
struct Target {
  const char* label;
  Dialect dialect;
  const char* script;
};

// SQLite needs no server. The other two targets skip when theirs cannot be opened.
const Target kTargets[] = {{"SQLite", Dialect::SQLite, "shop_sqlite.sql"},
                           {"PostgreSQL", Dialect::PostgreSQL, "shop_postgresql.sql"},
                           {"MariaDB", Dialect::MariaDB, "shop_mariadb.sql"}};

// Tables are pumped in this order, and DropOwnTables walks it backwards.
const std::vector<std::string> kShopOrder = {"categories", "products", "customers", "orders",
                                             "order_lines"};

// Latin-1 bytes (the test uses only those) as UTF-8.
std::string Utf8(const std::string& s) {
  // Bytes below 0x80 pass through. Each byte from 0x80 up becomes two bytes, for example 0xE9
  // becomes 0xC3 0xA9.
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Pads only single digits. Values of 100 or more come out as they are.
std::string Two(int v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

// The date of row r: a day above 12 where the text is month first, since a text that reads
// as day-month-year is taken that way.
struct Ymd {
  int y, m, d;
};
// For r=4, r%3 is 1, so the day is 13+4=17: 1994-05-17, written month first as "05/17/1994". Since
// these days run from 13 to 28, a day-month reading of that text is impossible. For r=3, the date
// is day 4, month 4, 1993.
Ymd DateOf(int r) {
  return {1990 + r, r % 12 + 1, r % 3 == 1 ? 13 + r % 16 : r % 28 + 1};
}

// The date of row r in one of the three orders, "/" between the parts.
std::string DateText(int r) {
  const Ymd t = DateOf(r);
  // The order rotates by r%3: day first, month first, or year first.
  switch (r % 3) {
    case 0:
      return Two(t.d) + "/" + Two(t.m) + "/" + std::to_string(t.y);
    case 1:
      return Two(t.m) + "/" + Two(t.d) + "/" + std::to_string(t.y);
    default:
      return std::to_string(t.y) + "/" + Two(t.m) + "/" + Two(t.d);
  }
}
std::string DateIso(int r) {
  const Ymd t = DateOf(r);
  return std::to_string(t.y) + "-" + Two(t.m) + "-" + Two(t.d);
}
// For example, r=25 gives "01:25:50".
std::string TimeText(int r) {
  return Two(r % 24) + ":" + Two(r % 60) + ":" + Two(2 * r % 60);
}

struct ShopColumnPlan {
  std::string type;                        // the source's type name
  std::function<std::string(int)> value;   // the source text of row r
  std::function<std::string(int)> stored;  // what the server must hold ("" : a number check)
  // The number and boolean flags make the check compare values instead of texts. Padded makes it
  // allow the server's blank padding.
  bool number = false;
  bool boolean = false;
  bool padded = false;
};

// The tests are tried in order and the first match wins, so the name checks come before the
// declared type. Any column ending in "_id" gets integer values, whatever type it is declared
// with.
ShopColumnPlan Plan(const test::ExpectedColumn& c, Dialect dialect) {
  const std::string d = c.declared, name = c.name;
  auto same = [](std::function<std::string(int)> f) { return f; };
  ShopColumnPlan p;
  // Every _id column gets r, so a key and the columns pointing to it carry the same number in the
  // same row.
  if (name.size() > 3 && name.compare(name.size() - 3, 3, "_id") == 0) {
    p.type = "Integers";
    p.value = p.stored = [](int r) { return std::to_string(r); };
  } else if (name == "line_no") {
    p.type = "Integers";
    p.value = p.stored = [](int) { return std::string("1"); };
  } else if (d == "INTEGER" || d == "SMALLINT") {
    p.type = "Integers";
    // Taken modulo 30000, the values stay within SMALLINT's range up to 32767.
    p.value = p.stored = [](int r) { return std::to_string(r * 7 % 30000); };
  } else if (d == "BIGINT") {
    p.type = "LongInteger";
    // The values lie above the 32-bit range, so they must pass through as 64-bit numbers.
    p.value = p.stored = [](int r) { return std::to_string(9000000000LL + r); };
  } else if (d.rfind("DECIMAL", 0) == 0) {
    p.type = "Number";
    // Odd rows are negative: r=3 gives "-3.25". Only the numeric value is checked, not the text.
    p.value = [](int r) { return (r % 2 ? "-" : "") + std::to_string(r) + ".25"; };
    p.number = true;
  } else if (d == "DOUBLE") {
    p.type = "FloatPoint";
    p.value = [](int r) { return std::to_string(r) + ".5"; };
    p.number = true;
  } else if (d == "BOOLEAN") {
    // MariaDB's BOOLEAN is TINYINT(1): a number column.
    if (dialect == Dialect::MariaDB) {
      p.type = "Integers";
      // Rows alternate 1 and 0. The values are checked as text, since the column is a number
      // column.
      p.value = p.stored = [](int r) { return std::to_string(r % 2); };
    } else {
      p.type = "Logical";
      // Four spellings of true and false cycle over the rows. SameBoolean compares them by value.
      p.value = [](int r) { return std::vector<std::string>{"yes", "0", "True", "F"}[r % 4]; };
      p.boolean = true;
    }
  } else if (d == "DATE") {
    p.type = "Dates";
    // The text takes one of three orders, and the check expects the ISO form of the same date.
    p.value = DateText;
    p.stored = DateIso;
  } else if (d == "TIMESTAMP") {
    p.type = "DateTimes";
    p.value = [](int r) { return DateText(r) + " " + TimeText(r); };
    p.stored = [](int r) { return DateIso(r) + " " + TimeText(r); };
  } else if (d == "TIME") {
    p.type = "Times";
    p.value = p.stored = TimeText;
  } else if (d == "CHAR(1)") {
    p.type = "Mixed";
    p.value = p.stored = [](int) { return std::string("S"); };
  } else if (d.rfind("CHAR(", 0) == 0) {
    p.type = "Mixed";
    p.value = p.stored = [](int r) { return "SKU-" + std::to_string(r); };
    // A CHAR(n) column can give back its value padded with blanks, so this check allows padding.
    p.padded = true;
  } else if (d == "TEXT") {
    p.type = "Mixed";
    // The text mixes quotes, a semicolon, a comma and one Latin-1 byte, all of which must arrive
    // unchanged.
    p.value = [](int r) { return "it's \"fine\"; a,b \xfc " + std::to_string(r); };
  } else {  // VARCHAR
    p.type = "Mixed";
    p.value = [name](int r) {
      return name.substr(0, 5) + " O'Neil \"" + std::to_string(r) + "\" caf\xe9";
    };
  }
  // Text columns without an explicit stored form expect the UTF-8 form of their source text.
  // Number and boolean columns keep no stored function.
  if (!p.stored && !p.number && !p.boolean)
    p.stored = [f = p.value](int r) { return Utf8(f(r)); };  // SQLite holds UTF-8 too
  (void)same;
  return p;
}

class PumpTarget : public ::testing::TestWithParam<Target> {
 protected:
  void SetUp() override {
    // The process id keeps these tables apart from the shared shop and from other runs.
    prefix_ = "qz22_" + std::to_string(::getpid()) + "_";
    std::string conn;
    switch (GetParam().dialect) {
      case Dialect::SQLite:
        conn = SqliteConnectionString(dir_.File("shop.db"));
        break;
      case Dialect::PostgreSQL:
        conn =
            "Driver={PostgreSQL ANSI};Server=127.0.0.1;Port=" + Env("QUINTARA_PG_PORT", "55432") +
            ";Database=" + Env("QUINTARA_DB_NAME", "quintara_test") +
            ";UID=" + Env("QUINTARA_DB_USER", "quintara") + ";BoolsAsChar=0";
        break;
      case Dialect::MariaDB:
        conn =
            "Driver={MariaDB Unicode};Server=127.0.0.1;Port=" + Env("QUINTARA_MY_PORT", "33307") +
            ";Database=" + Env("QUINTARA_DB_NAME", "quintara_test") +
            ";UID=" + Env("QUINTARA_DB_USER", "quintara");
        break;
    }
    // Only the server connections take a password. The SQLite file in the temporary folder takes
    // none.
    if (GetParam().dialect != Dialect::SQLite) conn = AddPassword(conn, Password());
    try {
      db_.Open(conn);
    } catch (const DbError& e) {
      GTEST_SKIP() << GetParam().label
                   << " test server is not running (scripts/dbservers start): " << e.what();
    }
    // Clears tables left over from an earlier run with the same prefix.
    DropOwnTables();
  }
  void TearDown() override {
    if (db_.IsOpen()) DropOwnTables();
  }
  std::string Own(const std::string& table) const { return prefix_ + table; }
  // Drops the five shop tables and people, an extra table made only by the later tests.
  void DropOwnTables() {
    for (auto it = kShopOrder.rbegin(); it != kShopOrder.rend(); ++it)
      db_.Execute("DROP TABLE IF EXISTS " + db_.Quote(Own(*it)));
    db_.Execute("DROP TABLE IF EXISTS " + db_.Quote(Own("people")));
  }
  // The shop's tables under our own names (the statements of the sample script).
  void CreateOwnShop() {
    // Only CREATE statements are run. Whole-word matches of the five table names become our own
    // names.
    for (std::string sql : test::ScriptStatements(test::SamplesDir() + "/" + GetParam().script)) {
      if (sql.rfind("CREATE", 0) != 0) continue;
      for (const std::string& t : kShopOrder)
        sql = std::regex_replace(sql, std::regex("\\b" + t + "\\b"), Own(t));
      // Index names beginning with ix_ get the prefix too, so they don't clash with the indexes of
      // the shared shop.
      sql = std::regex_replace(sql, std::regex("\\bix_"), prefix_ + "ix_");
      db_.Execute(sql);
    }
  }
  // Each object gets an empty profile file and is marked ready, so the pump only needs its source.
  AutoObject Object(const std::string& table, const std::string& source) {
    AutoObject o;
    o.object = table;
    o.profile = dir_.File("any.qzo");
    test::WriteFile(o.profile, "");
    o.source = source;
    o.id = kIdReady;
    return o;
  }
  test::TempDir dir_;
  std::string prefix_;
  DbConnection db_;
  ScriptedPrompter prompter_;
};

TEST_P(PumpTarget, EveryShopColumnReceivesItsSourceValue) {
  CreateOwnShop();
  constexpr int kRows = 40;
  std::vector<AutoObject> objects;
  struct Check {
    std::string table;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<test::Expect> expect;
  };
  std::vector<Check> checks;
  for (const std::string& t : kShopOrder) {
    Check check{Own(t), {}, std::vector<std::vector<std::string>>(kRows), {}};
    std::vector<std::string> types;
    for (const test::ExpectedColumn& c : test::ShopColumns()) {
      // BLOB columns get no source column and are left out of the check.
      if (c.table != t || std::string(c.declared) == "BLOB") continue;
      ShopColumnPlan p = Plan(c, GetParam().dialect);
      types.push_back(p.type);
      check.columns.push_back(c.name);
      for (int r = 1; r <= kRows; ++r) check.rows[r - 1].push_back(p.value(r));
      if (p.number) {
        check.expect.push_back(test::SameNumber());
      } else if (p.boolean) {
        check.expect.push_back(test::SameBoolean());
      } else {
        // The stored text of the row the source text came from.
        auto rows = std::make_shared<std::map<std::string, std::string>>();
        for (int r = 1; r <= kRows; ++r) (*rows)[p.value(r)] = p.stored(r);
        check.expect.push_back(
            p.padded ? test::SameTextPadded()
                     : test::Becomes([rows](const std::string& s) { return rows->at(s); }));
      }
    }
    const std::string source = dir_.File(t + ".qzs");
    test::WriteSource(source, types, check.rows);
    objects.push_back(Object(Own(t), source));
    checks.push_back(std::move(check));
  }
  SilentProgress progress;
  PumpEnvironment env{prompter_, progress};
  // With 16 rows per batch, the 40 rows go in batches of 16, 16 and 8.
  env.batch_rows = 16;  // full batches and a partial one
  PumpState state;
  RunPump(objects, db_, env, state);
  std::vector<std::string> shown;
  for (const auto& s : prompter_.shown) shown.push_back(s.text);
  // A clean run shows no message at all. Any prompt text would appear in this comparison.
  EXPECT_EQ(shown, std::vector<std::string>{});
  ASSERT_EQ(state.rows.size(), kShopOrder.size());
  for (const PumpStatusRow& row : state.rows) {
    EXPECT_EQ(row.status, "Pump...,OK") << row.object;
    EXPECT_EQ(row.records, kRows) << row.object;
  }
  // Forty rows in each of the five tables gives 200.
  EXPECT_EQ(state.counters.total_records, kRows * 5);
  for (const Check& c : checks)
    test::ExpectTableHolds(db_, c.table, c.columns, c.columns[0], c.rows, c.expect);
}

TEST_P(PumpTarget, AFailingRowLeavesNothingOfItsObject) {
  CreateOwnShop();
  std::vector<std::vector<std::string>> rows;
  for (int r = 1; r <= 50; ++r)
    rows.push_back({std::to_string(r), "Cat " + std::to_string(r), "d"});
  // rows[44] is row 45. Giving it row 3's name makes the server refuse it.
  rows[44][1] = "Cat 3";  // the name is unique: the server refuses row 45
  test::WriteSource(dir_.File("c.qzs"), {"Integers", "Mixed", "Mixed"}, rows);
  SilentProgress progress;
  PumpEnvironment env{prompter_, progress};
  env.batch_rows = 16;
  PumpState state;
  RunPump({Object(Own("categories"), dir_.File("c.qzs"))}, db_, env, state);
  EXPECT_EQ(state.counters.exceptions, 1);
  EXPECT_EQ(state.rows[0].status, "Pump...,# 0 rows kept");
  EXPECT_EQ(*db_.Query("SELECT COUNT(*) FROM " + db_.Quote(Own("categories"))).rows[0][0], "0");
  ASSERT_EQ(prompter_.shown.size(), 1u);
  const std::string& text = prompter_.shown[0].text;
  // The message may name the single row, or the whole third batch of 16 rows, which holds rows 33
  // to 48.
  EXPECT_TRUE(text.find("\r\n\r\nRow 45: ") != std::string::npos ||
              text.find("\r\n\r\nRows 33 to 48: ") != std::string::npos)
      << text;
}

TEST_P(PumpTarget, Stage2SourcesPumpBackValueForValue) {
  const bool maria = GetParam().dialect == Dialect::MariaDB;
  // On MariaDB the active column is BIT(1) instead of BOOLEAN.
  db_.Execute("CREATE TABLE " + db_.Quote(Own("people")) +
              " (id BIGINT PRIMARY KEY, quantity INTEGER, ratio DECIMAL(10,2), born DATE, "
              "first_name VARCHAR(20), last_name VARCHAR(20), company VARCHAR(40), active " +
              (maria ? "BIT(1)" : "BOOLEAN") + ", balance DECIMAL(12,2), code VARCHAR(10))");
  std::vector<AutoObject> objects(1);
  objects[0].object = Own("people");
  // Stage 2 generates 2500 rows from the sample customer profile and stores its source path in
  // objects[0].source.
  objects[0].profile = test::SamplesDir() + "/customers.qzd";
  objects[0].recs = "2500";
  SilentProgress progress;
  auto profile = std::make_unique<DataProfile>();
  Stage2Environment stage{prompter_,          progress, RegionalChars{}, dir_.Path().string(),
                          AutomateMode::Auto, nullptr,  nullptr,         nullptr};
  ASSERT_TRUE(RunStage2(objects, *profile, stage).completed);
  PumpEnvironment env{prompter_, progress};
  PumpState state;
  RunPump(objects, db_, env, state);
  ASSERT_EQ(state.rows[0].status, "Pump...,OK") << prompter_.LastText();
  EXPECT_EQ(state.counters.total_records, 2500);
  // For example, "25/12/1999" becomes "1999-12-25".
  auto iso = [](const std::string& dmy) {  // the profile writes dd/mm/yyyy
    return dmy.substr(6, 4) + "-" + dmy.substr(3, 2) + "-" + dmy.substr(0, 2);
  };
  test::ExpectTableHolds(db_, Own("people"),
                         {"id", "quantity", "ratio", "born", "first_name", "last_name", "company",
                          "active", "balance", "code"},
                         "id", test::ReadSourceRows(objects[0].source),
                         {test::SameText(), test::SameText(), test::SameNumber(),
                          test::Becomes(iso), test::SameText(), test::SameText(), test::SameText(),
                          test::SameBoolean(), test::SameNumber(), test::SameText()});
}

// Texts that outgrow the room the buffers start with (in the middle of a batch, some of them
// longer once in UTF-8) and decimals whose digits after the point grow arrive whole, in the
// full batches and in the last one.
TEST_P(PumpTarget, GrowingTextsAndDecimalsArriveWhole) {
  const std::string table = Own("people");
  db_.Execute("CREATE TABLE " + db_.Quote(table) +
              " (id INTEGER PRIMARY KEY, note TEXT, amount DECIMAL(14,4), code VARCHAR(8))");
  std::vector<std::vector<std::string>> rows;
  for (int r = 1; r <= 40; ++r) {
    // Lengths vary from 0 up to 699, for example 679 for r=7, so the notes keep outgrowing earlier
    // ones within a batch.
    const std::string note(static_cast<std::size_t>(r * 97 % 700), static_cast<char>('a' + r % 26));
    std::string amount = std::to_string(r);
    // The number of digits after the point is r%5, so r=3 gives "3.777" and r=5 gives "5".
    if (r % 5) amount += "." + std::string(static_cast<std::size_t>(r % 5), '7');
    // Every third row gets a code like café1003 for r=3. That is eight characters, filling
    // VARCHAR(8), but nine bytes once é is UTF-8.
    const std::string code = r % 3 ? "c" + std::to_string(r) : "caf\xe9" + std::to_string(1000 + r);
    rows.push_back({std::to_string(r), note, amount, code});
  }
  test::WriteSource(dir_.File("p.qzs"), {"Integers", "Mixed", "Number", "Mixed"}, rows);
  SilentProgress progress;
  PumpEnvironment env{prompter_, progress};
  env.batch_rows = 16;
  PumpState state;
  RunPump({Object(table, dir_.File("p.qzs"))}, db_, env, state);
  ASSERT_EQ(state.rows[0].status, "Pump...,OK") << prompter_.LastText();
  test::ExpectTableHolds(db_, table, {"id", "note", "amount", "code"}, "id", rows,
                         {test::SameText(), test::SameText(), test::SameNumber(),
                          test::Becomes([](const std::string& s) { return Utf8(s); })});
}

// Each instance is named after the target's label, so a failure shows which database it came from.
INSTANTIATE_TEST_SUITE_P(Targets, PumpTarget, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace qz
