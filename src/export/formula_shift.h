#pragma once
// Moving a spreadsheet formula to another cell as a copy-and-paste does: its relative cell
// references follow by the same number of rows and columns, absolute ones ($A$1) stay.
#include <string>
#include <string_view>

namespace qz {

// The formula (A1 references, as stored in a worksheet part, without the leading "=") moved
// by rows and columns. A reference moved off the sheet becomes #REF!. Text in double quotes,
// quoted sheet names, bracketed parts, function names and defined names are left as they are.
std::string ShiftFormula(std::string_view formula, int rows, int columns);

// The row and column (from 1) of a cell reference such as "B7"; false when it is none.
bool ParseCellRef(std::string_view ref, int& row, int& column);

}  // namespace qz
