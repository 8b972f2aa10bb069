#pragma once
// The text of the build grid's clipboard commands: Copy and Cut build it, Paste spreads it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "buildgrid/build_settings.h"
#include "buildgrid/build_store.h"

namespace qz {

// A selected area of the grid, columns and rows counted from 1, inclusive.
struct GridRect {
  int left = 1, right = 1, top = 1, bottom = 1;
};

// The lines for the clipboard, each ended by CR LF: the headings of the selected columns
// first when titles is on, then one line per row. Without a selection, the whole grid
// (columns x rows). With the comma delimiter a field holding a comma, a quote or a line
// break is quoted the way CSV does. Rows beyond the grid are never read.
std::string BuildCopyText(const BuildStore& store, const std::optional<GridRect>& selection,
                          int columns, int rows, const std::vector<std::string>& headings,
                          ClipDelimiter delimiter, bool titles);

// Empties the cells of the area (the second half of Cut), within the grid.
void EmptyCells(BuildStore& store, const GridRect& area, int columns, int rows);

// Spreads text from cell (column, row): lines split at CR LF, CR or LF (a line break at the
// very end adds no line), fields at tabs. Fields falling outside the grid's columns x rows
// are dropped. Returns the number of cells written.
int PasteText(BuildStore& store, std::string_view text, int column, int row, int columns, int rows);

}  // namespace qz
