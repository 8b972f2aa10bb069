#pragma once
// The data profile: up to 250 rows of ten cells, held column-major, with a display order
// separate from the data order, a row-edit snapshot and a modified flag.
// One process-wide profile lives for the whole process (TheProfile()).
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "profile/profile_row.h"

namespace qz {

inline constexpr int kMaxProfileRows = 250;

// Names a row for as long as it exists: rows before it may be deleted (its data row number
// changes, its key does not); a new row, or a row of a newly loaded profile, gets a new key.
enum class RowKey : std::uint32_t {};

// Adding a row to a full profile.
class MaxCreateError : public std::runtime_error {
 public:
  MaxCreateError() : std::runtime_error("Maximum rows allocated already") {}
};

class DataProfile {
 public:
  DataProfile();

  int RowCount() const { return row_count_; }
  // 0..250. Growing leaves the new rows' cells as they are; new display positions map to
  // the new data rows in order.
  void SetRowCount(int count);

  // Cells by column and data row (both from 1).
  const ProfileCell& Cell(Col col, int row) const;
  void SetCell(Col col, int row, ProfileCell value);
  // The cell's text ("" when blank).
  std::string Text(Col col, int row) const { return Cell(col, row).Text(); }
  ProfileRow Row(int row) const;
  void SetRow(int row, const ProfileRow& cells);

  // The row's Null % and Unique (data row from 1); Null % is held within 0..100.
  const FieldAttributes& Attributes(int row) const;
  void SetAttributes(int row, FieldAttributes attributes);
  // True when some row has an attribute other than its default.
  bool HasAttributes() const;

  // The key of data row `row` (from 1).
  RowKey KeyOf(int row) const;

  // Display position (from 1) to data row, and back.
  int DataRowAt(int position) const;
  int DisplayPositionOf(int row) const;
  // Moves the row shown at position from to position to (dragging the row bar).
  void MoveDisplayPosition(int from, int to);

  // Appends a row with Id "G" and Done 0; returns its data row. Throws MaxCreateError.
  int AddRow();
  // Moves every later row up by one, clears the last row, decreases the row count.
  void DeleteRowAt(int row);
  void CopyRow(int from, int to);
  // All 2500 cells to no value, row count 0, display order reset.
  void Clear();

  void SnapshotRow(int row);
  void RestoreSnapshot(int row);

  // Names equal without regard to letter case. Two empty names are not duplicates.
  bool HasDuplicateNames() const;
  bool ContainsType(const std::string& type_name) const;
  // True when some row other than skip_row has this name (letter case ignored).
  bool NameInUse(const std::string& name, int skip_row = 0) const;
  void CheckAll();

  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

 private:
  void CheckRow(int row) const;

  std::array<std::array<ProfileCell, kMaxProfileRows>, kProfileColumns> columns_;
  std::vector<int> display_;                                   // display position - 1 -> data row
  std::array<FieldAttributes, kMaxProfileRows> attributes_{};  // data row - 1, as the cells
  std::array<RowKey, kMaxProfileRows> keys_{};  // data row - 1 -> key, moved with the cells
  std::uint32_t next_key_ = 1;
  ProfileRow snapshot_;
  int row_count_ = 0;
  bool modified_ = false;
};

// The process-wide profile.
DataProfile& TheProfile();

// Letter-case-insensitive comparison of two names (8-bit characters).
bool SameName(const std::string& a, const std::string& b);

}  // namespace qz
