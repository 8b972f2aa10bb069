/*
 * Checks that name columns take their text from fixed-size records of People.dat and Business.dat,
 * both when a column is built into a BuildStore with MakeColumn and when export cells are fetched
 * one at a time through DataCellState::GetDataCell. Before each test, the fixture points the
 * shared column sources at the data folder, loads both files whole and fills a three-row profile.
 * Each expected value is read straight from the file bytes with RawText. Rows map to records by
 * wrapping: People wraps after 1000 records, and Business wraps after 3644.
 */
#include "export/name_columns.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "buildgrid/build_store.h"
#include "buildgrid/generate_column.h"
#include "export/data_cell.h"
#include "export/export_test_support.h"

namespace qz {
namespace {

// Uses QUINTARA_DATA_DIR when it is set and falls back to the relative "data" folder otherwise.
std::string DataDir() {
  const char* dir = std::getenv("QUINTARA_DATA_DIR");
  return dir ? dir : "data";
}

// A text field of a record, read straight from the file's bytes.
std::string RawText(const std::string& bytes, int record_size, int record, int offset) {
  // Records are numbered from 1, so record r starts at (r-1)*record_size; e.g. record 2 of
  // 432-byte records with offset 8 starts at byte 440.
  const char* p = bytes.data() + static_cast<std::size_t>(record - 1) * record_size + offset;
  // The field is length-prefixed: its first byte gives the number of characters that follow. It is
  // read as unsigned, so a count above 127 stays positive.
  return std::string(p + 1, static_cast<unsigned char>(*p));
}

class NameColumns : public ::testing::Test {
 protected:
  void SetUp() override {
    // The column sources must point at the data folder before any column is built or any cell is
    // read.
    UseNameData(TheColumnSources(), DataDir());
    std::ifstream people(DataDir() + "/People.dat", std::ios::binary);
    // The whole file is read in binary mode so that RawText can index records by byte offset; a
    // missing file leaves the string empty.
    people_ = {std::istreambuf_iterator<char>(people), std::istreambuf_iterator<char>()};
    std::ifstream business(DataDir() + "/Business.dat", std::ios::binary);
    business_ = {std::istreambuf_iterator<char>(business), std::istreambuf_iterator<char>()};
    // First and Last draw on People and Company draws on Business; the remaining cells of each row
    // are passed through exactly as written.
    test::Fill(profile_, {{"First", "People", "", "15", "P3"},
                          {"Last", "People", "", "20", "P4"},
                          {"Company", "Business", "", "30", "B2"}});
  }
  DataProfile profile_;
  std::string people_, business_;
};

TEST_F(NameColumns, BuildColumnsTakeRecordIOfTheFileForRowIAndWrap) {
  BuildStore store;
  SilentProgress progress;
  // This is one row more than the 3644 Business records the last two checks imply, so the Company
  // column wraps exactly once, at the final row.
  constexpr int n = 3645;
  for (int column = 1; column <= 3; ++column)
    ASSERT_TRUE(MakeColumn(profile_, column, n, store, progress, DefaultGenerationContext(),
                           TheErrorLog(), TheColumnSources()));
  for (int row : {1, 2, 999, 1000, 1001, 2001}) {
    // People rows wrap every 1000 records: row 999 reads record 999, while row 1001 and row 2001
    // both read record 1.
    const int record = (row - 1) % 1000 + 1;
    EXPECT_EQ(store.CellText(1, row), RawText(people_, 432, record, 8)) << row;
    EXPECT_EQ(store.CellText(2, row), RawText(people_, 432, record, 24)) << row;
  }
  // Row 3644 still reads record 3644, but row 3645 wraps back to record 1.
  EXPECT_EQ(store.CellText(3, 3644), RawText(business_, 296, 3644, 4));
  EXPECT_EQ(store.CellText(3, 3645), RawText(business_, 296, 1, 4));
}

TEST_F(NameColumns, ExportRowsTakeOneRecordAcrossTheirColumns) {
  // The 1500 rows stay below the Business wrap, so Company row r reads record r while First and
  // Last still wrap at 1000.
  DataCellState state(profile_, 1500, DefaultGenerationContext(), TheErrorLog(),
                      TheColumnSources());
  SilentProgress progress;
  std::string first, last, company;
  for (std::int64_t row : {1, 7, 1000, 1001, 1500}) {
    state.GetDataCell(row, 1, first, progress);
    state.GetDataCell(row, 2, last, progress);
    state.GetDataCell(row, 3, company, progress);
    // E.g. row 1001 maps to record 1 and row 1500 maps to record 500; Company uses the row number
    // itself.
    const int record = static_cast<int>((row - 1) % 1000 + 1);
    EXPECT_EQ(first, RawText(people_, 432, record, 8)) << row;
    EXPECT_EQ(last, RawText(people_, 432, record, 24)) << row;
    EXPECT_EQ(company, RawText(business_, 296, static_cast<int>(row), 4)) << row;
  }
}

}  // namespace
}  // namespace qz
