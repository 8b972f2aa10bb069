#pragma once
// Shuffle and Trim Fields on a selected run of one build-grid column, and the colour rule of
// the grid's cells.
#include <string>
#include <string_view>

#include "buildgrid/build_store.h"
#include "generation/random_source.h"
#include "profile/data_profile.h"

namespace qz {

// Exchanges item i with an item drawn from i + 1 .. n - 1 for i = 0 .. n - 2, so every value
// leaves its place. Fewer than two rows do nothing.
void ShuffleColumn(BuildStore& store, int column, int top, int bottom, RandomSource& random);

// Cuts every cell of rows top..bottom longer than width to its first width characters and
// makes width the Width of the column's profile row. Returns the number of cells cut.
int TrimColumn(BuildStore& store, DataProfile& profile, int column, int top, int bottom, int width);

// A cell drawn in red: its text begins with "-", or is written in parentheses, and its digits
// and decimal separator read (with a minus sign in front) as a number below zero.
bool IsDrawnRed(std::string_view text, char decimal);

}  // namespace qz
