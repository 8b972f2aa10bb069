#pragma once
// Find, Search Again and Replace in one build-grid column.
#include <functional>
#include <string>
#include <string_view>

#include "buildgrid/build_store.h"
#include "platform/prompter.h"

namespace qz {

// The search options shared by the Find and Replace dialogs for the whole run of the program.
struct SearchFlags {
  bool exact_case = false;   // whole cell equal, case counts
  bool exact = false;        // whole cell equal, case ignored
  bool wildcards = false;    // whole cell matches a pattern with "*" and "?"
  bool contains = false;     // cell contains the text, case counts
  bool down = true;          // direction
  bool prompt = false;       // ask before each further replacement
  bool global = false;       // range starts at row 1
  bool from_cursor = false;  // range starts at the current row

  // The exclusions between the options.
  void ChooseWildcards();
  void ChooseExactCase();
  void ChooseExact();
  void ChooseContains();
  void ChooseGlobal();
  void ChooseFromCursor();
};

// The process-wide flags (only Down set at program start).
SearchFlags& TheSearchFlags();

// The search state of a build window.
struct SearchState {
  bool under_way = false;
  int first_row = 0;
  int last_row = 0;
  std::string find_text;
  std::string replace_text;
  void Reset() {
    under_way = false;
    first_row = last_row = 0;
  }
};

// "*" matches any run of characters, "?" any one; others equal with case. Both texts are
// taken up to 255 characters.
bool WildcardMatch(std::string_view cell, std::string_view pattern);

// Whether a cell matches. With none of the four matching options set the cell is tested for
// containing the text, in both directions.
bool CellMatches(std::string_view cell, std::string_view find, const SearchFlags& flags);

// One search step in `column` from the state's range (set up from current_row and row_count
// when no search is under way). Returns the matching row, or 0. With `report`, shows "End
// position reached." / "Top position reached." (warning, after a beep) and the not-found
// message (find text + " Not " + "Found ", error).
int SearchColumn(const BuildStore& store, int column, int current_row, int row_count,
                 const SearchFlags& flags, SearchState& state, Prompter& prompter,
                 bool report = true);

// Every occurrence of the literal text (find without "*" and "?") replaced left to right,
// case counting; an empty literal leaves the cell unchanged.
std::string ReplaceLiteral(std::string_view cell, std::string_view find,
                           std::string_view replacement);

// The question asked before a replacement.
std::string ReplaceQuestion(const std::string& find_text);

// Runs a replacement from the state's find and replace texts: the first match is asked about
// ("&Yes" replaces it and ends, "Cancel" ends, "&No" skips it, "&All" replaces it), then every
// further match is replaced, or asked about when Prompt is set until "&All" is chosen, after
// which the rest are replaced without asking. make_current is called with
// each match's row before anything is asked or replaced. Returns the number of cells replaced.
int RunReplace(BuildStore& store, int column, int current_row, int row_count,
               const SearchFlags& flags, SearchState& state, Prompter& prompter,
               const std::function<void(int row)>& make_current);

}  // namespace qz
