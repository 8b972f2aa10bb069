// The data view's rules without its window: filter texts on rows, the prefill, locating,
// and edits, deletes and "&Empty..." written back to a real SQLite file with bound values.
#include "database/table_browse.h"

#include <gtest/gtest.h>

#include "database/connection_string.h"
#include "database/stored_procedures.h"
#include "support/test_support.h"

namespace qz {
namespace {

// Column names in the order every DbRow built by Row uses, so a filter or locate option naming
// "id", "name" or "city" finds position 0, 1 or 2.
const std::vector<std::string> kColumns = {"id", "name", "city"};

// A null pointer becomes an empty DbValue, which is the NULL that the filter "city = NULL" matches
// in r2.
DbRow Row(const char* id, const char* name, const char* city) {
  auto v = [](const char* s) { return s ? DbValue(s) : DbValue(); };
  return {v(id), v(name), v(city)};
}

TEST(RowFilterTest, ComparisonsJoinedByAndOr) {
  struct Case {
    const char* filter;
    bool row1, row2, row3;
  };
  // The ids "10" and "2" order differently as text and as numbers: "id > 2" picking only r2 shows
  // the comparison is numeric, since as text "10" sorts before "2".
  const DbRow r1 = Row("1", "O'Brien", "Cork"), r2 = Row("10", "Ada", nullptr),
              r3 = Row("2", "Ann", "Bray");
  // Each case gives the expected match for r1, r2 and r3. LIKE takes '*' or '%' for any run and
  // '_' for one character, ignoring case ('a*' finds "Ada" and "Ann"). The last case shows AND
  // binds before OR: (LIKE 'A%' AND id = 2) OR id = 1 gives r1 true, while grouping the OR first
  // would leave r1 false.
  const Case cases[] = {
      {"", true, true, true},
      {"name='O''Brien'", true, false, false},
      {"name = \"Ada\"", false, true, false},
      {"id > 2", false, true, false},  // numbers compare as numbers
      {"id <= 2", true, false, true},
      {"id<>1", false, true, true},
      {"city = NULL", false, true, false},
      {"city <> NULL", true, false, true},
      {"name LIKE 'a*'", false, true, true},
      {"name LIKE '%n_'", false, false, true},
      {"name LIKE '_n%'", false, false, true},
      {"[city] = 'Cork' OR id = 10", true, true, false},
      {"name LIKE 'A%' AND id = 2 OR id = 1", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    RowFilter f(c.filter);
    EXPECT_EQ(f.Matches(kColumns, r1), c.row1);
    EXPECT_EQ(f.Matches(kColumns, r2), c.row2);
    EXPECT_EQ(f.Matches(kColumns, r3), c.row3);
  }
  // Malformed texts throw when constructed: a bare name, an unclosed quote, no left side, two
  // comparisons with no AND or OR between them, an unclosed bracket.
  for (const char* bad : {"name", "name = 'open", "= 1", "id = 1 name = 2", "[id = 1"})
    EXPECT_THROW(RowFilter{bad}, FilterError) << bad;
  // An unknown column only fails in Matches, when the name is looked up against the columns passed
  // in.
  EXPECT_THROW(RowFilter("nope = 1").Matches(kColumns, r1), FilterError);
}

TEST(RowFilterTest, PrefillQuotesTextAndDoublesItsQuote) {
  // String, Memo and FixedChar values are quoted with each inner quote doubled, and an empty one
  // still gives ''; Integer values stay bare.
  EXPECT_EQ(FilterPrefill("name", FieldClass::String, "O'Brien"), "name='O''Brien'");
  EXPECT_EQ(FilterPrefill("note", FieldClass::Memo, "x"), "note='x'");
  EXPECT_EQ(FilterPrefill("code", FieldClass::FixedChar, ""), "code=''");
  EXPECT_EQ(FilterPrefill("id", FieldClass::Integer, "7"), "id=7");
  // The prefill reads back as a filter that finds the value.
  RowFilter f(FilterPrefill("name", FieldClass::String, "O'Brien"));
  // Round trip: the prefill parses as a filter and the doubled quote reads back as the single one
  // in "O'Brien".
  EXPECT_TRUE(f.Matches(kColumns, Row("1", "O'Brien", "Cork")));
}

TEST(LocateTest, KeyFieldsValuesPartialAndNull) {
  const DbRow r = Row("1", "O'Brien", nullptr);
  // The third and fourth members are flags. With the fourth set, "O'B" matches as a leading part;
  // with the third set, an empty value matches the NULL city but not the name.
  EXPECT_TRUE(LocateMatches(kColumns, r, {"name", "O'Brien", false, false}));
  EXPECT_FALSE(LocateMatches(kColumns, r, {"name", "O'B", false, false}));
  EXPECT_TRUE(LocateMatches(kColumns, r, {"name", "O'B", false, true}));
  // Several key fields are split on ';' and their values on ','; the space after the comma does
  // not stop the match.
  EXPECT_TRUE(LocateMatches(kColumns, r, {"id;name", "1, O'Brien", false, false}));
  EXPECT_FALSE(LocateMatches(kColumns, r, {"id;name", "2,O'Brien", false, false}));
  EXPECT_TRUE(LocateMatches(kColumns, r, {"city", "", true, false}));
  EXPECT_FALSE(LocateMatches(kColumns, r, {"name", "", true, false}));
  // An unknown field gives false here, where the filter throws.
  EXPECT_FALSE(LocateMatches(kColumns, r, {"nope", "1", false, false}));
}

// A new SQLite file per test. The table name holds a space, so it must be quoted, and the NOT NULL
// and CHECK constraints give the server something to refuse.
class SqliteBrowse : public ::testing::Test {
 protected:
  void SetUp() override {
    db_.Open(test::SqliteDatabaseAt(dir_.File("browse.db")));
    db_.Execute(
        "CREATE TABLE \"my table\" (id INTEGER PRIMARY KEY, name VARCHAR(20) NOT NULL, n INTEGER "
        "CHECK (n >= 0))");
    db_.Execute("INSERT INTO \"my table\" VALUES (1, 'a', 1), (2, 'b', 2), (3, 'c', 3)");
  }
  // The id is bound as a parameter; a NULL name comes back as "NULL". rows[0] is read unchecked,
  // so the id must exist.
  std::string Name(int id) {
    return db_.Query("SELECT name FROM \"my table\" WHERE id = ?", {std::to_string(id)})
        .rows[0][0]
        .value_or("NULL");
  }
  test::TempDir dir_;
  DbConnection db_;
};

TEST_F(SqliteBrowse, EditReachesTheTableWithBoundValues) {
  // The value holds a quote and statement text. Reading it back unchanged for id 2, with id 1
  // untouched, shows it reached the table as a bound value and that the key matched only one row.
  const std::string hostile = "x'; DROP TABLE \"my table\"; --";
  EXPECT_EQ(UpdateCell(db_, "my table", {"id"}, {std::string("2")}, "name", hostile), 1);
  EXPECT_EQ(Name(2), hostile);
  EXPECT_EQ(Name(1), "a");
  // A value the table refuses: the server's message, the row as it was.
  try {
    // nullopt writes NULL, which the NOT NULL column refuses; the DbError must carry the server's
    // text and row 3 must keep "c".
    UpdateCell(db_, "my table", {"id"}, {std::string("3")}, "name", std::nullopt);
    ADD_FAILURE() << "NULL accepted";
  } catch (const DbError& e) {
    EXPECT_NE(std::string(e.what()).find("NOT NULL"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Name(3), "c");
  // An update with no key columns throws DbError.
  EXPECT_THROW(UpdateCell(db_, "my table", {}, {}, "name", std::string("z")), DbError);
  // The return value is the number of rows deleted, leaving two of the three.
  EXPECT_EQ(DeleteRow(db_, "my table", {"id"}, {std::string("1")}), 1);
  EXPECT_EQ(db_.Query("SELECT COUNT(*) FROM \"my table\"").rows[0][0], "2");
}

TEST_F(SqliteBrowse, EmptyAsksWithTheRowCountAndDeletesEveryRow) {
  // The name appears twice, the count is the one the caller passes, and the two lines are
  // separated by two CR LF pairs.
  EXPECT_EQ(
      EmptyTableQuestion("my table", 3),
      "Empty (delete) all records from my table, are you sure?\r\n\r\nmy table has 3 records.");
  // EmptyTable returns how many rows it deleted.
  EXPECT_EQ(EmptyTable(db_, "my table"), 3);
  EXPECT_EQ(db_.Query("SELECT COUNT(*) FROM \"my table\"").rows[0][0], "0");
}

TEST(StoredProcedureText, LinesWithoutBlankOnes) {
  // CR LF, a lone LF and a lone CR each end a line, and empty lines are dropped: "b\r\rc" gives
  // "b" and "c" with nothing between them.
  EXPECT_EQ(SourceLines("CREATE PROCEDURE p\r\nAS\r\n\r\nSELECT 1\r\n"),
            (std::vector<std::string>{"CREATE PROCEDURE p", "AS", "SELECT 1"}));
  EXPECT_EQ(SourceLines("a\nb\r\rc"), (std::vector<std::string>{"a", "b", "c"}));
  // Each parameter-direction constant maps to a display name; the unknown-type constant gives
  // "Unknown".
  EXPECT_EQ(ParameterDirectionName(SQL_PARAM_INPUT), "Input");
  EXPECT_EQ(ParameterDirectionName(SQL_PARAM_INPUT_OUTPUT), "Input Output");
  EXPECT_EQ(ParameterDirectionName(SQL_PARAM_OUTPUT), "Output");
  EXPECT_EQ(ParameterDirectionName(SQL_RETURN_VALUE), "Return Value");
  EXPECT_EQ(ParameterDirectionName(SQL_PARAM_TYPE_UNKNOWN), "Unknown");
}

TEST_F(SqliteBrowse, SqliteHasNoProcedures) {
  // An empty list is expected from SQLite rather than an error.
  EXPECT_TRUE(StoredProcedureNames(db_).empty());
}

}  // namespace
}  // namespace qz
