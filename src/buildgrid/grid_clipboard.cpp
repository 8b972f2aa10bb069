/*
 * Turns a rectangle of the build store into delimited text for Copy, empties it for Cut, and
 * writes tab-separated text back into the store for Paste. Every area is clamped to the grid's
 * columns x rows, so cells outside it are neither read nor written.
 */
#include "buildgrid/grid_clipboard.h"

#include <algorithm>

namespace qz {

namespace {
char DelimiterChar(ClipDelimiter d) {
  switch (d) {
    case ClipDelimiter::Comma:
      return ',';
    case ClipDelimiter::Space:
      return ' ';
    case ClipDelimiter::Tab:
      break;
  }
  // Tab and any value not listed above both give a tab.
  return '\t';
}

void AppendField(std::string& out, std::string_view field, ClipDelimiter d) {
  // Only the comma delimiter quotes, so a"b becomes "a""b". With space or tab, a field holding the
  // delimiter is written as is.
  if (d == ClipDelimiter::Comma && field.find_first_of(",\"\r\n") != std::string_view::npos) {
    out += '"';
    for (char c : field) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
    return;
  }
  out.append(field);
}
}  // namespace

std::string BuildCopyText(const BuildStore& store, const std::optional<GridRect>& selection,
                          int columns, int rows, const std::vector<std::string>& headings,
                          ClipDelimiter delimiter, bool titles) {
  GridRect area = selection.value_or(GridRect{1, columns, 1, rows});
  area.left = std::max(area.left, 1);
  area.top = std::max(area.top, 1);
  area.right = std::min(area.right, columns);
  area.bottom = std::min(area.bottom, rows);
  char sep = DelimiterChar(delimiter);
  std::string out;
  // An area with no columns, such as with columns = 0, gives empty text even when titles is on; an
  // area with no rows still gets the title line.
  if (area.left > area.right) return out;
  if (titles) {
    for (int c = area.left; c <= area.right; ++c) {
      if (c > area.left) out += sep;
      std::size_t i = static_cast<std::size_t>(c - 1);
      AppendField(out, i < headings.size() ? headings[i] : std::string(), delimiter);
    }
    out += "\r\n";
  }
  for (int r = area.top; r <= area.bottom; ++r) {
    for (int c = area.left; c <= area.right; ++c) {
      if (c > area.left) out += sep;
      AppendField(out, store.CellText(c, r), delimiter);
    }
    out += "\r\n";
  }
  return out;
}

void EmptyCells(BuildStore& store, const GridRect& area, int columns, int rows) {
  for (int c = std::max(area.left, 1); c <= std::min(area.right, columns); ++c)
    for (int r = std::max(area.top, 1); r <= std::min(area.bottom, rows); ++r)
      store.SetCellText(c, r, {});
}

// Example: "a\tb\r\nc" at (2, 5) writes a to (2, 5), b to (3, 5) and c to (2, 6), returning 3.
// Cells left of column 1 or above row 1 are skipped but still advance the position.
int PasteText(BuildStore& store, std::string_view text, int column, int row, int columns,
              int rows) {
  int written = 0;
  int r = row;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
    if (r >= 1 && r <= rows) {
      int c = column;
      std::size_t f = 0;
      for (;;) {
        std::size_t tab = line.find('\t', f);
        std::string_view field = line.substr(f, tab == std::string_view::npos ? tab : tab - f);
        if (c >= 1 && c <= columns) {
          store.SetCellText(c, r, field);
          ++written;
        }
        if (tab == std::string_view::npos || c > columns) break;
        f = tab + 1;
        ++c;
      }
    }
    ++r;
    if (end == std::string_view::npos || r > rows) break;
    at = end + 1;
    // CR LF counts as one break: the LF right after a CR is skipped, so "a\r\nb" fills two rows,
    // not three.
    if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
  }
  return written;
}

}  // namespace qz
