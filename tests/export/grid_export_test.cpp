// The build grid's text and SQL exports: the bytes of each writer on a small grid, the file
// read back by real consumers (Python's csv, sqlite3), the low-memory abort and a target that
// cannot be created.
#include "export/grid_export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "export/export_test_support.h"
#include "platform/error_log.h"
#include "platform/scripted_prompter.h"
#include "support/test_support.h"

namespace qz {
namespace {

using test::Field;

// Bundles a profile and a cell store with the grid's size. The unique_ptr members keep both
// objects at the same address when a Grid is moved out of MakeGrid.
struct Grid {
  std::unique_ptr<DataProfile> profile = std::make_unique<DataProfile>();
  std::unique_ptr<BuildStore> store = std::make_unique<BuildStore>();
  int rows = 0;
  int columns = 0;
};

// fields: name and type; cells: rows of texts, one per field.
Grid MakeGrid(const std::vector<std::pair<std::string, std::string>>& fields,
              const std::vector<std::vector<std::string>>& cells) {
  Grid g;
  std::vector<Field> list;
  // Each field is given the items "x"; the values written come from the store cells set below.
  for (const auto& [name, type] : fields) list.emplace_back(name, type, "x");
  test::Fill(*g.profile, list);
  g.columns = static_cast<int>(fields.size());
  g.rows = static_cast<int>(cells.size());
  // Store cells are 1-based in column and row, so cell (c, r) takes cells[r-1][c-1]. For example,
  // the second field of the first row is SetCellText(2, 1, ...).
  for (int r = 1; r <= g.rows; ++r)
    for (int c = 1; c <= g.columns; ++c)
      g.store->SetCellText(c, r,
                           cells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]);
  return g;
}

// Runs the text writer over the whole grid into memory with a silent progress and returns the
// bytes written.
std::string TextBytes(const Grid& g, const GridTextSettings& s) {
  const auto columns = ExportColumns(*g.profile);
  auto writer = MakeGridTextWriter(columns, s);
  MemorySink sink;
  SilentProgress progress;
  WriteGridRows(*g.store, g.columns, g.rows, *writer, sink, progress);
  return sink.Bytes();
}

// Same run for SQL, with GridSqlColumns in place of ExportColumns and a default ReduceChars.
std::string SqlBytes(const Grid& g, const GridSqlSettings& s) {
  const auto columns = GridSqlColumns(*g.profile);
  auto writer = MakeGridSqlWriter(*g.profile, columns, s, ReduceChars{});
  MemorySink sink;
  SilentProgress progress;
  WriteGridRows(*g.store, g.columns, g.rows, *writer, sink, progress);
  return sink.Bytes();
}

// Only quoting and header are set; separator and quote keep their defaults, which the expected
// bytes below show to be comma and double quote.
GridTextSettings Delimited(GridQuoting q, bool header = true) {
  GridTextSettings s;
  s.quoting = q;
  s.header = header;
  return s;
}

TEST(GridTextExport, DelimitedBytesInEveryQuotingMode) {
  // Row two checks that a quote inside quoted text is doubled. Row three puts the separator inside
  // both a text and a number.
  Grid g = MakeGrid({{"Name", "Characters"}, {"Amount", "Integers"}},
                    {{"abc", "12"}, {"say \"hi\"", "(12)"}, {"x,y", "1,234"}});
  struct Case {
    const char* what;
    GridTextSettings settings;
    std::string expected;
  };
  // With ";" as separator, "x,y" and "1,234" need no quotes, and the double quotes in row two are
  // not doubled because the quote is now an apostrophe.
  GridTextSettings semicolon_apostrophe = Delimited(GridQuoting::TextOnly);
  semicolon_apostrophe.separator = ";";
  semicolon_apostrophe.quote = "'";
  const Case cases[] = {
      {"text only: text quoted, numbers bare unless they hold the separator",
       Delimited(GridQuoting::TextOnly),
       "\"Name\",\"Amount\"\r\n\"abc\",12\r\n\"say \"\"hi\"\"\",(12)\r\n\"x,y\",\"1,234\"\r\n"},
      {"all fields: everything quoted", Delimited(GridQuoting::AllFields, false),
       "\"abc\",\"12\"\r\n\"say \"\"hi\"\"\",\"(12)\"\r\n\"x,y\",\"1,234\"\r\n"},
      {"csv only: numbers stripped, text quoted only where it must be",
       Delimited(GridQuoting::None),
       "Name,Amount\r\nabc,12\r\n\"say \"\"hi\"\"\",-12\r\n\"x,y\",1234\r\n"},
      {"other separator and quote", semicolon_apostrophe,
       "'Name';'Amount'\r\n'abc';12\r\n'say \"hi\"';(12)\r\n'x,y';1,234\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextBytes(g, c.settings), c.expected) << c.what;
}

TEST(GridTextExport, CsvOnlyKeepsTextAndDatesAndMarksNegativesRegionally) {
  // Headings hold minus signs, and the values mix text in parentheses, two date forms, a currency
  // in parentheses and a text with a line break.
  Grid g = MakeGrid({{"A-1", "Characters"}, {"B-2", "Dates"}, {"C-3", "Currencies"}},
                    {{"(a-b)", "2000-12-12", "($1,234.50)"}, {"line\nbreak", "12/12/2000", "-7"}});
  GridTextSettings s = Delimited(GridQuoting::None);
  // Every heading but the last loses its minus sign; text and date values keep theirs.
  EXPECT_EQ(TextBytes(g, s),
            "A1,B2,C-3\r\n(a-b),2000-12-12,-$1234.50\r\n\"line\nbreak\",12/12/2000,-7\r\n");
  // With negative_parentheses on, csv-only mode writes negatives as "(7)" and "($1234.50)" instead
  // of with a leading minus.
  s.grouping.negative_parentheses = true;
  s.header = false;
  EXPECT_EQ(TextBytes(g, s), "(a-b),2000-12-12,($1234.50)\r\n\"line\nbreak\",12/12/2000,(7)\r\n");
}

TEST(GridTextExport, SingleColumnQuotesFewerTypes) {
  // Pairs each type with whether its value is quoted in a one-column text-only export.
  const std::pair<const char*, bool> types[] = {
      {"Characters", true}, {"Binary", true}, {"Mixed", true},    {"People", true},
      {"Roman", false},     {"Masks", false}, {"Integers", false}};
  for (const auto& [type, quoted] : types) {
    Grid g = MakeGrid({{"F", type}}, {{"v"}});
    EXPECT_EQ(TextBytes(g, Delimited(GridQuoting::TextOnly)),
              quoted ? "\"F\"\r\n\"v\"\r\n" : "\"F\"\r\nv\r\n")
        << type;
  }
  // With two columns Roman and Masks values are quoted too.
  Grid g = MakeGrid({{"R", "Roman"}, {"M", "Masks"}}, {{"XII", "A-1"}});
  EXPECT_EQ(TextBytes(g, Delimited(GridQuoting::TextOnly, false)), "\"XII\",\"A-1\"\r\n");
}

TEST(GridTextExport, FixedWidthRightAlignedNeverCut) {
  Grid g = MakeGrid({{"A", "Characters"}, {"B", "Characters"}}, {{"abcdef", "xy"}, {"a", "b"}});
  GridTextSettings s;
  s.fixed = true;
  s.widths = {3, 5};
  // Widths 3 and 5 right-align each value: "a" becomes "  a" and "b" becomes "    b". "abcdef" is
  // longer than 3 and is written whole, then "xy" padded to 5 follows.
  EXPECT_EQ(TextBytes(g, s), "abcdef   xy\r\n  a    b\r\n");
}

TEST(GridSqlExport, ScriptBytes) {
  Grid g = MakeGrid({{"Name", "Characters"},
                     {"Amount", "Currencies"},
                     {"Sci", "Scientific"},
                     {"Ok", "Logical"},
                     {"Day", "Dates"}},
                    {{"O'Brien", "$1,234.50", "1.5E-3", "1", "12/12/2000"}});
  // The table and field names take field_quote; the values take apostrophes, and the currency
  // loses its "$" and grouping.
  GridSqlSettings s;
  s.table = "people";
  s.terminator = ";";
  s.field_quote = "\"";
  // Quotes inside a value are doubled; a date stays text rather than a division.
  EXPECT_EQ(SqlBytes(g, s),
            "INSERT INTO \"people\" (\"Name\",\"Amount\",\"Sci\",\"Ok\",\"Day\")\r\n"
            "VALUES('O''Brien',1234.50,'1.5E-3',1,'12/12/2000');\r\n");
}

// "command -v" exits 0 only when the program is found. Its output is discarded, so only the exit
// status counts.
bool HaveProgram(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(GridExportConsumers, SqliteRunsTheScriptAndPythonReadsTheCsv) {
  if (!HaveProgram("sqlite3") || !HaveProgram("python3"))
    GTEST_SKIP() << "sqlite3 or python3 missing";
  test::TempDir dir;
  Grid g = MakeGrid({{"Name", "Characters"}, {"Amount", "Integers"}, {"Note", "Characters"}},
                    {{"O'Brien, \"Jr\"", "-5", "NULL"}, {"plain", "1,000", ""}});
  GridSqlSettings sql;
  sql.table = "t";
  sql.terminator = ";";
  const auto sql_columns = GridSqlColumns(*g.profile);
  auto sql_writer = MakeGridSqlWriter(*g.profile, sql_columns, sql, ReduceChars{});
  SilentProgress progress;
  const std::string script = dir.File("t.sql");
  ASSERT_TRUE(
      ExportGridToFile(*g.store, g.columns, g.rows, *sql_writer, script, progress).error.empty());
  const std::string db = dir.File("t.db");
  const std::string out = dir.File("q.txt");
  // Creates a typed table, runs the script and queries it. typeof shows Amount arrived as an
  // integer, and "Note IS NULL" giving 0 for both rows shows neither "NULL" nor the empty cell
  // became SQL NULL.
  ASSERT_EQ(std::system(("sqlite3 " + db +
                         " 'CREATE TABLE t(Name TEXT, Amount INTEGER, Note TEXT)' && sqlite3 " +
                         db + " < " + script + " && sqlite3 -separator '|' " + db +
                         " 'SELECT Name, Amount + 0, typeof(Amount), Note IS NULL FROM t' > " + out)
                            .c_str()),
            0);
  EXPECT_EQ(test::ReadFile(out), "O'Brien, \"Jr\"|-5|integer|0\nplain|1000|integer|0\n");

  const auto columns = ExportColumns(*g.profile);
  for (GridQuoting q : {GridQuoting::None, GridQuoting::TextOnly, GridQuoting::AllFields}) {
    auto writer = MakeGridTextWriter(columns, Delimited(q));
    const std::string csv = dir.File("t.csv");
    ASSERT_TRUE(
        ExportGridToFile(*g.store, g.columns, g.rows, *writer, csv, progress).error.empty());
    const std::string py = dir.File("read.py");
    test::WriteFile(py,
                    "import csv,sys\nfor row in csv.reader(open(sys.argv[1], newline='')):\n"
                    "    print('|'.join(row))\n");
    ASSERT_EQ(std::system(("python3 " + py + " " + csv + " > " + out).c_str()), 0);
    // Only csv-only mode strips grouping, so "1,000" reads back as 1000. The quoting modes keep
    // the text, which Python reads as one field because it is quoted.
    const std::string amount = q == GridQuoting::None ? "1000" : "1,000";
    EXPECT_EQ(test::ReadFile(out),
              "Name|Amount|Note\nO'Brien, \"Jr\"|-5|NULL\nplain|" + amount + "|\n")
        << static_cast<int>(q);
  }
}

TEST(GridExportRun, LowMemoryAbortKeepsTheRowsWritten) {
  Grid g = MakeGrid({{"A", "Integers"}}, {{"1"}, {"2"}, {"3"}});
  FixedSystemFacts facts;
  // Total 100 with 1 available makes memory look short, and the prompter answers Abort when asked.
  facts.memory.total_physical = 100;
  facts.memory.available_physical = 1;
  ScriptedPrompter prompter;
  prompter.answers = {Answer::Abort};
  GridExportEnv env{&facts, &prompter, MemorySettings{}, ','};
  const auto columns = ExportColumns(*g.profile);
  auto writer = MakeGridTextWriter(columns, Delimited(GridQuoting::TextOnly, false));
  MemorySink sink;
  SilentProgress progress;
  GridExportResult r = WriteGridRows(*g.store, g.columns, g.rows, *writer, sink, progress, env);
  EXPECT_TRUE(r.aborted);
  // The row written before the abort stays in the sink, and the result counts it.
  EXPECT_EQ(r.rows, 1);
  EXPECT_EQ(sink.Bytes(), "1\r\n");
  EXPECT_EQ(prompter.LastText(), "Not all data was exported!");
}

TEST(GridExportRun, UncreatableFileIsLoggedAsSavingError) {
  Grid g = MakeGrid({{"A", "Integers"}}, {{"1"}});
  const auto columns = ExportColumns(*g.profile);
  auto writer = MakeGridTextWriter(columns, Delimited(GridQuoting::TextOnly));
  SilentProgress progress;
  // Clears the global log so the count below sees only this export's entry.
  TheErrorLog().Clear();
  GridExportResult r =
      ExportGridToFile(*g.store, 1, 1, *writer, "/nonexistent-folder/x.txt", progress);
  EXPECT_FALSE(r.error.empty());
  ASSERT_EQ(TheErrorLog().Lines().size(), 1u);
  // rfind from position 0 can only match at the start, so this checks that the line begins with
  // the prefix.
  EXPECT_EQ(TheErrorLog().Lines()[0].rfind("Error in Saving to file conversion ", 0), 0u);
}

}  // namespace
}  // namespace qz
