/*
 * Edits a selected run of one column in place: a shuffle in which values change places, a cut to a
 * width that also updates the profile's Width, and the test that colours a cell red.
 */
#include "buildgrid/grid_edit.h"

#include <charconv>
#include <utility>
#include <vector>

namespace qz {

void ShuffleColumn(BuildStore& store, int column, int top, int bottom, RandomSource& random) {
  int n = bottom - top + 1;
  if (n < 2) return;
  std::vector<std::string> items;
  items.reserve(static_cast<std::size_t>(n));
  for (int r = top; r <= bottom; ++r) items.emplace_back(store.CellText(column, r));
  // The partner index is i + 1 plus the drawn value, so a value is only exchanged with one later
  // in the list.
  for (int i = 0; i <= n - 2; ++i) {
    int j = i + 1 + static_cast<int>(random.Random(n - 1 - i));
    std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
  }
  for (int r = top; r <= bottom; ++r)
    store.SetCellText(column, r, items[static_cast<std::size_t>(r - top)]);
}

int TrimColumn(BuildStore& store, DataProfile& profile, int column, int top, int bottom,
               int width) {
  int cut = 0;
  for (int r = top; r <= bottom; ++r) {
    std::string_view text = store.CellText(column, r);
    if (static_cast<int>(text.size()) <= width) continue;
    std::string head(text.substr(0, static_cast<std::size_t>(width)));
    store.SetCellText(column, r, head);
    ++cut;
  }
  // Width is written even when no cell was longer.
  profile.SetCell(Col::Width, profile.DataRowAt(column), std::to_string(width));
  return cut;
}

bool IsDrawnRed(std::string_view text, char decimal) {
  if (text.empty()) return false;
  bool candidate =
      text.front() == '-' || (text.size() >= 2 && text.front() == '(' && text.back() == ')');
  if (!candidate) return false;
  char buf[64];
  std::size_t len = 0;
  // The text's own "-" or parentheses are not copied; only this minus is. So "(1,5)" with decimal
  // ',' reads as -1.5, while "-0" reads as zero and is not red.
  buf[len++] = '-';
  for (char c : text) {
    // Texts with more than 63 digits and separators are never red.
    if (len == sizeof buf) return false;
    if (c >= '0' && c <= '9')
      buf[len++] = c;
    else if (c == decimal)
      buf[len++] = '.';
  }
  double v = 0;
  auto [p, ec] = std::from_chars(buf, buf + len, v);
  return ec == std::errc() && p == buf + len && v < 0;
}

}  // namespace qz
