// Table exports against real SQLite files: the text export's values and escaping, the
// persisted-recordset XML read back by a real XML parser, INSERT scripts run back through
// the sqlite3 program into an empty copy, empty tables, runs over several tables, and the
// stop between rows.
#include "database/table_export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "database/connection_string.h"
#include "database/stage2.h"
#include "platform/scripted_prompter.h"
#include "support/table_export_support.h"
#include "support/test_support.h"

namespace qz {
namespace {

// The layout the expected text is written in: month/day/year with '/', ':' in times, '.' as the
// decimal character and a 24-hour clock.
TableValueFormat UsFormat() {
  TableValueFormat f;
  f.order = DateOrder::MDY;
  f.formats.date_separator = '/';
  f.formats.time_separator = ':';
  f.formats.decimal = '.';
  f.formats.hour24 = true;
  return f;
}

// ISO dates: what every server reads back from a script.
TableValueFormat IsoFormat() {
  // Only the order and the date separator change, so times keep ':' and the 24-hour clock.
  TableValueFormat f = UsFormat();
  f.order = DateOrder::YMD;
  f.formats.date_separator = '-';
  return f;
}

// Rendering in these tests depends only on the field's class, so only that member is set.
TableField Field(FieldClass cls) {
  TableField f;
  f.cls = cls;
  return f;
}

// Runs the command through the shell and returns its standard output; error text appears only
// where the command redirects it with 2>&1. If the pipe cannot be opened the result is empty.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  // pclose waits for the command to finish before its output is compared.
  pclose(p);
  return out;
}

// Progress that stops the run at its n-th breath.
class StopAfter : public Progress {
 public:
  // Start is called in the constructor, so the object is already running when ExportTables gets
  // it. With StopAfter(10) on 30 rows exactly 10 rows are written, so there each row gives one
  // DoPump call.
  explicit StopAfter(int n) : Progress(std::chrono::milliseconds(0)), left_(n) { Start(); }

 protected:
  void DoPump() override {
    // Stop comes on the n-th call; "<=" also stops at the first call when n is zero or less.
    if (--left_ <= 0) Stop();
  }

 private:
  // Calls left before Stop.
  int left_;
};

TEST(TableValues, EachFieldClassRendersByItsRule) {
  struct Case {
    FieldClass cls;
    DbValue raw;
    const char* text;  // text export value (NULL: not asked)
    const char* sql;
  };
  // Each case gives the text export value and the script literal under UsFormat. Memo line ends of
  // every kind become CR LF in a script and the final one is dropped. 9007199254740993 is 2^53 +
  // 1, which a double cannot hold, so Largeint must keep it as text. Float keeps 15 significant
  // digits (1.23456789012346E17). A DateTime at midnight drops its time in text, and fractions of
  // a second are cut. A zero date, Blob and Bytes give NULL in a script.
  const Case cases[] = {
      {FieldClass::String, std::string("it's"), "it's", "'it''s'"},
      {FieldClass::Memo, std::string(""), "", "''"},
      {FieldClass::Memo, std::string("a\nb\r\nc\rd\r\n"), "a\nb\r\nc\rd\r\n", "'a\r\nb\r\nc\r\nd'"},
      {FieldClass::FixedChar, std::string("x\\y"), "x\\y", "'x\\y'"},
      {FieldClass::Integer, std::string("-42"), "-42", "-42"},
      {FieldClass::Largeint, std::string("9007199254740993"), "9007199254740993",
       "9007199254740993"},
      {FieldClass::Boolean, std::string("1"), "True", "True"},
      {FieldClass::Boolean, std::string("0"), "False", "False"},
      // Exact decimals keep every digit the server wrote, trailing zeros too.
      {FieldClass::BCD, std::string("52.40"), "52.40", "52.40"},
      {FieldClass::BCD, std::string("1000"), "1000", "1000"},
      {FieldClass::BCD, std::string("123456789012345678.123456"), "123456789012345678.123456",
       "123456789012345678.123456"},
      {FieldClass::BCD, std::string("-0.000000000000000001"), "-0.000000000000000001",
       "-0.000000000000000001"},
      {FieldClass::Currency, std::string("922337203685477.5807"), "922337203685477.5807",
       "922337203685477.5807"},
      {FieldClass::Float, std::string("0.1"), "0.1", "0.1"},
      {FieldClass::Float, std::string("1e20"), "1E20", "1E20"},
      {FieldClass::Float, std::string("0.00001"), "1E-5", "1E-5"},
      {FieldClass::Float, std::string("123456789012345678"), "1.23456789012346E17",
       "1.23456789012346E17"},
      {FieldClass::Date, std::string("1984-03-17"), "03/17/1984", "'03/17/1984 00:00:00'"},
      {FieldClass::DateTime, std::string("2024-02-28 18:05:00"), "02/28/2024 18:05:00",
       "'02/28/2024 18:05:00'"},
      {FieldClass::DateTime, std::string("2024-02-11 00:00:00"), "02/11/2024",
       "'02/11/2024 00:00:00'"},
      {FieldClass::DateTime, std::string("2024-02-11 07:08:09.250"), "02/11/2024 07:08:09",
       "'02/11/2024 07:08:09'"},
      {FieldClass::Time, std::string("10:30:00"), "10:30:00", "'10:30:00'"},
      {FieldClass::Date, std::string("0000-00-00"), "0000-00-00", "NULL"},
      {FieldClass::Blob, std::string("89504E47"), "", "NULL"},
      {FieldClass::Bytes, std::string("00"), "", "NULL"},
      {FieldClass::Integer, std::nullopt, nullptr, "NULL"},
      {FieldClass::String, std::nullopt, nullptr, "NULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FieldClassName(c.cls)) + " " + c.raw.value_or("NULL"));
    // A NULL raw value is never asked for text, since *c.raw needs a value.
    if (c.text) {
      EXPECT_EQ(TextExportValue(Field(c.cls), *c.raw, UsFormat()), c.text);
    }
    EXPECT_EQ(SqlScriptValue(Field(c.cls), c.raw, UsFormat()), c.sql);
  }
  // A number column of a database without strict types may hold any text: in a script it is
  // a string, never SQL of its own; real numbers stay bare.
  const struct {
    FieldClass cls;
    const char* raw;
    const char* sql;
  } untyped[] = {
      {FieldClass::Integer, "1); DROP TABLE a; --", "'1); DROP TABLE a; --'"},
      {FieldClass::Largeint, "it's", "'it''s'"},
      {FieldClass::Float, "x1", "'x1'"},
      {FieldClass::Float, "inf", "'inf'"},
      {FieldClass::BCD, "1 2", "'1 2'"},
      {FieldClass::Boolean, "yes; drop", "'yes; drop'"},
      {FieldClass::Integer, "-12", "-12"},
      {FieldClass::Float, "-2.5e-3", "-0.0025"},
      {FieldClass::Boolean, "1", "True"},
  };
  // Text that is not a well-formed number goes out as a quoted string literal, with its quote
  // doubled ("it's"); well-formed numbers are written bare and may be reformatted, as "-2.5e-3"
  // becomes "-0.0025".
  for (const auto& c : untyped)
    EXPECT_EQ(SqlScriptValue(Field(c.cls), std::string(c.raw), UsFormat()), c.sql) << c.raw;
  // Nor is such text cut to the number it starts with in the text layout.
  EXPECT_EQ(TextExportValue(Field(FieldClass::BCD), "1 2", UsFormat()), "1 2");
  // The whole text is kept; it is not cut at "12".
  EXPECT_EQ(TextExportValue(Field(FieldClass::Float), "12abc", UsFormat()), "12abc");
  // A comma as the decimal character; backslashes doubled where the server reads escapes.
  TableValueFormat comma = UsFormat();
  comma.formats.decimal = ',';
  // The decimal comma replaces the point, and the 17 integer digits of the BCD value survive.
  EXPECT_EQ(TextExportValue(Field(FieldClass::Float), "2.5", comma), "2,5");
  EXPECT_EQ(TextExportValue(Field(FieldClass::BCD), "12345678901234567.89", comma),
            "12345678901234567,89");
  TableValueFormat my = UsFormat();
  my.backslash_escapes = true;
  // With backslash escapes on, the backslash is doubled as well as the quote: x\y' becomes
  // 'x\\y'''.
  EXPECT_EQ(SqlScriptValue(Field(FieldClass::String), std::string("x\\y'"), my), "'x\\\\y'''");
  // Only the MariaDB and MySQL server names are expected to use backslash escapes.
  EXPECT_TRUE(ServerUsesBackslashEscapes("MariaDB"));
  EXPECT_TRUE(ServerUsesBackslashEscapes("MySQL"));
  EXPECT_FALSE(ServerUsesBackslashEscapes("PostgreSQL"));
  EXPECT_FALSE(ServerUsesBackslashEscapes("SQLite"));
}

class SqliteExport : public ::testing::Test {
 protected:
  // Three rows cover the awkward cases: row 1 has a CR LF and double quotes in note and a blob;
  // row 2 is mostly NULL with a midnight timestamp; row 3 has an empty name and an LF in note.
  void SetUp() override {
    path_ = dir_.File("export.db");
    db_.Open(test::SqliteDatabaseAt(path_));
    db_.Execute(CreateSql());
    db_.Execute("INSERT INTO " + db_.Quote(kTable) +
                " VALUES (1, 'a,b', 'say \"hi\"' || char(13, 10) || 'bye', 14.95, 0.65, "
                "'1984-03-17', '2024-01-05 09:12:00', 1, X'89504E47')");
    db_.Execute("INSERT INTO " + db_.Quote(kTable) +
                " VALUES (2, 'it''s', NULL, 1000, NULL, NULL, '2024-02-11 00:00:00', 0, NULL)");
    db_.Execute("INSERT INTO " + db_.Quote(kTable) +
                " VALUES (3, '', 'line1' || char(10) || 'line2', 0.5, 2.0, '2000-01-01', "
                "'2024-03-03 08:00:05', 0, NULL)");
  }

  // Also used to build the empty copy the scripts are run into, so the copy's columns match the
  // source.
  std::string CreateSql() {
    return "CREATE TABLE " + db_.Quote(kTable) +
           " (id INTEGER PRIMARY KEY, name VARCHAR(40), note TEXT, price DECIMAL(10,2), "
           "weight DOUBLE, born DATE, at TIMESTAMP, ok BOOLEAN, pic BLOB);";
  }

  // Uses whatever text_ and script_ hold at the time of the call, so a test sets its choices
  // first.
  TableRunReport Export(TableLayout layout, const std::string& target, bool folder,
                        const std::vector<std::string>& tables,
                        TableValueFormat values = UsFormat()) {
    TableExportOptions o;
    o.layout = layout;
    o.text = text_;
    o.script = script_;
    o.values = values;
    SilentProgress progress;
    return ExportTables(db_, tables, o, target, folder, prompter_, progress);
  }

  // The name holds a space, a single quote and a double quote, so quoting is tested in SQL
  // identifiers and in file names.
  const std::string kTable = "Export 'me\"";
  test::TempDir dir_;
  std::string path_;
  DbConnection db_;
  ScriptedPrompter prompter_;
  TextExportChoices text_;
  ScriptChoices script_;
};

TEST_F(SqliteExport, RowCountOfATableWithAnAwkwardName) {
  // The count query must quote the awkward name; a missing table throws DbError.
  EXPECT_EQ(TableRowCount(db_, kTable), 3);
  db_.Execute("CREATE TABLE empty_one (x INTEGER)");
  EXPECT_EQ(TableRowCount(db_, "empty_one"), 0);
  EXPECT_THROW(TableRowCount(db_, "no such table"), DbError);
}

TEST_F(SqliteExport, TextExportEscapesDelimitersAndKeepsColumnsInPlace) {
  std::string file = dir_.File("out.txt");
  // The default choices give a comma separator, '"' as delimiter and a header line.
  TableRunReport r = Export(TableLayout::Text, file, false, {kTable});
  EXPECT_TRUE(r.skipped.empty());
  EXPECT_EQ(r.rows, 3);
  // A delimiter inside a value is doubled ("say ""hi"""), and a line end inside a value becomes
  // one space so each row stays on one line. NULL and blob values are empty, the midnight
  // timestamp loses its time, weight 2.0 is written "2", and the header is not delimited.
  EXPECT_EQ(test::ReadFile(file),
            "id,name,note,price,weight,born,at,ok,pic\r\n"
            "\"1\",\"a,b\",\"say \"\"hi\"\" bye\",\"14.95\",\"0.65\",\"03/17/1984\","
            "\"01/05/2024 09:12:00\",\"True\",\"\"\r\n"
            "\"2\",\"it's\",\"\",\"1000\",\"\",\"\",\"02/11/2024\",\"False\",\"\"\r\n"
            "\"3\",\"\",\"line1 line2\",\"0.5\",\"2\",\"01/01/2000\",\"03/03/2024 08:00:05\","
            "\"False\",\"\"\r\n");
  // Python's csv reader finds every value where the header names it.
  std::string check = Shell(
      "python3 -c \"import csv,sys; rows=list(csv.reader(open(sys.argv[1], newline='')));"
      " print(len(rows), set(len(r) for r in rows), rows[1][2], rows[2][1])\" " +
      file);
  // "4 {9}" means four records, each nine fields long, followed by the note of row 1 and the name
  // of row 2.
  EXPECT_EQ(check, "4 {9} say \"hi\" bye it's\n");
}

TEST_F(SqliteExport, TextExportSeparatorAndDelimiterChoices) {
  struct Case {
    char separator;
    const char* delimiter;
    bool header;
    const char* second_line;
  };
  // A tab with an empty delimiter writes bare values and no header. The "'" delimiter doubles the
  // quote in it's, while the '"' delimiter leaves it alone.
  const Case cases[] = {
      {'\t', "", false, "2\tit's\t\t1000\t\t\t02/11/2024\tFalse\t"},
      {':', "'", true, "'2':'it''s':'':'1000':'':'':'02/11/2024':'False':''"},
      {'~', "\"", true, "\"2\"~\"it's\"~\"\"~\"1000\"~\"\"~\"\"~\"02/11/2024\"~\"False\"~\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delimiter);
    // Members by position: separator, delimiter, header.
    text_ = {c.separator, c.delimiter, c.header};
    std::string file = dir_.File("choices.txt");
    Export(TableLayout::Text, file, false, {kTable});
    std::string bytes = test::ReadFile(file);
    std::vector<std::string> lines;
    // Only text followed by CR LF counts as a line, which fits because the export ends every line,
    // the last included, with CR LF.
    for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(bytes.substr(at, end - at));
    ASSERT_EQ(lines.size(), c.header ? 4u : 3u);
    if (c.header) {
      EXPECT_EQ(lines[0], std::string("id") + c.separator + "name" + c.separator + "note" +
                              c.separator + "price" + c.separator + "weight" + c.separator +
                              "born" + c.separator + "at" + c.separator + "ok" + c.separator +
                              "pic");
    }
    EXPECT_EQ(lines[c.header ? 2 : 1], c.second_line);
  }
}

TEST_F(SqliteExport, XmlIsWellFormedAndReadsBackWithEveryValue) {
  std::string file = dir_.File("out.xml");
  TableRunReport r = Export(TableLayout::Xml, file, false, {kTable});
  EXPECT_TRUE(r.skipped.empty());
  // echo $? prints xmllint's exit status; with its messages joined to the output, anything but
  // "0\n" means it found a fault.
  EXPECT_EQ(Shell("xmllint --noout " + file + " 2>&1; echo $?"), "0\n");
  // The reader prints each column's position, name and type, then each row's attributes. NULL
  // values are absent, not empty, as row 2 shows. Dates are ISO with 'T' whatever the US layout
  // says, and CR LF inside note survives.
  std::string read = Shell("python3 " + std::string(QUINTARA_TEST_SOURCE_DIR) +
                           "/database/read_rowset.py " + file);
  EXPECT_EQ(
      read,
      "column\t1\tid\tint\n"
      "column\t2\tname\tstring\n"
      "column\t3\tnote\tstring\n"
      "column\t4\tprice\tnumber\n"
      "column\t5\tweight\tfloat\n"
      "column\t6\tborn\tdate\n"
      "column\t7\tat\tdateTime\n"
      "column\t8\tok\tboolean\n"
      "column\t9\tpic\tbin.hex\n"
      "row\tid=1\tname=a,b\tnote=say \"hi\"\\r\\nbye\tprice=14.95\tweight=0.65\tborn=1984-03-17\t"
      "at=2024-01-05T09:12:00\tok=True\tpic=89504E47\n"
      "row\tid=2\tname=it's\tprice=1000\tat=2024-02-11T00:00:00\tok=False\n"
      "row\tid=3\tname=\tnote=line1\\nline2\tprice=0.5\tweight=2.0\tborn=2000-01-01\t"
      "at=2024-03-03T08:00:05\tok=False\n");
}

// A space, a leading digit and angle brackets make these no XML names, yet the reader must get
// back the original names and the value <&>'" unchanged.
TEST_F(SqliteExport, XmlNamesThatAreNoXmlNamesKeepTheirNameAside) {
  db_.Execute("CREATE TABLE odd (\"order date\" DATE, \"1st\" INTEGER, \"<x>\" TEXT)");
  db_.Execute("INSERT INTO odd VALUES ('2024-01-02', 1, '<&>''\"')");
  std::string file = dir_.File("odd.xml");
  Export(TableLayout::Xml, file, false, {"odd"});
  std::string read = Shell("python3 " + std::string(QUINTARA_TEST_SOURCE_DIR) +
                           "/database/read_rowset.py " + file);
  EXPECT_EQ(read,
            "column\t1\torder date\tdate\n"
            "column\t2\t1st\tint\n"
            "column\t3\t<x>\tstring\n"
            "row\torder date=2024-01-02\t1st=1\t<x>=<&>'\"\n");
}

TEST_F(SqliteExport, InsertScriptRunsBackIntoAnEmptyCopy) {
  // ";" ends each statement here; with the default empty terminator no ';' is written.
  script_.terminator = ";";
  std::string file = dir_.File("out.sql");
  // ISO dates so the copy stores them in the form the source holds.
  TableRunReport r = Export(TableLayout::Sql, file, false, {kTable}, IsoFormat());
  EXPECT_TRUE(r.skipped.empty());
  std::string bytes = test::ReadFile(file);
  // The identifier's inner double quote is doubled ("Export 'me"""), CR LF stays raw in the
  // literal, the date gets 00:00:00, the Boolean is a bare True and the blob is NULL.
  EXPECT_EQ(bytes.substr(0, bytes.find(";\r\n") + 3),
            "INSERT INTO \"Export 'me\"\"\" ( \"id\", \"name\", \"note\", \"price\", \"weight\", "
            "\"born\", \"at\", \"ok\", \"pic\" )\r\n"
            "VALUES ( 1, 'a,b', 'say \"hi\"\r\nbye', 14.95, 0.65, '1984-03-17 00:00:00', "
            "'2024-01-05 09:12:00', True, NULL );\r\n");
  // The copy: same columns, no rows; then the script through the sqlite3 program.
  std::string copy_db = dir_.File("copy.db");
  test::WriteFile(dir_.File("schema.sql"), CreateSql());
  // With errors redirected, sqlite3 prints nothing when every statement succeeds.
  EXPECT_EQ(Shell("sqlite3 " + copy_db + " < " + dir_.File("schema.sql") + " 2>&1"), "");
  EXPECT_EQ(Shell("sqlite3 " + copy_db + " < " + file + " 2>&1"), "");
  DbConnection copy;
  copy.Open(test::SqliteDatabaseAt(copy_db));
  const std::string cols = "id, name, note, price, weight, born, at, ok, pic";
  QueryResult a = db_.Query("SELECT " + cols + " FROM " + db_.Quote(kTable) + " ORDER BY id");
  QueryResult b = copy.Query("SELECT " + cols + " FROM " + copy.Quote(kTable) + " ORDER BY id");
  ASSERT_EQ(b.rows.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // Columns 0 to 7 only; pic is checked below.
    for (std::size_t c = 0; c < 8; ++c) {
      SCOPED_TRACE(std::to_string(i) + "/" + std::to_string(c));
      // A prefix compare: "1984-03-17" must begin "1984-03-17 00:00:00".
      if (c == 5 || c == 6) {  // dates: the script gives them a time of day
        ASSERT_EQ(a.rows[i][c].has_value(), b.rows[i][c].has_value());
        if (a.rows[i][c]) EXPECT_EQ(b.rows[i][c]->substr(0, a.rows[i][c]->size()), *a.rows[i][c]);
      } else if (c == 2 && a.rows[i][c]) {  // the sqlite3 program reads CR LF as a line end
        std::string expected;
        for (char ch : *a.rows[i][c])
          if (ch != '\r') expected += ch;
        EXPECT_EQ(b.rows[i][c], expected);
      } else {
        EXPECT_EQ(b.rows[i][c], a.rows[i][c]);
      }
    }
    // The script writes blobs as NULL, so the copy cannot hold one.
    EXPECT_FALSE(b.rows[i][8]) << "binary values are written as NULL";
  }
}

TEST_F(SqliteExport, InsertScriptLeavesOutColumnsTheServerComputes) {
  // twice (VIRTUAL) and next (STORED) are computed, so the script must leave them out or the
  // inserts would fail.
  const std::string schema =
      "CREATE TABLE calc (id INTEGER PRIMARY KEY, n INTEGER, "
      "twice INTEGER GENERATED ALWAYS AS (n * 2) VIRTUAL, "
      "next INTEGER GENERATED ALWAYS AS (n + 1) STORED, name TEXT);";
  db_.Execute(schema);
  db_.Execute("INSERT INTO calc (id, n, name) VALUES (1, 5, 'a'), (2, 7, 'b')");
  script_.terminator = ";";
  const std::string file = dir_.File("calc.sql");
  Export(TableLayout::Sql, file, false, {"calc"});
  EXPECT_EQ(test::ReadFile(file).substr(0, test::ReadFile(file).find(";\r\n") + 3),
            "INSERT INTO \"calc\" ( \"id\", \"n\", \"name\" )\r\nVALUES ( 1, 5, 'a' );\r\n");
  const std::string copy_db = dir_.File("calc_copy.db");
  test::WriteFile(dir_.File("calc_schema.sql"), schema);
  EXPECT_EQ(Shell("sqlite3 " + copy_db + " < " + dir_.File("calc_schema.sql") + " 2>&1"), "");
  EXPECT_EQ(Shell("sqlite3 " + copy_db + " < " + file + " 2>&1"), "");
  DbConnection copy;
  copy.Open(test::SqliteDatabaseAt(copy_db));
  // The copy computes them itself: n = 5 gives twice 10 and next 6.
  EXPECT_EQ(copy.Query("SELECT id, n, twice, next, name FROM calc ORDER BY id").rows,
            (std::vector<DbRow>{{"1", "5", "10", "6", "a"}, {"2", "7", "14", "8", "b"}}));
}

TEST_F(SqliteExport, CommandLineAfterEveryNthRow) {
  db_.Execute("CREATE TABLE many (n INTEGER)");
  for (int i = 1; i <= 120; ++i) db_.Execute("INSERT INTO many VALUES (?)", {std::to_string(i)});
  script_.insert_command = true;
  script_.command = "GO";
  // With every = 50 on 120 rows, GO follows rows 50 and 100; 120 is no multiple of 50, so none
  // follows the last row.
  script_.every = 50;
  std::string file = dir_.File("many.sql");
  Export(TableLayout::Sql, file, false, {"many"});
  std::string bytes = test::ReadFile(file);
  std::vector<std::size_t> go_after;  // the row each command line follows
  std::size_t row = 0;
  for (std::size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
    std::string line = bytes.substr(at, end - at);
    // rfind(..., 0) == 0 tests for a leading "VALUES"; each row has one such line.
    if (line.rfind("VALUES", 0) == 0) ++row;
    if (line == "GO") go_after.push_back(row);
  }
  EXPECT_EQ(row, 120u);
  EXPECT_EQ(go_after, (std::vector<std::size_t>{50, 100}));
  // An empty command writes no command lines.
  script_.command = "";
  Export(TableLayout::Sql, file, false, {"many"});
  // No blank lines and, with the default terminator, no ';' at all.
  EXPECT_EQ(test::ReadFile(file).find("\r\n\r\n"), std::string::npos);
  EXPECT_EQ(test::ReadFile(file).find(";"), std::string::npos);
}

TEST_F(SqliteExport, EmptyTableGivesItsWarningAndNoFile) {
  db_.Execute("CREATE TABLE empty_one (x INTEGER)");
  // The fixture's prompter persists across both layouts, hence the clear at the top of each pass.
  for (TableLayout layout : {TableLayout::Text, TableLayout::Sql}) {
    prompter_.shown.clear();
    std::string file = dir_.File("empty.out");
    // An empty table gives exactly one Warning with its count, creates no file and adds no file to
    // the report.
    TableRunReport r = Export(layout, file, false, {"empty_one"});
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].text, "empty_one has 0 records.");
    EXPECT_EQ(prompter_.shown[0].kind, MessageKind::Warning);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(r.files.empty());
  }
}

TEST_F(SqliteExport, SeveralTablesIntoOneFileFollowOneAnother) {
  db_.Execute("CREATE TABLE second (x INTEGER)");
  db_.Execute("INSERT INTO second VALUES (7)");
  script_.terminator = ";";
  std::string file = dir_.File("both.sql");
  TableRunReport r = Export(TableLayout::Sql, file, false, {kTable, "second"});
  // Rows are summed over the tables: 3 + 1.
  EXPECT_EQ(r.rows, 4);
  std::string bytes = test::ReadFile(file);
  EXPECT_EQ(bytes.find("INSERT INTO \"Export"), 0u);
  EXPECT_NE(bytes.find("INSERT INTO \"second\" ( \"x\" )\r\nVALUES ( 7 );\r\n"), std::string::npos);
}

// A missing table is skipped with a reason beginning "gone: " and the tables after it are still
// written, one file per table named after the table.
TEST_F(SqliteExport, FolderRunListsTheTablesItSkipped) {
  db_.Execute("CREATE TABLE second (x INTEGER)");
  db_.Execute("INSERT INTO second VALUES (7)");
  std::string folder = dir_.File("out");
  std::filesystem::create_directory(folder);
  TableRunReport r = Export(TableLayout::Text, folder, true, {kTable, "gone", "second"});
  EXPECT_TRUE(std::filesystem::exists(folder + "/Export 'me\".txt"));
  EXPECT_EQ(test::ReadFile(folder + "/second.txt"), "x\r\n\"7\"\r\n");
  ASSERT_EQ(r.skipped.size(), 1u);
  EXPECT_EQ(r.skipped[0].first, "gone");
  EXPECT_NE(SkippedTablesText(r).find("gone: "), std::string::npos);
  EXPECT_EQ(r.files.size(), 2u);
  // '/' becomes '_', a name of ".." gets a leading '_', and the extension follows the layout: ".."
  // plus ".xml" gives "_...xml".
  EXPECT_EQ(TableFileName("/d", "a/b", TableLayout::Sql), "/d/a_b.SQL");
  EXPECT_EQ(TableFileName("/d/", "..", TableLayout::Xml), "/d/_...xml");
}

// An automation source is named after its table, a name from the database: it stays a file
// of the chosen folder whatever the name holds.
TEST(AutomationSourcePath, ATablesNameNeverLeavesTheFolder) {
  // Slashes and backslashes become '_' and a name of ".." gets a leading '_', so no result holds a
  // separator: "../../etc/cron.d/x" stays one file in /d.
  EXPECT_EQ(SourcePathFor("/d", "orders"), "/d/orders.qzs");
  EXPECT_EQ(SourcePathFor("/d", "../../etc/cron.d/x"), "/d/.._.._etc_cron.d_x.qzs");
  EXPECT_EQ(SourcePathFor("/d", "/abs"), "/d/_abs.qzs");
  EXPECT_EQ(SourcePathFor("/d", ".."), "/d/_...qzs");
  EXPECT_EQ(SourcePathFor("/d", "a\\b"), "/d/a_b.qzs");
}

// Two tables whose names differ only where a file name cannot follow ("a/b" and "a_b") go to
// the same file name: the second is skipped with its reason instead of replacing the first.
TEST_F(SqliteExport, TablesSharingAFileNameNeverReplaceEachOther) {
  db_.Execute("CREATE TABLE \"a/b\" (x INTEGER)");
  db_.Execute("INSERT INTO \"a/b\" VALUES (1)");
  db_.Execute("CREATE TABLE a_b (y INTEGER)");
  db_.Execute("INSERT INTO a_b VALUES (2)");
  std::string folder = dir_.File("out");
  std::filesystem::create_directory(folder);
  // "a/b" takes a_b.txt first, so a_b is skipped with a reason naming the file and the table that
  // holds it, and the file keeps x = 1.
  TableRunReport r = Export(TableLayout::Text, folder, true, {"a/b", "a_b"});
  EXPECT_EQ(test::ReadFile(folder + "/a_b.txt"), "x\r\n\"1\"\r\n");
  ASSERT_EQ(r.skipped.size(), 1u);
  EXPECT_EQ(r.skipped[0].first, "a_b");
  EXPECT_EQ(r.skipped[0].second, "its file " + folder + "/a_b.txt holds the table a/b of this run");
  EXPECT_EQ(r.files, std::vector<std::string>{folder + "/a_b.txt"});
}

TEST_F(SqliteExport, ScriptFileThatCannotBeMadeSaysSoAndTheRunGoesOn) {
  db_.Execute("CREATE TABLE second (x INTEGER)");
  db_.Execute("INSERT INTO second VALUES (7)");
  std::string folder = dir_.File("scripts");
  std::filesystem::create_directory(folder);
  // A folder in the file's place makes opening it fail: one Error message, "second" skipped, and
  // the next table still exported.
  std::filesystem::create_directory(folder + "/second.SQL");  // a folder where the file goes
  TableRunReport r = Export(TableLayout::Sql, folder, true, {"second", kTable});
  ASSERT_EQ(prompter_.shown.size(), 1u);
  EXPECT_EQ(prompter_.shown[0].text, "Error opening SQL file.");
  EXPECT_EQ(prompter_.shown[0].kind, MessageKind::Error);
  ASSERT_EQ(r.skipped.size(), 1u);
  EXPECT_EQ(r.skipped[0].first, "second");
  EXPECT_EQ(r.files, std::vector<std::string>{folder + "/Export 'me\".SQL"});
}

TEST_F(SqliteExport, StopEndsTheRunAfterTheCurrentRow) {
  db_.Execute("CREATE TABLE many (n INTEGER)");
  for (int i = 1; i <= 30; ++i) db_.Execute("INSERT INTO many VALUES (?)", {std::to_string(i)});
  TableExportOptions o;
  o.layout = TableLayout::Text;
  o.text = {',', "", false};
  // With 30 rows in "many", the run stops after its tenth row and never starts kTable; no
  // delimiter and no header leave bare numbers, one per line.
  StopAfter progress(10);
  std::string file = dir_.File("stopped.txt");
  TableRunReport r = ExportTables(db_, {"many", kTable}, o, file, false, prompter_, progress);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.rows, 10);
  std::string expected;
  for (int i = 1; i <= 10; ++i) expected += std::to_string(i) + "\r\n";
  EXPECT_EQ(test::ReadFile(file), expected);
}

// Rows read through the streaming second connection give the very bytes the main
// connection's rows give, in every layout; the report says which way they came.
TEST_F(SqliteExport, StreamedRowsGiveTheSameBytes) {
  // For each layout the helper returns two byte strings, and the second must equal the first.
  for (TableLayout layout : {TableLayout::Xml, TableLayout::Text, TableLayout::Sql}) {
    SCOPED_TRACE(static_cast<int>(layout));
    TableExportOptions o;
    o.layout = layout;
    o.values = UsFormat();
    const auto bytes = test::ExportBufferedAndStreamed(db_, kTable, o, dir_, prompter_, 3);
    EXPECT_EQ(bytes[1], bytes[0]);
  }
}

}  // namespace
}  // namespace qz
