/*
 * Stores the profile's cells column by column in fixed arrays of 250 rows, with row_count_ marking
 * how many are in use. Three views sit beside the cells. display_ maps display positions to data
 * rows, keys_ gives each data row a key that moves with it, and snapshot_ holds one row for
 * undoing an edit. SetRowCount, AddRow and DeleteRowAt keep these in step. Cell access checks only
 * the fixed bound, while display access checks the row count.
 */
#include "profile/data_profile.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "platform/ascii_case.h"
#include "profile/profile_session.h"

namespace qz {

bool SameName(const std::string& a, const std::string& b) {
  // Equal sizes are required first, so names of different lengths differ without lowering either.
  return a.size() == b.size() && AsciiLower(a) == AsciiLower(b);
}

DataProfile::DataProfile() {
  // display_ never holds more than the maximum, so later push_back calls never reallocate.
  display_.reserve(kMaxProfileRows);
}

void DataProfile::CheckRow(int row) const {
  // The bound is the array's, not the row count, so cells past the last row can still be read and
  // written.
  if (row < 1 || row > kMaxProfileRows) throw std::out_of_range("profile row out of range");
}

void DataProfile::SetRowCount(int count) {
  count = std::clamp(count, 0, kMaxProfileRows);
  if (count < row_count_) {
    // Drop the display positions of the rows that go away, keeping the others' order.
    std::erase_if(display_, [count](int r) { return r > count; });
  } else {
    for (int r = row_count_ + 1; r <= count; ++r) {
      display_.push_back(r);
      // Each new row takes a fresh key, so a row grown back after a shrink or a Clear never reuses
      // an old key.
      keys_[r - 1] = static_cast<RowKey>(next_key_++);
    }
  }
  row_count_ = count;
}

const ProfileCell& DataProfile::Cell(Col col, int row) const {
  CheckRow(row);
  // Col values and data rows both start at 1, hence the -1 on both indexes.
  return columns_[static_cast<int>(col) - 1][row - 1];
}

void DataProfile::SetCell(Col col, int row, ProfileCell value) {
  CheckRow(row);
  columns_[static_cast<int>(col) - 1][row - 1] = std::move(value);
}

ProfileRow DataProfile::Row(int row) const {
  CheckRow(row);
  ProfileRow r;
  for (int c = 0; c < kProfileColumns; ++c) r[c] = columns_[c][row - 1];
  return r;
}

void DataProfile::SetRow(int row, const ProfileRow& cells) {
  CheckRow(row);
  for (int c = 0; c < kProfileColumns; ++c) columns_[c][row - 1] = cells[c];
}

RowKey DataProfile::KeyOf(int row) const {
  CheckRow(row);
  return keys_[row - 1];
}

int DataProfile::DataRowAt(int position) const {
  if (position < 1 || position > row_count_) throw std::out_of_range("display position");
  return display_[position - 1];
}

int DataProfile::DisplayPositionOf(int row) const {
  auto it = std::find(display_.begin(), display_.end(), row);
  if (it == display_.end()) throw std::out_of_range("data row not shown");
  return static_cast<int>(it - display_.begin()) + 1;
}

void DataProfile::MoveDisplayPosition(int from, int to) {
  // Positions outside the used rows are ignored. Moving 1 to 3 in {1,2,3} gives {2,3,1}.
  if (from < 1 || from > row_count_ || to < 1 || to > row_count_) return;
  int row = display_[from - 1];
  display_.erase(display_.begin() + (from - 1));
  display_.insert(display_.begin() + (to - 1), row);
}

int DataProfile::AddRow() {
  if (row_count_ >= kMaxProfileRows) throw MaxCreateError();
  SetRowCount(row_count_ + 1);
  int row = row_count_;
  // Only Id and Done are set; the other cells keep what the arrays held, which DeleteRowAt and
  // Clear leave blank.
  SetCell(Col::Id, row, "G");
  SetCell(Col::Done, row, kDoneNot);
  return row;
}

void DataProfile::DeleteRowAt(int row) {
  if (row < 1 || row > row_count_) return;
  for (int r = row; r < row_count_; ++r)
    for (auto& column : columns_) column[r - 1] = column[r];
  for (auto& column : columns_) column[row_count_ - 1].Clear();
  // Keys move with their cells, so a row keeps its key and only its data row number changes.
  std::copy(keys_.begin() + row, keys_.begin() + row_count_, keys_.begin() + (row - 1));
  // The deleted row leaves the display order; later rows move up one data row.
  std::erase(display_, row);
  for (int& r : display_)
    if (r > row) --r;
  --row_count_;
}

void DataProfile::CopyRow(int from, int to) {
  CheckRow(from);
  CheckRow(to);
  for (auto& column : columns_) column[to - 1] = column[from - 1];
}

void DataProfile::Clear() {
  for (auto& column : columns_)
    for (auto& cell : column) cell.Clear();
  // keys_ and next_key_ are kept, so rows added after a clear get new keys.
  display_.clear();
  row_count_ = 0;
}

void DataProfile::SnapshotRow(int row) {
  snapshot_ = Row(row);
}

void DataProfile::RestoreSnapshot(int row) {
  // The snapshot is written to whatever row is given, and it holds only one row at a time.
  SetRow(row, snapshot_);
}

bool DataProfile::HasDuplicateNames() const {
  std::unordered_set<std::string> seen;
  for (int r = 1; r <= row_count_; ++r) {
    std::string name = Text(Col::Name, r);
    if (name.empty()) continue;
    // Names are compared in lower case, so "Name" and "NAME" count as duplicates.
    if (!seen.insert(AsciiLower(name)).second) return true;
  }
  return false;
}

bool DataProfile::ContainsType(const std::string& type_name) const {
  for (int r = 1; r <= row_count_; ++r)
    if (Text(Col::Type, r) == type_name) return true;
  return false;
}

bool DataProfile::NameInUse(const std::string& name, int skip_row) const {
  for (int r = 1; r <= row_count_; ++r)
    if (r != skip_row && SameName(Text(Col::Name, r), name)) return true;
  return false;
}

void DataProfile::CheckAll() {
  for (int r = 1; r <= row_count_; ++r) SetCell(Col::Done, r, kDoneChecked);
}

DataProfile& TheProfile() {
  return CurrentProfileState().profile;
}

}  // namespace qz
