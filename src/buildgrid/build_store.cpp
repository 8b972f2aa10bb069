/*
 * Implements the arena store. A write overwrites in place when the new text fits; otherwise the
 * text is appended to the column's arena and the old bytes are counted as garbage, and the column
 * is compacted once its garbage grows large. A column's slot table is allocated on its first
 * non-empty write and freed by ClearColumn, so an unused column costs only an empty vector.
 */
#include "buildgrid/build_store.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include "buildgrid/buildgrid_session.h"

namespace qz {

BuildStore::BuildStore() : columns_(kMaxBuildColumns) {}
BuildStore::~BuildStore() = default;

void BuildStore::CheckCell(int column, int row) {
  if (column < 1 || column > kMaxBuildColumns || row < 1 || row > kMaxBuildRows)
    throw std::out_of_range("build store cell (" + std::to_string(column) + ", " +
                            std::to_string(row) + ") is outside the store");
}

std::string_view BuildStore::CellText(int column, int row) const {
  CheckCell(column, row);
  const Column& c = columns_[column - 1];
  // A column never written has no slot table, so every cell in it reads empty.
  if (!c.slots) return {};
  const Slot& s = c.slots[row - 1];
  if (s.length == 0) return {};
  return {c.bytes.data() + s.offset, s.length};
}

void BuildStore::Append(Column& c, Slot& slot, std::string_view text) {
  std::size_t at = c.bytes.size();
  // Offsets and lengths are 32-bit, so a column's arena cannot grow past 4 GB.
  if (at + text.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("build store column holds more than 4 GB of text");
  if (at + text.size() > c.bytes.capacity()) {
    // Grow by a quarter rather than doubling: 250 full columns must stay small.
    std::size_t want = c.bytes.capacity() + c.bytes.capacity() / 4 + 64 * 1024;
    c.bytes.reserve(std::max(want, at + text.size()));
  }
  c.bytes.insert(c.bytes.end(), text.begin(), text.end());
  slot.offset = static_cast<std::uint32_t>(at);
  slot.length = static_cast<std::uint32_t>(text.size());
}

void BuildStore::SetCellText(int column, int row, std::string_view text) {
  CheckCell(column, row);
  Column& c = columns_[column - 1];
  if (!c.slots) {
    if (text.empty()) return;
    c.slots = std::make_unique<Slot[]>(kMaxBuildRows);
  }
  Slot& s = c.slots[row - 1];
  if (text.size() <= s.length) {
    // Fits where the old text was: overwrite in place. An empty text (a cleared cell) may
    // have no bytes at all, which memcpy must not see.
    if (!text.empty()) std::memcpy(c.bytes.data() + s.offset, text.data(), text.size());
    // Shrinking a text from 10 bytes to 4 leaves 6 dead bytes in the arena, and those are counted
    // as garbage.
    c.garbage += s.length - text.size();
    s.length = static_cast<std::uint32_t>(text.size());
    if (s.length == 0) s.offset = 0;
    return;
  }
  c.garbage += s.length;
  Append(c, s, text);
  // Compacts only when over 1 MiB is dead and that is more than half of the arena.
  if (c.garbage > 1024 * 1024 && c.garbage > c.bytes.size() / 2) Compact(c);
}

void BuildStore::Compact(Column& c) {
  std::vector<char> bytes;
  bytes.reserve(c.bytes.size() - c.garbage + 64 * 1024);
  // Live texts are copied in row order, and each offset is rewritten to point into the new packed
  // arena.
  for (int r = 0; r < kMaxBuildRows; ++r) {
    Slot& s = c.slots[r];
    if (s.length == 0) continue;
    std::size_t at = bytes.size();
    bytes.insert(bytes.end(), c.bytes.begin() + s.offset, c.bytes.begin() + s.offset + s.length);
    s.offset = static_cast<std::uint32_t>(at);
  }
  c.bytes.swap(bytes);
  c.garbage = 0;
}

void BuildStore::ClearColumn(int column) {
  CheckCell(column, 1);
  Column& c = columns_[column - 1];
  c.slots.reset();
  // Swapping with an empty vector releases the capacity, which clear() would keep.
  std::vector<char>().swap(c.bytes);
  c.garbage = 0;
}

void BuildStore::ClearCells(int columns, int rows) {
  if (columns > kMaxBuildColumns) columns = kMaxBuildColumns;
  if (rows >= kMaxBuildRows) {
    for (int col = 1; col <= columns; ++col) ClearColumn(col);
    return;
  }
  for (int col = 1; col <= columns; ++col) {
    Column& c = columns_[col - 1];
    if (!c.slots) continue;
    bool used_below = false;
    // Checks rows rows+1 through the last row for any text.
    for (int r = rows; r < kMaxBuildRows && !used_below; ++r) used_below = c.slots[r].length != 0;
    if (!used_below) {
      ClearColumn(col);  // nothing outside the bounds: give the memory back
      continue;
    }
    // Text below the bounds stays, so only rows 1..rows are emptied, which adds their bytes to the
    // garbage.
    for (int r = 1; r <= rows; ++r) SetCellText(col, r, {});
  }
}

void BuildStore::SetBounds(int columns, int rows) {
  if (columns < 0 || columns > kMaxBuildColumns || rows < 0 || rows > kMaxBuildRows)
    throw std::out_of_range("build bounds outside the store");
  columns_in_use_ = columns;
  rows_in_use_ = rows;
}

std::size_t BuildStore::MemoryBytes() const {
  std::size_t total = 0;
  for (const Column& c : columns_) {
    total += c.bytes.capacity();
    // Capacity is counted rather than size, and each written column adds a full slot table.
    if (c.slots) total += sizeof(Slot) * kMaxBuildRows;
  }
  return total;
}

BuildStore& TheBuildStore() {
  return CurrentBuildGridState().build_store;
}

}  // namespace qz
