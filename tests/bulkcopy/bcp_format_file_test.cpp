// The bcp format file: its bytes for one and several columns, the settings it sets, and the
// viewer reading a file back into its seven cells.
#include "bulkcopy/bcp_format_file.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace qz {
namespace {

// The expected text has a version line, then the column count, then one record per column. Each
// record holds the field number, SQLCHAR, prefix length 0, width, quoted terminator, server column
// order and name. Lines are joined by CRLF, with no break after the last one. With a single
// column, that column takes the row terminator rather than the field separator.
TEST(BcpFormatFile, OneColumnIsThreeLinesEndingAtTheRowTerminator) {
  EXPECT_EQ(FormatFileText("7.0", {{"Id", 10}}, ",", "\\n"),
            "7.0\r\n1\r\n1 SQLCHAR 0 10 \"\\n\" 1 Id");
}

// Every record but the last takes the field separator "\t", and the last takes the row terminator
// "\r\n". A name with a blank, such as First Name, is written as it stands.
TEST(BcpFormatFile, SeveralColumnsQuoteEveryTerminator) {
  EXPECT_EQ(FormatFileText("6.5", {{"Id", 10}, {"First Name", 25}, {"Born", 8}}, "\\t", "\\r\\n"),
            "6.5\r\n3\r\n"
            "1 SQLCHAR 0 10 \"\\t\" 1 Id\r\n"
            "2 SQLCHAR 0 25 \"\\t\" 2 First Name\r\n"
            "3 SQLCHAR 0 8 \"\\r\\n\" 3 Born");
}

TEST(BcpFormatFile, SettingsCoverEveryRecordAfterTheThreeHeaderLines) {
  BcpSettings s;
  ApplyFormatFileSettings(s, "/x/orders.fmt", "/x/orders.txt", 100);
  EXPECT_EQ(s.format_file, "/x/orders.fmt");
  EXPECT_EQ(s.data_file, "/x/orders.txt");
  // The first row is the record after the three header lines, and the last row is 3 plus the
  // record count: 3 + 100 = 103.
  EXPECT_EQ(s.first_row, 4);
  // Records sit on lines 4 to 103.
  EXPECT_EQ(s.last_row, 103);
  ClearFormatFileSettings(s);
  EXPECT_TRUE(s.format_file.empty());
  EXPECT_TRUE(s.data_file.empty());
  EXPECT_EQ(s.first_row, 0);
  EXPECT_EQ(s.last_row, 0);
  // The path keeps the data file's folder and stem and takes .fmt in place of the extension, or
  // adds .fmt when there is no extension.
  EXPECT_EQ(FormatFilePathFor("/x/y/orders.txt"), "/x/y/orders.fmt");
  EXPECT_EQ(FormatFilePathFor("/x/y/orders"), "/x/y/orders.fmt");
}

TEST(BcpFormatFile, ViewerReadsTheWrittenFileBack) {
  test::TempDir dir;
  const auto path = dir.File("orders.fmt");
  std::string cause;
  ASSERT_TRUE(WriteFormatFile(
      path, FormatFileText("7.0", {{"Id", 10}, {"Ship To", 40}}, ",", "\\r\\n"), cause))
      << cause;
  FormatFileView view;
  std::string message;
  ASSERT_TRUE(ReadFormatFile(path, view, message));
  EXPECT_EQ(view.version, "7.0");
  // The version and the column count come back as the text read, not as numbers.
  EXPECT_EQ(view.columns, "2");
  ASSERT_EQ(view.rows.size(), 2u);
  using Row = std::array<std::string, 7>;
  // Terminators come back without their quotes and still in the escaped two-character form
  // written, such as \r\n.
  EXPECT_EQ(view.rows[0], (Row{"1", "SQLCHAR", "0", "10", ",", "1", "Id"}));
  EXPECT_EQ(view.rows[1], (Row{"2", "SQLCHAR", "0", "40", "\\r\\n", "2", "Ship To"}));
}

TEST(BcpFormatFile, ViewerTakesRunsOfBlanksAndTabsAsOneBreak) {
  // A hand-aligned file as bcp itself writes them, with a tab and a stray control byte.
  const auto view =
      ParseFormatFile("7.0\n1\n1       SQLCHAR   0\t  12     \"\\n\"   1     Total\x01\n\n");
  // The trailing empty line gives no row. Cell 6 reads Total, so the control byte after the name
  // is not kept in it.
  ASSERT_EQ(view.rows.size(), 1u);
  EXPECT_EQ(view.rows[0][0], "1");
  EXPECT_EQ(view.rows[0][3], "12");
  EXPECT_EQ(view.rows[0][4], "\\n");
  EXPECT_EQ(view.rows[0][6], "Total");
}

TEST(BcpFormatFile, UnreadableFilesGiveTheOpenError) {
  test::TempDir dir;
  FormatFileView view;
  std::string message;
  EXPECT_FALSE(ReadFormatFile(dir.File("missing.fmt"), view, message));
  EXPECT_EQ(message, "An error ocurred when opening file " + dir.File("missing.fmt"));
  // A directory given as the path fails like a missing file.
  EXPECT_FALSE(ReadFormatFile(dir.Path().string(), view, message));
  std::string cause;
  // Writing into a folder that does not exist fails and puts a reason in cause.
  EXPECT_FALSE(WriteFormatFile(dir.File("no/such/folder/x.fmt"), "x", cause));
  EXPECT_FALSE(cause.empty());
}

}  // namespace
}  // namespace qz
