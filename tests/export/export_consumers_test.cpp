// Exported files read back by real consumers: Python's csv module, sqlite3 running the SQL
// script, xmllint. The values hold quotes, separators, "&" and "<".
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "export_test_support.h"
#include "support/test_support.h"

namespace qz {
namespace {

using test::Field;
using test::Fill;

// Each value tests a consumer: an embedded double quote and comma for CSV, ";" and "," as
// separators, "&", "<" and ">" for XML, an apostrophe for SQL literals and a tab for tab-separated
// text.
const std::vector<std::string> kNasty = {"He said \"hi\", then left",
                                         "a;b,c",
                                         "Smith & Jones",
                                         "x<y>z",
                                         "O'Brien",
                                         "AT&T",
                                         "tab\there",
                                         "plain"};

// Joins the values with "|", which Fill reads as a list of values cycled over the rows; none of
// the values holds a "|".
std::string Join(const std::vector<std::string>& items) {
  std::string s;
  for (const auto& i : items) s += (s.empty() ? "" : "|") + i;
  return s;
}

// Runs a shell command; returns its standard output, or nullopt when it failed.
std::optional<std::string> Shell(const std::string& command) {
  // The output is read to end of file before pclose, which waits for the process. A non-zero exit
  // status maps to nullopt, just as a failed popen does.
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  int status = ::pclose(pipe);
  if (status != 0) return std::nullopt;
  return out;
}

// Writes each byte as two uppercase hex digits, matching what the Python script prints, so bytes
// outside ASCII are compared exactly.
std::string Hex(const std::string& s) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

class ConsumerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Fill(profile, {{"Text Value", "Characters", Join(kNasty)},
                   {"Amount", "Currencies", "$1,234.50|($7.25)"},
                   {"Flag", "Logical", "True|False"}});
  }
  // Writes exactly one row per kNasty value, so row i carries kNasty[i] while Amount and Flag
  // alternate with i.
  void Export(ExportSettings s, const std::string& file) {
    s.rows = static_cast<std::int64_t>(kNasty.size());
    test::WriteFile(dir.File(file), test::RunToMemory(profile, s).bytes);
  }
  DataProfile profile;
  test::TempDir dir;
};

TEST_F(ConsumerTest, PythonCsvReadsEveryValueBack) {
  // Each separator is passed to csv.reader. latin-1 maps every byte to one character, so the hex
  // round trip compares bytes and not a decoding.
  for (std::string sep : {",", ";", "\t"}) {
    ExportSettings s;
    s.layout = ExportLayout::Csv;
    s.separator = sep;
    Export(s, "out.csv");
    auto out = Shell(
        "python3 -c \"import csv,sys\n"
        "with open(sys.argv[1], newline='', encoding='latin-1') as f:\n"
        "  for row in csv.reader(f, delimiter=sys.argv[2]):\n"
        "    print(' '.join(v.encode('latin-1').hex().upper() for v in row))\" " +
        dir.File("out.csv") + " '" + sep + "'");
    ASSERT_TRUE(out) << "python3 failed";
    std::string expected = Hex("Text Value") + " " + Hex("Amount") + " " + Hex("Flag") + "\n";
    // Currency cells are reduced, "$1,234.50" to 1234.50 and "($7.25)" to -7.25, alternating on
    // even and odd rows.
    for (std::size_t i = 0; i < kNasty.size(); ++i)
      expected += Hex(kNasty[i]) + " " + Hex(i % 2 ? "-7.25" : "1234.50") + " " +
                  Hex(i % 2 ? "False" : "True") + "\n";
    EXPECT_EQ(*out, expected) << "separator " << Hex(sep);
  }
}

TEST_F(ConsumerTest, Sqlite3RunsTheScript) {
  // A quote in a field name must survive too.
  profile.SetCell(Col::Name, 2, "Amount \"net\"");
  ExportSettings s;
  s.layout = ExportLayout::Sql;
  s.table = "t";
  s.field_quote = "\"";
  s.value_quote = "'";
  s.terminator = ";";
  // The command line "SELECT 1", written after every third insert, must also run under sqlite3
  // -bail, which stops at the first error.
  s.sql_command = true;
  s.command = "SELECT 1";
  s.command_every = 3;
  Export(s, "out.sql");
  std::string db = dir.File("t.db");
  // Creates the table first, with the quote in the field name doubled, so that the script's
  // inserts match its columns.
  ASSERT_TRUE(Shell("sqlite3 " + db +
                    " 'CREATE TABLE t (\"Text Value\" TEXT, \"Amount \"\"net\"\"\" REAL, "
                    "Flag INTEGER)' < /dev/null"));
  ASSERT_TRUE(Shell("sqlite3 -bail " + db + " < " + dir.File("out.sql") + " > /dev/null"))
      << test::ReadFile(dir.File("out.sql"));
  auto out =
      Shell("sqlite3 " + db +
            " 'SELECT hex(\"Text Value\"), \"Amount \"\"net\"\"\", Flag FROM t ORDER BY rowid'");
  ASSERT_TRUE(out);
  std::string expected;
  for (std::size_t i = 0; i < kNasty.size(); ++i)
    expected += Hex(kNasty[i]) + (i % 2 ? "|-7.25|0\n" : "|1234.5|1\n");
  EXPECT_EQ(*out, expected);
}

TEST_F(ConsumerTest, XmllintAcceptsTheDocumentAndReadsTheValues) {
  // Gives the third field a name with "&" and "<>", and a first value that holds a triple double
  // quote.
  profile.SetCell(Col::Name, 3, "Flag & <State>");
  profile.SetCell(Col::Format, 3, "Yes \"\"\"|No");
  // Both whitespace rules must produce a document that xmllint accepts. The attribute name follows
  // the rule, giving "Text_Value" or "TextValue".
  for (auto ws : {WhitespaceRule::Convert, WhitespaceRule::Strip}) {
    ExportSettings s;
    s.layout = ExportLayout::Xml;
    s.xml.whitespace = ws;
    Export(s, "out.xml");
    ASSERT_TRUE(Shell("xmllint --noout " + dir.File("out.xml") + " 2>&1"))
        << test::ReadFile(dir.File("out.xml"));
    std::string name = ws == WhitespaceRule::Convert ? "Text_Value" : "TextValue";
    for (std::size_t i = 0; i < kNasty.size(); ++i) {
      auto out = Shell("xmllint --xpath 'string(//RECORD[" + std::to_string(i + 1) + "]/@" + name +
                       ")' " + dir.File("out.xml"));
      ASSERT_TRUE(out);
      EXPECT_EQ(*out, kNasty[i] + "\n");
    }
    auto flag = Shell("xmllint --xpath 'string(//RECORD[1]/@*[3])' " + dir.File("out.xml"));
    ASSERT_TRUE(flag);
    // The third attribute is picked by position because its name is rewritten. The middle quote of
    // the triple becomes "?", so the value reads Yes "?".
    EXPECT_EQ(*flag, "Yes \"?\"\n");
  }
}

}  // namespace
}  // namespace qz
