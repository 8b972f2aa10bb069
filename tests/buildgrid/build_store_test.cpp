/*
 * Tests BuildStore, a store of cell texts addressed 1-based by column then row, up to column 250
 * and row 100000. Writing outside those bounds throws std::out_of_range, and a cell that was never
 * written reads as empty. The tests check that longer, shorter or emptied rewrites leave
 * neighbouring cells intact. They also check that memory stays bounded under many rewrites, and
 * that ClearCells and ClearColumn give memory back.
 */
#include "buildgrid/build_store.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(BuildStore, FirstAndLastCellsRoundTrip) {
  BuildStore s;
  s.SetCellText(1, 1, "first");
  // Column 250 and row 100000 are the largest coordinates accepted; the throws below show that 251
  // and 100001 are rejected.
  s.SetCellText(250, 100000, "last");
  EXPECT_EQ(s.CellText(1, 1), "first");
  EXPECT_EQ(s.CellText(250, 100000), "last");
  EXPECT_EQ(s.CellText(1, 2), "");  // never written: no value
  EXPECT_EQ(s.CellText(125, 7), "");
  EXPECT_THROW(s.SetCellText(251, 1, "x"), std::out_of_range);
  EXPECT_THROW(s.SetCellText(1, 100001, "x"), std::out_of_range);
  // Column 0 throws, so the lowest index is 1.
  EXPECT_THROW(s.CellText(0, 1), std::out_of_range);
}

TEST(BuildStore, EditInTheMiddleOfAColumnLeavesNeighboursAlone) {
  BuildStore s;
  for (int r = 1; r <= 1000; ++r) s.SetCellText(3, r, "value" + std::to_string(r));
  s.SetCellText(3, 500, "a much longer replacement text");
  s.SetCellText(3, 501, "x");  // shorter: written in place
  s.SetCellText(3, 502, "");   // emptied
  EXPECT_EQ(s.CellText(3, 499), "value499");
  EXPECT_EQ(s.CellText(3, 500), "a much longer replacement text");
  EXPECT_EQ(s.CellText(3, 501), "x");
  EXPECT_EQ(s.CellText(3, 502), "");
  EXPECT_EQ(s.CellText(3, 503), "value503");
  s.SetCellText(3, 502, "back again, longer");
  EXPECT_EQ(s.CellText(3, 502), "back again, longer");
}

TEST(BuildStore, ManyRewritesCompactWithoutLosingValues) {
  BuildStore s;
  for (int round = 0; round < 30; ++round)
    for (int r = 1; r <= 20000; ++r)
      s.SetCellText(1, r, std::string(static_cast<size_t>(10 + round), 'a' + round % 26));
  // The last round is 29, so every value is 10 + 29 = 39 copies of 'a' + 29 % 26, which is 'd'.
  // Stepping by 997 samples 21 rows.
  for (int r = 1; r <= 20000; r += 997) EXPECT_EQ(s.CellText(1, r), std::string(39, 'a' + 29 % 26));
  // Thirty rounds of 20000 values, averaging about 25 bytes each, write far more than 3 MiB. The
  // bound therefore holds only if the space of replaced values is reused.
  EXPECT_LT(s.MemoryBytes(), 3u * 1024 * 1024 + 8u * kMaxBuildRows);
}

TEST(BuildStore, ClearingEmptiesTheBoundsAndGivesMemoryBack) {
  BuildStore s;
  s.SetBounds(2, 3);
  for (int c = 1; c <= 2; ++c)
    for (int r = 1; r <= 3; ++r) s.SetCellText(c, r, "v");
  s.SetCellText(2, 50, "outside");
  // With bounds set to 2 columns by 3 rows, only those six cells are cleared; row 50 of column 2
  // keeps its value.
  s.ClearCells(2, 3);
  EXPECT_EQ(s.CellText(1, 1), "");
  EXPECT_EQ(s.CellText(2, 3), "");
  EXPECT_EQ(s.CellText(2, 50), "outside");  // outside the bounds is not touched
  s.ClearColumn(2);
  // ClearColumn removes the last value left, and MemoryBytes drops to exactly 0.
  EXPECT_EQ(s.MemoryBytes(), 0u);
  EXPECT_THROW(s.SetBounds(251, 1), std::out_of_range);
}

}  // namespace
}  // namespace qz
