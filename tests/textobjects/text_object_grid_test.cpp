/*
 * These tests exercise LoadTextObjectGrid, which reads a delimited file into headings and rows and
 * sets flags for short lines (count_error), extra fields (excess_fields) and a load stopped for
 * memory (memory_stopped). Settings are written as brace lists: separator, optional quote
 * character, whether the first line is a title line, and one more flag. Each test reuses one grid
 * and one file name. A later Load in the same test therefore overwrites both, and the earlier
 * results are gone.
 */
#include "textobjects/text_object_grid.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace qz {
namespace {

class GridLoadTest : public ::testing::Test {
 protected:
  // rows is passed as the request's limit, and the tests that keep the default read every line.
  // The empty fourth field of the request is the memory callback.
  bool Load(const std::string& bytes, TextObjectSettings settings, std::int64_t rows = 0) {
    test::WriteFile(dir.File("in.csv"), bytes);
    GridLoadRequest request{dir.File("in.csv"), settings, rows, {}};
    return LoadTextObjectGrid(request, grid, progress, error);
  }
  test::TempDir dir;
  TextObjectGrid grid;
  SilentProgress progress;
  std::string error;
};

TEST_F(GridLoadTest, TitleLineGivesHeadingsAndEveryOtherLineARow) {
  ASSERT_TRUE(Load("Code,Name\r\nA1,\"Smith, J\"\r\nB2,Lee\r\n", {',', '"', true, true}));
  EXPECT_EQ(grid.headings, (std::vector<std::string>{"Code", "Name"}));
  EXPECT_EQ(grid.rows, (std::vector<std::vector<std::string>>{{"A1", "Smith, J"}, {"B2", "Lee"}}));
  EXPECT_FALSE(grid.count_error);
  EXPECT_FALSE(grid.excess_fields);
}

TEST_F(GridLoadTest, WithoutTitleLineHeadingsAreColNumbers) {
  ASSERT_TRUE(Load("1;2;3\n4;5;6\n", {';', std::nullopt, false, false}));
  EXPECT_EQ(grid.headings, (std::vector<std::string>{"Col1", "Col2", "Col3"}));
  EXPECT_EQ(grid.rows.size(), 2u);
}

TEST_F(GridLoadTest, CountErrorAndExcessFields) {
  // The quoted comma is no excess field: only the unquoted third field of line 3 is.
  ASSERT_TRUE(Load("a,b\n\"x\",\"1,5\"\nc,d,e\nf\n", {',', '"', false, true}));
  EXPECT_FALSE(grid.count_error);
  EXPECT_TRUE(grid.excess_fields);
  EXPECT_EQ(grid.rows, (std::vector<std::vector<std::string>>{
                           {"a", "b"}, {"x", "1,5"}, {"c", "d"}, {"f", ""}}));
  ASSERT_TRUE(Load("a,b\nc\n", {',', '"', false, true}));
  EXPECT_TRUE(grid.count_error);
  // The first 30 characters are "After importing " (16), "f.csv" (5), CRLF (2) and "there m" (7).
  EXPECT_EQ(ExcessFieldsWarning("f.csv").substr(0, 30), "After importing f.csv\r\nthere m");
}

TEST_F(GridLoadTest, SpecifyCountsTheTitleLine) {
  // The limit of 3 counts the title line "T", which leaves two data rows.
  ASSERT_TRUE(Load("T\n1\n2\n3\n4\n", {',', std::nullopt, true, false}, 3));
  EXPECT_EQ(grid.rows, (std::vector<std::vector<std::string>>{{"1"}, {"2"}}));
}

TEST_F(GridLoadTest, HeaderOnlyAndEmptyFiles) {
  ASSERT_TRUE(Load("A,B\r\n", {',', '"', true, true}));
  EXPECT_EQ(grid.headings.size(), 2u);
  EXPECT_TRUE(grid.rows.empty());
  // An empty file still loads, with no headings and no rows.
  ASSERT_TRUE(Load("", {',', '"', true, true}));
  EXPECT_TRUE(grid.headings.empty());
  EXPECT_TRUE(grid.rows.empty());
}

TEST_F(GridLoadTest, MissingFileAndDeclinedMemory) {
  GridLoadRequest request{dir.File("none.csv"), {}, 0, {}};
  EXPECT_FALSE(LoadTextObjectGrid(request, grid, progress, error));
  EXPECT_EQ(error, "File " + dir.File("none.csv") + " not found");
  std::string text;
  for (int i = 0; i < 250; ++i) text += std::to_string(i) + "\n";
  test::WriteFile(dir.File("big.csv"), text);
  int asked = 0;
  request = {
      dir.File("big.csv"), {',', std::nullopt, false, false}, 0, [&] { return ++asked < 2; }};
  ASSERT_TRUE(LoadTextObjectGrid(request, grid, progress, error));
  EXPECT_TRUE(grid.memory_stopped);
  EXPECT_EQ(grid.rows.size(), 200u);  // the part loaded stays
}

}  // namespace
}  // namespace qz
