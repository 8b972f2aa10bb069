/*
 * Checks the text form of a text object's reading settings, the head range that joins those
 * settings to a column list, and the numbered format given to further objects on one file. Each
 * encoded value is read back through its decoder, showing where the choices survive the round trip
 * and where they don't.
 */
#include "textobjects/text_object_settings.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

struct CodecCase {
  std::string text;
  char separator;
  std::optional<char> delimiter;
  bool title_line;
  bool strip_quotes;
};

// Each case is one settings text and the four choices it must encode from and decode to; the third
// field is 0 when there is a title line.
TEST(SettingsText, EncodesAndDecodesEveryChoice) {
  const std::vector<CodecCase> cases = {
      {"0|0|0|1", ',', '"', true, true},
      {"1|1|1|0", ';', '\'', false, false},
      {"2|2|0|0", '\t', std::nullopt, true, false},
      {"~|#|1|1", '~', '#', false, true},  // "Other" characters are written as themselves
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TextObjectSettings s{c.separator, c.delimiter, c.title_line, c.strip_quotes};
    EXPECT_EQ(EncodeSettingsText(s), c.text);
    TextObjectSettings back = DecodeSettingsText(c.text);
    EXPECT_EQ(back.separator, c.separator);
    EXPECT_EQ(back.delimiter, c.delimiter);
    EXPECT_EQ(back.title_line, c.title_line);
    EXPECT_EQ(back.strip_quotes, c.strip_quotes);
  }
}

TEST(SettingsText, CustomDigitsReadBackAsThePredefinedChoice) {
  // A separator "1" of its own is written as "1", which reads back as the semicolon.
  TextObjectSettings s{'1', '0', true, true};
  // The delimiter '0' is written as its own digit too, and reads back as the double quote that
  // code 0 stands for in the first case.
  EXPECT_EQ(EncodeSettingsText(s), "1|0|0|1");
  TextObjectSettings back = DecodeSettingsText(EncodeSettingsText(s));
  EXPECT_EQ(back.separator, ';');
  EXPECT_EQ(back.delimiter, std::optional<char>('"'));
}

TEST(HeadRange, ColumnListLeavesTheTrailingBarOffForTheFilesLastColumn) {
  // The last argument is the file's column count: a list ending at column 5 of 5 has no trailing
  // bar, while 12 of 14 keeps one.
  EXPECT_EQ(ColumnListText({2, 5}, 5), "2|5");
  EXPECT_EQ(ColumnListText({1, 3}, 5), "1|3|");
  EXPECT_EQ(ColumnListText({5}, 5), "5");
  EXPECT_EQ(ColumnListText({12}, 14), "12|");
  TextObjectSettings s;
  // HeadRangeText joins the default settings text, the \xB6 byte and the column list.
  EXPECT_EQ(HeadRangeText(s, {1, 3}, 5), std::string("0|0|0|1\xB6"
                                                     "1|3|"));
}

TEST(HeadRange, DecodesSettingsAndTheListUpToItsFirstEmptyOrNonPositiveEntry) {
  struct Case {
    std::string range;
    std::vector<int> columns;
  };
  // The list stops at the first empty, zero or non-numeric entry: 1||3| gives only 1, 4|0|6| only
  // 4, and x|2 nothing; with no \xB6 byte the list is empty, yet every case's settings still
  // decode to a comma.
  const std::vector<Case> cases = {
      {"0|0|0|1\xB6"
       "2|5",
       {2, 5}},
      {"0|0|0|1\xB6"
       "1|3|",
       {1, 3}},
      {"0|0|0|1\xB6"
       "1||3|",
       {1}},
      {"0|0|0|1\xB6"
       "4|0|6|",
       {4}},
      {"0|0|0|1\xB6"
       "x|2",
       {}},
      {"0|0|0|1", {}},
      {"0|0|0|1\xB6"
       "12|",
       {12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    HeadRange h = DecodeHeadRange(c.range);
    EXPECT_EQ(h.columns, c.columns);
    EXPECT_EQ(h.settings.separator, ',');
  }
  std::string many = "2|2|0|0\xB6";
  for (int i = 1; i <= 300; ++i) many += std::to_string(i) + "|";
  // Three hundred entries are cut to 255 columns, while the settings before the \xB6 byte still
  // read as a tab.
  EXPECT_EQ(DecodeHeadRange(many).columns.size(), 255u);
  EXPECT_EQ(DecodeHeadRange(many).settings.separator, '\t');
}

TEST(TextObjectFormat, SecondAndThirdObjectOnOneFileGetNumbers) {
  const std::string path = "/data/codes.csv";
  // A path that no other object uses is kept as it is.
  EXPECT_EQ(UniqueTextObjectFormat(path, {}), path);
  EXPECT_EQ(UniqueTextObjectFormat(path, {"/data/other.csv"}), path);
  EXPECT_EQ(UniqueTextObjectFormat(path, {path}), path +
                                                      "\xB6"
                                                      "1");
  EXPECT_EQ(UniqueTextObjectFormat(path, {path, path + "\xB6"
                                                       "1"}),
            path +
                "\xB6"
                "2");
  // The lowest free number, whichever object went away.
  EXPECT_EQ(UniqueTextObjectFormat(path, {path, path + "\xB6"
                                                       "2"}),
            path +
                "\xB6"
                "1");
  // TextObjectPath strips the \xB6 number back off, leaving the file path.
  EXPECT_EQ(TextObjectPath(path + "\xB6"
                                  "2"),
            path);
}

}  // namespace
}  // namespace qz
