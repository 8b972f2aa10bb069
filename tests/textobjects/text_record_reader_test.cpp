/*
 * Checks the record reader that splits text object files into fields, the byte layer that turns
 * UTF-8 files into Windows-1252 text, and the file read that joins the two. Settings come from
 * Csv, with a comma, a double-quote delimiter, a title line and optional stripping, or from Plain,
 * which has no delimiter, so quotes are ordinary text. ReadTextObjectFile yields converted text
 * that ReadAllRecords, or a TextRecordReader pulling one record per Next, then splits. The last
 * test feeds the reader a file written by Python's csv module.
 */
#include "textobjects/text_record_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/test_support.h"
#include "textobjects/text_file_bytes.h"

namespace qz {
namespace {

using Records = std::vector<std::vector<std::string>>;

TextObjectSettings Csv(bool strip = true) {
  return {',', '"', true, strip};
}
TextObjectSettings Plain(char separator = ',') {
  return {separator, std::nullopt, true, false};
}

struct ReaderCase {
  const char* what;
  std::string text;
  TextObjectSettings settings;
  Records records;
};

TEST(TextRecordReader, SmallFiles) {
  // Each case gives the input text, the settings and the full list of records; a title line is
  // still returned as a record here, as the header-only case shows.
  const std::vector<ReaderCase> cases = {
      {"splitting rule: empty middle field", "a,,b\n", Plain(), {{"a", "", "b"}}},
      {"trailing separator gives an empty field", "a,\n", Plain(), {{"a", ""}}},
      {"line without the separator", "abc\n", Plain(), {{"abc"}}},
      {"empty line is one empty field", "a\n\nb\n", Plain(), {{"a"}, {""}, {"b"}}},
      {"missing final newline", "a,b\nc,d", Plain(), {{"a", "b"}, {"c", "d"}}},
      {"CR LF lines", "a,b\r\nc,d\r\n", Plain(), {{"a", "b"}, {"c", "d"}}},
      {"CR-only lines", "a,b\rc,d\r", Plain(), {{"a", "b"}, {"c", "d"}}},
      {"tab separator", "a\tb,c\n", Plain('\t'), {{"a", "b,c"}}},
      {"empty file", "", Csv(), {}},
      {"header line only", "Name,Code\r\n", Csv(), {{"Name", "Code"}}},
      {"quoted separator stays in its field", "\"x\",\"1,5\"\n", Csv(), {{"x", "1,5"}}},
      {"doubled delimiter stands for itself",
       "\"say \"\"hi\"\"\",2\n",
       Csv(),
       {{"say \"hi\"", "2"}}},
      {"quoted line break",
       "\"two\r\nlines\",b\r\nc,d\r\n",
       Csv(),
       {{"two\r\nlines", "b"}, {"c", "d"}}},
      {"empty quoted and unquoted fields", "\"\",,\"\"\n", Csv(), {{"", "", ""}}},
      {"quote inside an unquoted field is text", "ab\"c,d\n", Csv(), {{"ab\"c", "d"}}},
      {"unclosed quote runs to the end", "\"abc,d\n", Csv(), {{"abc,d\n"}}},
      {"without stripping the field keeps its quotes",
       "\"x\",\"1,5\"\n",
       Csv(false),
       {{"\"x\"", "\"1,5\""}}},
      {"single quote delimiter",
       "'a,b';c\n",
       TextObjectSettings{';', '\'', true, true},
       {{"a,b", "c"}}},
      {"data-file header lines are skipped",
       "Warning, modifying this data may cause unpredictable "
       "errors!\r\nSVK2AH\tx\r\nAsTypeVK2@\r\n1,2\r\n",
       Plain(),
       {{"1", "2"}}},
      {"Windows-1252 bytes pass unchanged", "caf\xE9,\x80\n", Plain(), {{"caf\xE9", "\x80"}}},
  };
  // Lines may end in CR LF, CR alone or LF, and an empty line still counts as a record of one
  // empty field; an unclosed quote keeps everything to the end, newline included, in one field.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Bytes above 127 pass through unchanged, because the reader works on Windows-1252 text.
    EXPECT_EQ(ReadAllRecords(c.text, c.settings), c.records);
  }
}

TEST(TextFileBytes, Utf8WithAndWithoutMarkBecomesWindows1252) {
  struct Case {
    std::string bytes;
    TextFileEncoding encoding;
    std::string text;
  };
  // UTF-8 with or without a byte order mark is converted and the mark dropped; a character with no
  // Windows-1252 form becomes '?'; bytes that are not valid UTF-8, an overlong form among them,
  // are taken as Windows-1252 and kept.
  const std::vector<Case> cases = {
      {"\xEF\xBB\xBF"
       "caf\xC3\xA9,\xE2\x82\xAC\n",
       TextFileEncoding::Utf8Bom, "caf\xE9,\x80\n"},
      {"caf\xC3\xA9\n", TextFileEncoding::Utf8, "caf\xE9\n"},
      {"\xE4\xB8\xAD\n", TextFileEncoding::Utf8, "?\n"},          // no such letter in Windows-1252
      {"caf\xE9\n", TextFileEncoding::Windows1252, "caf\xE9\n"},  // not valid UTF-8
      {"plain\n", TextFileEncoding::Windows1252, "plain\n"},
      {"\xC0\xAF", TextFileEncoding::Windows1252, "\xC0\xAF"},  // an overlong form is no UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(DetectTextEncoding(c.bytes), c.encoding);
    EXPECT_EQ(ToWindows1252(c.bytes, c.encoding), c.text);
  }
}

TEST(TextFileBytes, ReadsRegularFilesOnly) {
  test::TempDir dir;
  std::string text, error;
  // Both a missing file and a directory fail; the missing file's error names its path.
  EXPECT_FALSE(ReadTextObjectFile(dir.File("missing.csv"), text, error));
  EXPECT_EQ(error, "File " + dir.File("missing.csv") + " not found");
  EXPECT_FALSE(ReadTextObjectFile(dir.Path().string(), text, error));
  test::WriteFile(dir.File("bom.csv"),
                  "\xEF\xBB\xBF"
                  "\xC3\xA9t\xC3\xA9,x\r\n");
  ASSERT_TRUE(ReadTextObjectFile(dir.File("bom.csv"), text, error));
  // The mark is dropped and each two-byte UTF-8 é becomes one byte.
  EXPECT_EQ(ReadAllRecords(text, Csv()), (Records{{"\xE9t\xE9", "x"}}));
}

TEST(TextRecordReader, HundredThousandLines) {
  std::string text;
  // Each line is a number, then a quoted field that holds a comma, ended by CR LF.
  for (int i = 1; i <= 100000; ++i)
    text += std::to_string(i) + ",\"v," + std::to_string(i * 7) + "\"\r\n";
  TextRecordReader reader(text, Csv());
  std::vector<std::string> fields;
  int lines = 0;
  while (reader.Next(fields)) {
    ++lines;
    ASSERT_EQ(fields.size(), 2u);
    ASSERT_EQ(fields[0], std::to_string(lines));
    ASSERT_EQ(fields[1], "v," + std::to_string(lines * 7));
  }
  EXPECT_EQ(lines, 100000);
  // After the last record the position equals the text size, so no byte is left unread.
  EXPECT_EQ(reader.Position(), text.size());
}

// Python's csv module writes a file of awkward values and, beside it, each cell in hex; the
// reader must give back every cell.
TEST(TextRecordReader, ReadsBackWhatPythonsCsvModuleWrote) {
  test::TempDir dir;
  const std::string script = dir.File("write.py");
  test::WriteFile(script, R"(import csv, sys
rows = [["Name", "Note", "Amount"],
        ["Smith, John", 'He said "hi"', "1,234.50"],
        ["", "two\nlines", "-3"],
        ["caf\u00e9", "trailing space ", ""],
        ["a;b", "'single'", "\u20ac5"]]
with open(sys.argv[1], "w", newline="", encoding="utf-8-sig") as f:
    csv.writer(f).writerows(rows)
with open(sys.argv[2], "w") as f:
    for r in rows:
        f.write("\t".join(c.encode("cp1252").hex() for c in r) + "\n")
)");
  const std::string csv = dir.File("out.csv"), hex = dir.File("cells.txt");
  const std::string command = "python3 " + script + " " + csv + " " + hex;
  // Where python3 can't run, the test is skipped rather than failed.
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "python3 is not available";
  Records expected;
  std::ifstream in(hex);
  // Each line of the hex file is one row: tabs split the cells and each pair of hex digits is one
  // Windows-1252 byte, so an empty cell gives an empty string.
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> row;
    std::size_t from = 0;
    for (;;) {
      std::size_t tab = line.find('\t', from);
      std::string h = line.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
      std::string cell;
      for (std::size_t i = 0; i + 1 < h.size(); i += 2)
        cell += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
      row.push_back(cell);
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    expected.push_back(row);
  }
  // Five rows, the heading row included.
  ASSERT_EQ(expected.size(), 5u);
  std::string text, error;
  ASSERT_TRUE(ReadTextObjectFile(csv, text, error)) << error;
  // Python writes line breaks inside values as they are and ends records with CR LF.
  EXPECT_EQ(ReadAllRecords(text, Csv()), expected);
}

}  // namespace
}  // namespace qz
