#pragma once
// The build store: 250 columns by 100000 rows of text cells, column-major, counted from 1.
// Each column keeps its texts in one byte arena with an (offset, length) slot per row, so a
// full store needs no string object per cell. An empty text and a cell never written are
// the same: no value. One process-wide store lives for the whole process (TheBuildStore()).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

inline constexpr int kMaxBuildColumns = 250;
inline constexpr int kMaxBuildRows = 100000;

class BuildStore {
 public:
  BuildStore();
  ~BuildStore();
  BuildStore(const BuildStore&) = delete;
  BuildStore& operator=(const BuildStore&) = delete;

  // The text of cell (column, row). The view stays valid until the next write to that column.
  std::string_view CellText(int column, int row) const;
  // Replaces the text of cell (column, row). Throws std::out_of_range outside 250 x 100000.
  void SetCellText(int column, int row, std::string_view text);

  // Sets every cell of a column to empty and gives back its memory.
  void ClearColumn(int column);
  // Empties the cells of columns 1..columns and rows 1..rows.
  void ClearCells(int columns, int rows);

  // The bounds of the current build: columns and rows in use.
  int ColumnsInUse() const { return columns_in_use_; }
  int RowsInUse() const { return rows_in_use_; }
  void SetBounds(int columns, int rows);

  // Bytes held by the arenas and slot tables (for the memory figures and the benchmark).
  std::size_t MemoryBytes() const;

 private:
  struct Slot {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
  };
  struct Column {
    std::vector<char> bytes;
    std::unique_ptr<Slot[]> slots;  // kMaxBuildRows slots once the column is first written
    std::size_t garbage = 0;        // bytes no slot points at any more
  };

  static void CheckCell(int column, int row);
  static void Append(Column& c, Slot& slot, std::string_view text);
  static void Compact(Column& c);

  std::vector<Column> columns_;
  int columns_in_use_ = 0;
  int rows_in_use_ = 0;
};

// The process-wide store.
BuildStore& TheBuildStore();

}  // namespace qz
