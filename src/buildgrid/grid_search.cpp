/*
 * Finds and replaces text in one build-grid column. SearchColumn walks a row range kept in
 * SearchState and shrinks it past each match, so repeated calls step from match to match until the
 * range is empty. RunReplace drives those steps, asks through the Prompter and rewrites cells with
 * ReplaceLiteral. The options live in SearchFlags, held by the build-grid session state.
 */
#include "buildgrid/grid_search.h"

#include <algorithm>
#include <vector>

#include "buildgrid/buildgrid_session.h"

namespace qz {

// Each Choose method sets one option and clears those it excludes.
void SearchFlags::ChooseWildcards() {
  wildcards = true;
  exact_case = exact = contains = false;
}
void SearchFlags::ChooseExactCase() {
  exact_case = true;
  wildcards = contains = false;
}
void SearchFlags::ChooseExact() {
  exact = true;
  wildcards = contains = false;
}
void SearchFlags::ChooseContains() {
  contains = true;
  wildcards = exact_case = exact = false;
}
void SearchFlags::ChooseGlobal() {
  global = true;
  from_cursor = false;
}
void SearchFlags::ChooseFromCursor() {
  from_cursor = true;
  global = false;
}

SearchFlags& TheSearchFlags() {
  return CurrentBuildGridState().search_flags;
}

namespace {
// Only ASCII letters are folded; other bytes compare as they are.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}
}  // namespace

bool WildcardMatch(std::string_view cell, std::string_view pattern) {
  cell = cell.substr(0, 255);
  pattern = pattern.substr(0, 255);
  // Iterative match with one backtrack point: linear in practice, never exponential.
  std::size_t c = 0, p = 0, star = std::string_view::npos, mark = 0;
  // On a mismatch after a "*", the star takes one more character and matching restarts just past
  // it. Example: for "abc" against "a*c", "a" matches and "*" is recorded, "b" fails against "c"
  // so the star takes "b", then "c" matches.
  while (c < cell.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == cell[c])) {
      ++c;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = c;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      c = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool CellMatches(std::string_view cell, std::string_view find, const SearchFlags& f) {
  // The first set option wins, in this order. With none set, the cell is searched for the text
  // with case counting, and an empty find text matches every cell.
  if (f.wildcards) return WildcardMatch(cell, find);
  if (f.exact_case) return cell == find;
  if (f.exact) return EqualNoCase(cell, find);
  return cell.find(find) != std::string_view::npos;
}

int SearchColumn(const BuildStore& store, int column, int current_row, int row_count,
                 const SearchFlags& flags, SearchState& state, Prompter& prompter, bool report) {
  // The range is fixed on the first step only. Later steps ignore current_row and row_count until
  // the state is reset or the range runs out.
  if (!state.under_way) {
    state.first_row = flags.global ? 1 : std::max(1, current_row);
    state.last_row = row_count;
    state.under_way = true;
  }
  int found = 0;
  if (flags.down) {
    if (state.first_row > state.last_row) {
      state.under_way = false;
      if (report) {
        prompter.Beep();
        prompter.Warn("End position reached.");
      }
      return 0;
    }
    for (int r = state.first_row; r <= state.last_row; ++r) {
      if (CellMatches(store.CellText(column, r), state.find_text, flags)) {
        found = r;
        break;
      }
    }
    // Moves the range past the match, or empties it when none was found, so the next call reports
    // the end. Rows 1..10 with a match at 4 leave 5..10.
    state.first_row = found ? found + 1 : state.last_row + 1;
  } else {
    if (state.last_row < state.first_row) {
      state.under_way = false;
      if (report) {
        prompter.Beep();
        prompter.Warn("Top position reached.");
      }
      return 0;
    }
    for (int r = state.last_row; r >= state.first_row; --r) {
      if (CellMatches(store.CellText(column, r), state.find_text, flags)) {
        found = r;
        break;
      }
    }
    state.last_row = found ? found - 1 : state.first_row - 1;
  }
  if (!found && report) prompter.Fail(state.find_text + " Not " + "Found ");
  return found;
}

std::string ReplaceLiteral(std::string_view cell, std::string_view find,
                           std::string_view replacement) {
  std::string literal;
  for (char c : find)
    if (c != '*' && c != '?') literal += c;
  if (literal.empty()) return std::string(cell);
  std::string out;
  std::size_t at = 0;
  for (;;) {
    std::size_t hit = cell.find(literal, at);
    if (hit == std::string_view::npos) break;
    out.append(cell.substr(at, hit - at));
    out.append(replacement);
    at = hit + literal.size();
  }
  out.append(cell.substr(at));
  return out;
}

std::string ReplaceQuestion(const std::string& find_text) {
  return "Replace this occurrence of \"" + find_text + "\"?";
}

int RunReplace(BuildStore& store, int column, int current_row, int row_count,
               const SearchFlags& flags, SearchState& state, Prompter& prompter,
               const std::function<void(int row)>& make_current) {
  enum { kYes = 1, kNo = 2, kCancel = 3, kAll = 4 };
  static const std::vector<std::string> kButtons = {"&Yes", "&No", "Cancel", "&All"};
  int replaced = 0;
  auto replace = [&](int row) {
    store.SetCellText(
        column, row,
        ReplaceLiteral(store.CellText(column, row), state.find_text, state.replace_text));
    ++replaced;
  };
  auto ask = [&]() {
    int choice = prompter.Choice("Confirm", ReplaceQuestion(state.find_text), kButtons, {});
    return choice == 0 ? static_cast<int>(kNo) : choice;  // closing counts as "&No"
  };
  int row = SearchColumn(store, column, current_row, row_count, flags, state, prompter);
  if (!row) return 0;
  if (make_current) make_current(row);
  int first = ask();
  // Cancel, like a first "&Yes", returns without Reset, so the state still holds the range after
  // the match.
  if (first == kCancel) return 0;
  if (first == kYes) {
    replace(row);
    return replaced;
  }
  // "&All" takes the match under the cursor too and replaces the rest without asking;
  // "&No" leaves it.
  bool ask_each = flags.prompt && first != kAll;
  if (first == kAll) replace(row);
  // Later steps pass report = false, so running out of matches ends the loop silently; the row
  // argument is not read while the search is under way.
  while ((row = SearchColumn(store, column, row, row_count, flags, state, prompter, false))) {
    if (make_current) make_current(row);
    if (ask_each) {
      int choice = ask();
      if (choice == kCancel) break;
      if (choice == kNo) continue;
      if (choice == kAll) ask_each = false;
    }
    replace(row);
  }
  // Clears the range so the next Find starts anew from the cursor or from row 1.
  state.Reset();
  return replaced;
}

}  // namespace qz
