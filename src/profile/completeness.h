#pragma once
// The checks a profile must pass before rows are made into the build grid, and the red marks
// they leave on the offending Width and Format cells.
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/prompter.h"
#include "platform/regional.h"
#include "profile/data_profile.h"

namespace qz {

// Completeness result codes; each has one message (CompletenessMessage).
enum class CompletenessCode : int {
  Complete = 0,
  NotDone = 1,       // some row not done or without width
  NoFormat = 3,      // some row without format
  BadSeparator = 4,  // a date/time format lacks the regional separator
  Crypto = 5,        // the profile holds a Crypto row
  BadWidth = 6,      // some row's width is not a whole number from 0 to kMaxWidth
};

// The largest width a row may have. Database-bound rows take their column's defined size,
// which may exceed the width dialog's 255; the bound keeps one row of a fixed-width export in
// memory.
inline constexpr long kMaxWidth = 1048576;

// True for a whole decimal number from 0 to kMaxWidth.
bool IsValidWidth(std::string_view text);

// Red cell marks of the profile grid, by column and row key: a mark follows its row when rows
// before it are deleted, and never passes to the row that takes its place. A mark stays until
// the row's format dialog closes with the row done, or the width dialog closes with OK.
class CellMarks {
 public:
  void Mark(Col col, RowKey row) { marks_.insert({static_cast<int>(col), row}); }
  void Unmark(Col col, RowKey row) { marks_.erase({static_cast<int>(col), row}); }
  bool IsMarked(Col col, RowKey row) const {
    return marks_.count({static_cast<int>(col), row}) != 0;
  }
  // The format dialog closed with the row done: its Format and Width marks go.
  void RowDone(RowKey row) {
    Unmark(Col::Format, row);
    Unmark(Col::Width, row);
  }
  void Clear() { marks_.clear(); }
  bool Empty() const { return marks_.empty(); }

 private:
  std::set<std::pair<int, RowKey>> marks_;
};

// The marks of the process-wide profile grid.
CellMarks& TheCellMarks();

// What the rows are checked for: the build grid refuses Crypto rows; the direct export writes
// them as empty values and checks them like any other row.
enum class CompletenessFor { Build, Export };

// Tests every row; the code returned is that of the last failure found in row order (within a
// row: Done, Width (blank or not a valid width), Format, separators). For a build a Crypto row
// anywhere gives Crypto and nothing else is tested. Offending Width and Format cells are marked
// in marks.
CompletenessCode ProfileCompleteness(const DataProfile& profile, const RegionalChars& regional,
                                     CellMarks& marks,
                                     CompletenessFor purpose = CompletenessFor::Build);

// The message of a code above 0 and the kind of box it is shown in.
struct CompletenessMessageText {
  MessageKind kind;
  std::string text;
};
CompletenessMessageText CompletenessMessage(CompletenessCode code);

// The question asked when two rows share a name.
inline constexpr const char* kDuplicateNamesQuestion =
    "Duplicate names found, continue anyway are you sure?";

// The checks before a build run: completeness (beep and its message on failure), then the
// duplicate-names question (beep first). True when the build may go ahead.
bool CheckBeforeBuild(const DataProfile& profile, const RegionalChars& regional, CellMarks& marks,
                      Prompter& prompter);

// The check before a direct export: the same completeness test, codes, messages and marks as
// a build (a beep and the message on failure). True when the export may go ahead.
bool CheckBeforeExport(const DataProfile& profile, const RegionalChars& regional, CellMarks& marks,
                       Prompter& prompter);

}  // namespace qz
