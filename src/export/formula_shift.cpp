/*
 * Shifts the A1-style references in a formula string. ReadRef parses one token into a Ref, Move
 * adds the offset to each part not fixed by $ and checks that it stays on the sheet, and Text
 * writes the reference back. ShiftFormula walks the formula once. It copies quoted and bracketed
 * stretches untouched and sends each name-like token through ReadRef unless a '(' or '!' follows
 * it.
 */
#include "export/formula_shift.h"

namespace qz {

namespace {

// Sheet limits are rows 1 to 1048576 and columns 1 to 16384; anything beyond them is not read as a
// reference, and a move beyond them gives #REF!.
constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;  // "XFD"

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
// What a reference, a function name or a defined name is made of.
bool IsNameChar(char c) {
  return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '$' || c == '\\' || c == '?';
}

enum class RefKind { None, Cell, Column, Row };

struct Ref {
  RefKind kind = RefKind::None;
  bool column_fixed = false, row_fixed = false;
  int column = 0, row = 0;
};

// Parses a whole token or returns kind None. A reference is an optional $, up to three letters,
// another optional $ and up to eight digits, with nothing left over.
Ref ReadRef(std::string_view t) {
  Ref r;
  std::size_t i = 0;
  bool fixed = i < t.size() && t[i] == '$';
  if (fixed) ++i;
  const std::size_t letters_from = i;
  // The loop reads one letter past three so that a four-letter word is seen and rejected just
  // below. Clearing bit 0x20 upper-cases an ASCII letter, and letters count in base 26 from 1:
  // "AB" is 1*26+2 = 28.
  while (i < t.size() && IsLetter(t[i]) && i - letters_from < 4) {
    const char c = static_cast<char>(t[i] & ~0x20);
    r.column = r.column * 26 + (c - 'A' + 1);
    ++i;
  }
  const std::size_t letters = i - letters_from;
  if (letters > 3) return {};
  if (letters > 0) {
    r.column_fixed = fixed;
    // A $ after the letters fixes the row; when there are no letters, the leading $ read above
    // belongs to the row.
    fixed = i < t.size() && t[i] == '$';
    if (fixed) ++i;
  }
  const std::size_t digits_from = i;
  while (i < t.size() && IsDigit(t[i]) && i - digits_from < 8) r.row = r.row * 10 + (t[i++] - '0');
  const std::size_t digits = i - digits_from;
  // Leftover characters make the token a name, not a reference: "A1B" and "LOG10X" are None.
  if (i != t.size() || (letters == 0 && digits == 0)) return {};
  if (letters > 0 && r.column > kMaxColumn) return {};
  // A row of 0, or a row with a leading zero such as "A01", is rejected.
  if (digits > 0 && (r.row < 1 || r.row > kMaxRow || t[digits_from] == '0')) return {};
  if (digits > 0) r.row_fixed = fixed;
  if (letters > 0 && digits > 0) {
    r.kind = RefKind::Cell;
  } else if (letters > 0) {
    r.kind = fixed ? RefKind::None : RefKind::Column;  // "A$" is no reference
  } else {
    r.kind = RefKind::Row;
  }
  return r;
}

// The inverse of the base-26 reading: 28 gives 'B' from 27 % 26, then column 27 / 26 = 1 gives
// 'A', so the result is "AB".
std::string Letters(int column) {
  std::string s;
  while (column > 0) {
    s.insert(s.begin(), static_cast<char>('A' + (column - 1) % 26));
    column = (column - 1) / 26;
  }
  return s;
}

// The reference moved; false when it leaves the sheet.
bool Move(Ref& r, int rows, int columns) {
  // A whole-row reference has no column to move and a whole-column one has no row; parts fixed by
  // $ stay put.
  if (r.kind != RefKind::Row && !r.column_fixed) r.column += columns;
  if (r.kind != RefKind::Column && !r.row_fixed) r.row += rows;
  const bool column_ok = r.kind == RefKind::Row || (r.column >= 1 && r.column <= kMaxColumn);
  const bool row_ok = r.kind == RefKind::Column || (r.row >= 1 && r.row <= kMaxRow);
  return column_ok && row_ok;
}

std::string Text(const Ref& r) {
  std::string s;
  if (r.kind != RefKind::Row) s += (r.column_fixed ? "$" : "") + Letters(r.column);
  if (r.kind != RefKind::Column) s += (r.row_fixed ? "$" : "") + std::to_string(r.row);
  return s;
}

}  // namespace

std::string ShiftFormula(std::string_view f, int rows, int columns) {
  std::string out;
  std::size_t i = 0;
  // Copies a quoted stretch (its closing quote doubled inside) as it is.
  auto copy_quoted = [&](char quote) {
    out += f[i++];
    while (i < f.size()) {
      out += f[i++];
      if (f[i - 1] != quote) continue;
      if (i < f.size() && f[i] == quote) {
        out += f[i++];
        continue;
      }
      break;
    }
  };
  auto token_end = [&](std::size_t from) {
    while (from < f.size() && IsNameChar(f[from])) ++from;
    return from;
  };
  while (i < f.size()) {
    const char c = f[i];
    if (c == '"' || c == '\'') {
      copy_quoted(c);
      continue;
    }
    if (c == '[') {
      int depth = 0;
      do {
        if (f[i] == '[') ++depth;
        if (f[i] == ']') --depth;
        out += f[i++];
      } while (i < f.size() && depth > 0);
      continue;
    }
    if (!IsNameChar(c)) {
      out += c;
      ++i;
      continue;
    }
    const std::size_t end = token_end(i);
    const std::string_view token = f.substr(i, end - i);
    const char next = end < f.size() ? f[end] : '\0';
    // A token before '(' is a function name and one before '!' is a sheet name, so neither is read
    // as a reference.
    Ref ref = next == '(' || next == '!' ? Ref{} : ReadRef(token);
    // A whole-column or whole-row range ("A:C", "$2:5") moves as a pair.
    if ((ref.kind == RefKind::Column || ref.kind == RefKind::Row) && next == ':') {
      const std::size_t end2 = token_end(end + 1);
      const char after = end2 < f.size() ? f[end2] : '\0';
      Ref second =
          after == '(' || after == '!' ? Ref{} : ReadRef(f.substr(end + 1, end2 - end - 1));
      // Both ends must be the same kind. A pair such as "A:5" falls through: the first token is
      // copied as it is and the colon is handled on the next pass.
      if (second.kind == ref.kind) {
        const bool ok = Move(ref, rows, columns) && Move(second, rows, columns);
        // If either end leaves the sheet, the whole range becomes one #REF!; "A:C" moved by one
        // column gives "B:D".
        out += ok ? Text(ref) + ":" + Text(second) : std::string("#REF!");
        i = end2;
        continue;
      }
    }
    // Only cell references move on their own, and a lone column or row token such as "A" or "5" is
    // kept as text; "B2" moved by -2 rows gives #REF!.
    if (ref.kind == RefKind::Cell)
      out += Move(ref, rows, columns) ? Text(ref) : std::string("#REF!");
    else
      out += token;
    i = end;
  }
  return out;
}

bool ParseCellRef(std::string_view text, int& row, int& column) {
  const Ref r = ReadRef(text);
  // References with $ on either part are refused, as are column-only and row-only ones.
  if (r.kind != RefKind::Cell || r.column_fixed || r.row_fixed) return false;
  row = r.row;
  column = r.column;
  return true;
}

}  // namespace qz
