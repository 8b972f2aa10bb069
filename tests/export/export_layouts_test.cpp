// Each layout on small profiles, compared byte for byte.
#include <gtest/gtest.h>

#include "export/xml_export.h"
#include "export_test_support.h"
#include "platform/scripted_prompter.h"

namespace qz {
namespace {

using test::Field;
using test::Fill;
using test::RunToMemory;

// Sets only the layout and the row count, and everything else keeps its ExportSettings default;
// the CSV test shows that the default includes a header.
ExportSettings Settings(ExportLayout layout, std::int64_t rows) {
  ExportSettings s;
  s.layout = layout;
  s.rows = rows;
  return s;
}

class LayoutTest : public ::testing::Test {
 protected:
  // Rows cycle through each field's values: text with an embedded double quote, a currency
  // alternating a grouped positive and a parenthesised negative, and a fixed date.
  void SetUp() override {
    Fill(profile, {{"Name", "Characters", "one|say \"hi\""},
                   {"Amount", "Currencies", "$1,234.50|(5.00)"},
                   {"Day", "Dates", "12/12/2000"}});
  }
  DataProfile profile;
};

TEST_F(LayoutTest, CsvQuotesTextReducesNumbersAndDoublesQuotes) {
  auto run = RunToMemory(profile, Settings(ExportLayout::Csv, 2));
  EXPECT_TRUE(run.result.written);
  // "$1,234.50" reduces to 1234.50 and "(5.00)" to -5.00. Only text is quoted, with its inner
  // quotes doubled, and the date stays as written.
  EXPECT_EQ(run.bytes,
            "\"Name\",\"Amount\",\"Day\"\r\n"
            "\"one\",1234.50,12/12/2000\r\n"
            "\"say \"\"hi\"\"\",-5.00,12/12/2000\r\n");
}

// An empty text delimiter writes text bare and leaves its quotes alone. An empty separator runs
// the fields together, but a quoted text value still has its inner quotes doubled.
TEST_F(LayoutTest, DelimitedVariants) {
  struct Case {
    std::string sep, delim;
    bool header;
    std::string expected;
  } cases[] = {
      {"\t", "", false, "one\t1234.50\t12/12/2000\r\nsay \"hi\"\t-5.00\t12/12/2000\r\n"},
      {";", "'", true,
       "'Name';'Amount';'Day'\r\n'one';1234.50;12/12/2000\r\n'say \"hi\"';-5.00;12/12/2000\r\n"},
      {"", "\"", false, "\"one\"1234.5012/12/2000\r\n\"say \"\"hi\"\"\"-5.0012/12/2000\r\n"},
  };
  for (const auto& c : cases) {
    ExportSettings s = Settings(ExportLayout::Delimited, 2);
    s.separator = c.sep;
    s.text_delimiter = c.delim;
    s.header = c.header;
    EXPECT_EQ(RunToMemory(profile, s).bytes, c.expected) << "separator '" << c.sep << "'";
  }
}

// "1.234,5" loses its grouping dot and keeps its decimal comma, so in comma-separated output it
// must be enclosed in quotes, while "7" needs none.
TEST_F(LayoutTest, DecimalCommaNumberIsQuotedInCommaSeparatedOutput) {
  Fill(profile, {{"A", "Number", "1.234,5"}, {"B", "Number", "7"}});
  static RandomSource random;
  FormatSet formats;
  formats.decimal = ',';
  formats.thousands = '.';
  DateOrder date_order = DateOrder::MonthDayYear;
  MemorySink sink;
  SilentProgress progress;
  // The environment is built by hand here, rather than through RunToMemory, so that the format set
  // can use a decimal comma and dot grouping.
  ExportEnvironment env;
  env.registry = &test::ListRegistry();
  env.context.emplace(GenerationContext{random, formats, date_order});
  ExportSettings s = Settings(ExportLayout::Csv, 1);
  s.header = false;
  RunExport(profile, s, sink, progress, env);
  EXPECT_EQ(sink.Bytes(), "\"1234,5\",7\r\n");
}

// Numbers of every width, plain, negative, in parentheses and grouped with a currency sign,
// reduced in the row as CSV and tab-separated text write them; the expected text is the rule
// applied by hand: grouping and sign dropped, parentheses a minus.
TEST_F(LayoutTest, NumbersOfEveryWidthReduceInPlace) {
  const std::string digits = "9876543210987654321";
  std::string list;
  std::vector<std::string> reduced;
  // For each width from 1 to 19, a prefix of the digits yields four inputs, and reduced gets the
  // expected forms in the same order. For width 4 the inputs are 9876, -9876, (9876.5) and
  // $9,876.00, and the expected forms are 9876, -9876, -9876.5 and 9876.00.
  for (std::size_t w = 1; w <= digits.size(); ++w) {
    const std::string d = digits.substr(0, w);
    std::string grouped;
    for (std::size_t i = 0; i < w; ++i) {
      // A comma goes before position i when the digits from i onward number a multiple of three;
      // for width 4, i = 1 gives 9,876.
      if (i && (w - i) % 3 == 0) grouped += ',';
      grouped += d[i];
    }
    for (const std::string& v : {d, "-" + d, "(" + d + ".5)", "$" + grouped + ".00"}) {
      list += (list.empty() ? "" : "|") + v;
    }
    reduced.insert(reduced.end(), {d, "-" + d, "-" + d + ".5", d + ".00"});
  }
  Fill(profile, {{"N", "Currencies", list}, {"T", "Characters", "x"}});
  // The text column after each number checks that the row's remaining fields still follow the
  // reduced value.
  for (const auto& [layout, sep, quote] :
       {std::tuple{ExportLayout::Csv, ",", "\""}, std::tuple{ExportLayout::Delimited, "\t", ""}}) {
    ExportSettings s = Settings(layout, static_cast<std::int64_t>(reduced.size()));
    s.separator = sep;
    s.text_delimiter = quote;
    s.header = false;
    std::string expected;
    for (const std::string& r : reduced) expected += r + sep + quote + "x" + quote + "\r\n";
    EXPECT_EQ(RunToMemory(profile, s).bytes, expected) << LayoutOf(layout).key;
  }
}

TEST_F(LayoutTest, OneColumnProfileHasNoSeparatorsInAnyLayout) {
  Fill(profile, {{"Only", "Characters", "abc"}});
  // With one field no separator is written. The delimited layout still quotes with a double quote
  // because Settings keeps the default text delimiter, and the fixed-width value is padded to
  // five.
  for (auto layout : {ExportLayout::Delimited, ExportLayout::Csv, ExportLayout::FixedWidth}) {
    ExportSettings s = Settings(layout, 2);
    s.separator = ";";
    s.header = false;
    std::string expected =
        layout == ExportLayout::FixedWidth ? "abc  \r\nabc  \r\n" : "\"abc\"\r\n\"abc\"\r\n";
    EXPECT_EQ(RunToMemory(profile, s).bytes, expected) << LayoutOf(layout).key;
  }
  // Three rows with a command after every row. No command text is set, and the expected output
  // holds only the inserts, with bare field names and single-quoted values.
  ExportSettings sql = Settings(ExportLayout::Sql, 3);
  sql.table = "T";
  sql.sql_command = true;
  sql.command_every = 1;
  EXPECT_EQ(RunToMemory(profile, sql).bytes,
            "INSERT INTO T (Only)\r\nVALUES('abc')\r\nINSERT INTO T (Only)\r\nVALUES('abc')\r\n"
            "INSERT INTO T (Only)\r\nVALUES('abc')\r\n");
}

// The widths are 3, 8 and 6: "abcdef" is cut to "abc", "ab" is padded, the date loses its slashes
// to fit "12122000", and "($5.25)" becomes -5.25 padded to six. The fixed-width header lists the
// names separated by commas.
TEST_F(LayoutTest, FixedWidthCutsPadsAndAligns) {
  Fill(profile, {{"Code", "Characters", "abcdef|ab", "3"},
                 {"Day", "Dates", "12/12/2000", "8"},
                 {"Cost", "Currencies", "($5.25)", "6"}});
  ExportSettings left = Settings(ExportLayout::FixedWidth, 2);
  left.header = true;
  EXPECT_EQ(RunToMemory(profile, left).bytes,
            "Code,Day,Cost\r\nabc12122000-5.25 \r\nab 12122000-5.25 \r\n");
  ExportSettings right = Settings(ExportLayout::FixedWidth, 2);
  right.header = false;
  // Right alignment pads on the left, giving " ab" and " -5.25".
  right.alignment = Alignment::Right;
  EXPECT_EQ(RunToMemory(profile, right).bytes, "abc12122000 -5.25\r\n ab12122000 -5.25\r\n");
}

// A reduction never changes what a value means: the exponent stays, and a date holding a
// month name is written whole, as text where the layout quotes text.
TEST_F(LayoutTest, ReductionKeepsExponentsAndNamedDatesInEveryLayout) {
  // The widths 13, 11 and 7 fit each value exactly, so any change in length would show as a cut or
  // as padding.
  Fill(profile, {{"Sci", "Scientific", "1.2345678e+04", "13"},
                 {"Day", "Dates", "12/Dec/2000", "11"},
                 {"Cost", "Currencies", "$1,234.50", "7"}});
  struct Case {
    ExportLayout layout;
    std::string row;
  } cases[] = {
      {ExportLayout::Csv, "1.2345678e+04,\"12/Dec/2000\",1234.50\r\n"},
      {ExportLayout::Delimited, "1.2345678e+04;'12/Dec/2000';1234.50\r\n"},
      {ExportLayout::FixedWidth, "1.2345678e+0412/Dec/20001234.50\r\n"},
      {ExportLayout::Sql,
       "INSERT INTO T (Sci,Day,Cost)\r\nVALUES(1.2345678e+04,'12/Dec/2000',1234.50)\r\n"},
      {ExportLayout::Xml,
       "   <RECORD Sci=\"1.2345678e+04\" Day=\"12/Dec/2000\" Cost=\"1234.50\"/>\r\n"},
  };
  for (const auto& c : cases) {
    ExportSettings s = Settings(c.layout, 1);
    s.header = false;
    // Only the delimited layout needs its separator and text delimiter set. The table name is set
    // for every case, but only SQL writes it.
    if (c.layout == ExportLayout::Delimited) {
      s.separator = ";";
      s.text_delimiter = "'";
    }
    s.table = "T";
    const std::string bytes = RunToMemory(profile, s).bytes;
    // Searches rather than compares, because headers, the XML preamble and SQL insert lines
    // surround the row.
    EXPECT_NE(bytes.find(c.row), std::string::npos) << LayoutOf(c.layout).key << ": " << bytes;
  }
}

// The cut is the layout, but the person is told: which fields, how many values, in the
// run's result, the error log and a warning box.
TEST_F(LayoutTest, FixedWidthCountsCutValuesAndSaysSo) {
  // Code cuts one value ("abcdef") over two rows, and Name cuts "xyz" in both rows, which gives
  // the counts 1 and 2.
  Fill(profile, {{"Code", "Characters", "abcdef|ab", "3"},
                 {"Day", "Dates", "12/12/2000", "8"},
                 {"Name", "Characters", "xyz", "2"}});
  const std::string warning = "Values longer than their Width were cut: Code 1, Name 2";
  ErrorLog log;
  auto run = RunToMemory(profile, Settings(ExportLayout::FixedWidth, 2), &log);
  EXPECT_EQ(run.bytes, "Code,Day,Name\r\nabc12122000xy\r\nab 12122000xy\r\n");
  EXPECT_EQ(run.result.warning, warning);
  // The log line puts a fixed context text in front of the same warning.
  EXPECT_EQ(log.Lines(), std::vector<std::string>{
                             "Error in Setting fixed display text export conversion " + warning});
  ScriptedPrompter prompter;
  // Exactly one box is shown, a warning carrying the result's text.
  ShowExportResult(prompter, run.result);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, warning);
  EXPECT_EQ(prompter.shown[0].kind, MessageKind::Warning);
  // Nothing is cut elsewhere, and nothing to say when every value fits.
  EXPECT_EQ(RunToMemory(profile, Settings(ExportLayout::Csv, 2)).result.warning, "");
  Fill(profile, {{"Code", "Characters", "abc", "3"}});
  // Every value fits width 3, so the fixed-width warning is empty too.
  EXPECT_EQ(RunToMemory(profile, Settings(ExportLayout::FixedWidth, 2)).result.warning, "");
}

// Starts follow from the widths: A covers 1 to 5, B starts at 6 and C at 11. A gap is reported by
// the names of the fields on either side of it.
TEST(FixedTable, StartsRunOnAndGapsAreReported) {
  DataProfile p;
  Fill(p, {{"A", "Characters", "x", "5"},
           {"B", "Characters", "x", "5"},
           {"C", "Characters", "x", "2"}});
  auto table = FixedTableOf(ExportColumns(p));
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[1].start, 6);
  EXPECT_EQ(table[2].start, 11);
  EXPECT_TRUE(FixedTableGaps(table).empty());
  // C starting at 12 leaves column 11 unused after B, which covers 6 to 10.
  std::vector<FixedField> gappy = {{"A", 1, 5}, {"B", 6, 5}, {"C", 12, 2}};
  EXPECT_EQ(FixedTableGaps(gappy), std::vector<std::string>{"There is a gap between B and C"});
  // B at 7 ends at 11, which closes the B–C gap, so only A–B is reported.
  gappy[1].start = 7;
  EXPECT_EQ(FixedTableGaps(gappy), std::vector<std::string>{"There is a gap between A and B"});
}

// Three rows with a command every 2, so "GO" follows the second insert and takes the terminator
// too. Logical "True" goes bare and "x y" is quoted. Apostrophes in values are doubled, while the
// double-quoted field name keeps its apostrophe single.
TEST_F(LayoutTest, SqlScriptWithCommandLinesAndEscaping) {
  Fill(profile, {{"Na'me", "Characters", "O'Brien"},
                 {"Ok", "Logical", "True|x y"},
                 {"Cost", "Currencies", "$1,234.50"},
                 {"Day", "Dates", "12/12/2000"}});
  ExportSettings s = Settings(ExportLayout::Sql, 3);
  s.table = "People";
  s.field_quote = "\"";
  s.value_quote = "'";
  s.terminator = ";";
  s.sql_command = true;
  s.command = "GO";
  s.command_every = 2;
  const std::string insert = "INSERT INTO \"People\" (\"Na'me\",\"Ok\",\"Cost\",\"Day\")\r\n";
  EXPECT_EQ(RunToMemory(profile, s).bytes,
            insert + "VALUES('O''Brien',True,1234.50,'12/12/2000');\r\n" + insert +
                "VALUES('O''Brien','x y',1234.50,'12/12/2000');\r\nGO;\r\n" + insert +
                "VALUES('O''Brien',True,1234.50,'12/12/2000');\r\n");
  // With a single quote as the field quote, the apostrophe in the name is doubled, giving
  // 'Na''me'.
  s.field_quote = "'";
  s.sql_command = false;
  s.rows = 1;
  EXPECT_EQ(RunToMemory(profile, s).bytes.substr(0, 47),
            "INSERT INTO 'People' ('Na''me','Ok','Cost','Day");
}

// The table name is quoted as the field names are: a name holding the quote or SQL of its
// own stays one name; a qualified name keeps its parts; without a quote it goes as given.
TEST_F(LayoutTest, SqlTableNameTakesTheFieldNameQuote) {
  // Examples: my "odd" t becomes "my ""odd"" t", and sales.orders becomes "sales"."orders", each
  // part quoted separately.
  Fill(profile, {{"Id", "Integers", "I"}});
  ExportSettings s = Settings(ExportLayout::Sql, 1);
  const struct {
    const char* table;
    const char* quote;
    const char* insert;
  } cases[] = {
      {"t (Id) VALUES(1); DROP TABLE t; --", "\"",
       "INSERT INTO \"t (Id) VALUES(1); DROP TABLE t; --\" (\"Id\")\r\n"},
      {"my \"odd\" t", "\"", "INSERT INTO \"my \"\"odd\"\" t\" (\"Id\")\r\n"},
      {"sales.orders", "\"", "INSERT INTO \"sales\".\"orders\" (\"Id\")\r\n"},
      {"it's", "'", "INSERT INTO 'it''s' ('Id')\r\n"},
      {"Plain", "", "INSERT INTO Plain (Id)\r\n"},
  };
  for (const auto& c : cases) {
    s.table = c.table;
    s.field_quote = c.quote;
    const std::string bytes = RunToMemory(profile, s).bytes;
    // Compares only the first line, up to and including its CR LF.
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n") + 2), c.insert) << c.table;
  }
}

// Only what SQL reads as a literal goes bare; any other word would be taken for a column name.
TEST_F(LayoutTest, SqlLogicalIsBareOnlyWhenItIsALiteral) {
  // Nine rows with one value each: True, FALSE, 1, 0 and -1 go bare with their case kept, while
  // Yes, No, On and T are quoted.
  Fill(profile, {{"Ok", "Logical", "True|FALSE|Yes|No|1|0|-1|On|T"}});
  ExportSettings s = Settings(ExportLayout::Sql, 9);
  s.table = "T";
  std::string values;
  const std::string bytes = RunToMemory(profile, s).bytes;
  // Collects the text between each "VALUES(" and the next ")"; the loop ends when find returns
  // npos.
  for (std::size_t pos = 0; (pos = bytes.find("VALUES(", pos)) != std::string::npos; pos += 7)
    values += bytes.substr(pos + 7, bytes.find(')', pos) - pos - 7) + " ";
  EXPECT_EQ(values, "True FALSE 'Yes' 'No' 1 0 -1 'On' 'T' ");
}

// Convert turns a space into "_" and Strip drops it. Under both rules a leading digit or "xml"
// gets a "_" prefix, "<" and "&" become "_", and an empty name becomes "_".
TEST(XmlNames, StripConvertAndValidNames) {
  XmlOptions convert;
  XmlOptions strip;
  strip.whitespace = WhitespaceRule::Strip;
  struct Case {
    std::string name, converted, stripped;
  } cases[] = {
      {"First Name", "First_Name", "FirstName"},
      {"2nd Line", "_2nd_Line", "_2ndLine"},
      {"a<b&c", "a_b_c", "a_b_c"},
      {"xmlData", "_xmlData", "_xmlData"},
      {"", "_", "_"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XmlFieldName(c.name, convert), c.converted);
    EXPECT_EQ(XmlFieldName(c.name, strip), c.stripped);
  }
  EXPECT_FALSE(ValidConvertChar(' '));
}

// Known types map to the written XML type names. With no type, "People" is written as given while
// "Bogus" becomes "Unknown".
TEST(XmlTypes, WrittenTypeNames) {
  EXPECT_EQ(XmlTypeName("Currencies", TSelectTypez::Currencies), "Currency");
  EXPECT_EQ(XmlTypeName("Number", TSelectTypez::Number), "Float");
  EXPECT_EQ(XmlTypeName("LongInteger", TSelectTypez::LongInteger), "Integer");
  EXPECT_EQ(XmlTypeName("Scientific", TSelectTypez::Scientific), "Text");
  EXPECT_EQ(XmlTypeName("Crypto", TSelectTypez::Crypto), "Unknown");
  EXPECT_EQ(XmlTypeName("People", std::nullopt), "People");
  EXPECT_EQ(XmlTypeName("Bogus", std::nullopt), "Unknown");
}

// One record gives 23 lines. lines[0] is the declaration, a comment runs from lines[1] to
// lines[7], lines[8] is blank, and the metadata and records follow.
TEST_F(LayoutTest, XmlDocumentStructureAndRecords) {
  Fill(profile, {{"Order Date", "Dates", "dd/mm/yyyy", "10"},
                 {"Firm", "Characters", "Smith & Jones"},
                 {"Cost", "Currencies", "$1,234.50"}});
  ExportSettings s = Settings(ExportLayout::Xml, 1);
  std::string doc = RunToMemory(profile, s).bytes;
  std::vector<std::string> lines;
  for (std::size_t pos = 0, end; (end = doc.find("\r\n", pos)) != std::string::npos; pos = end + 2)
    lines.push_back(doc.substr(pos, end - pos));
  ASSERT_EQ(lines.size(), 23u) << doc;
  EXPECT_EQ(lines[0], "<?xml version=\"1.0\" standalone=\"yes\"?>");
  EXPECT_EQ(lines[1], "<!--");
  EXPECT_EQ(lines[7].substr(lines[7].size() - 4), " -->");
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9], "<DATAPACKET Version=\"2.0\">");
  EXPECT_EQ(lines[10], " <METADATA>");
  EXPECT_EQ(lines[12], "   <STRUCTURE>");
  EXPECT_EQ(lines[13],
            "    <ATTRIBUTES AttributeName=\"Order_Date\" AttributeType=\"Date\"  "
            "AttributeFormat=\"dd/mm/yyyy\"  AttributeRange=\"Rand\"  AttributeStart=\"\"  "
            "AttributeStop=\"\"  AttributeOrder=\"\" AttributeWidth=\"10\"/>");
  EXPECT_EQ(lines[16], "   </STRUCTURE>");
  EXPECT_EQ(lines[19], " <RECORDS>");
  EXPECT_EQ(lines[20],
            "   <RECORD Order_Date=\"dd/mm/yyyy\" Firm=\"Smith &amp; Jones\" Cost=\"1234.50\"/>");
  EXPECT_EQ(lines[21], " </RECORDS>");
  EXPECT_EQ(lines[22], "</DATAPACKET>");

  // Turning off range, start, stop and order removes those attributes and leaves only format and
  // width after the type.
  s.xml.range = s.xml.start = s.xml.stop = s.xml.order = false;
  s.xml.whitespace = WhitespaceRule::Strip;
  doc = RunToMemory(profile, s).bytes;
  EXPECT_NE(doc.find("    <ATTRIBUTES AttributeName=\"OrderDate\" AttributeType=\"Date\"  "
                     "AttributeFormat=\"dd/mm/yyyy\" AttributeWidth=\"10\"/>\r\n"),
            std::string::npos);
}

TEST_F(LayoutTest, XmlEscapesEveryAttributeValueAfterTheTripleQuoteReplacement) {
  // The last value ends in bytes 0xE9 and 0x80, which are written as &#233; and &#8364;.
  Fill(profile, {{"V", "Characters", "a<b|AT&T|say \"hi\"|x\"\"\"y|caf\xE9 \x80"}});
  std::string doc = RunToMemory(profile, Settings(ExportLayout::Xml, 5)).bytes;
  for (const char* rec : {" V=\"a&lt;b\"/>", " V=\"AT&amp;T\"/>", " V=\"say &quot;hi&quot;\"/>",
                          " V=\"x&quot;?&quot;y\"/>", " V=\"caf&#233; &#8364;\"/>"})
    EXPECT_NE(doc.find(rec), std::string::npos) << rec;
}

TEST_F(LayoutTest, XmlWrapLimitGrowsAcrossRecords) {
  std::vector<Field> fields;
  for (int i = 0; i < 8; ++i)
    fields.push_back({"F" + std::to_string(i), "Characters", std::string(40, 'a' + i)});
  Fill(profile, fields);
  std::string doc = RunToMemory(profile, Settings(ExportLayout::Xml, 2)).bytes;
  // Each field adds 46 characters to "   <RECORD" (10): the first record passes 250 after
  // its sixth field; the second, facing a limit of 500, does not wrap at all.
  std::string first = "      <RECORD";
  // 10 + 6 * 46 = 286 passes 250 after F5. The first record is therefore indented three more
  // spaces and continues on a new line that starts with one space. The second record, at 10 + 8 *
  // 46 = 378, stays under 500 on one line.
  for (int i = 0; i < 6; ++i)
    first += " F" + std::to_string(i) + "=\"" + std::string(40, 'a' + i) + "\"";
  first += "\r\n F6=\"" + std::string(40, 'g') + "\" F7=\"" + std::string(40, 'h') + "\"/>\r\n";
  std::string second = "   <RECORD";
  for (int i = 0; i < 8; ++i)
    second += " F" + std::to_string(i) + "=\"" + std::string(40, 'a' + i) + "\"";
  second += "/>\r\n";
  EXPECT_NE(doc.find(" <RECORDS>\r\n" + first + second + " </RECORDS>"), std::string::npos) << doc;
}

}  // namespace
}  // namespace qz
