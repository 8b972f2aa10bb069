#pragma once
// The editing commands of the profile grid as operations on the profile. Each asks through
// the Prompter and leaves the profile unchanged when refused; the main window only repaints.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/prompter.h"
#include "profile/data_profile.h"
#include "profile/data_types.h"

namespace qz {

// What the commands need to know about the rest of the program.
struct EditState {
  bool connection_open = false;  // a database connection is open
  bool from_toolbar = false;     // the command came from its toolbar button
};

inline constexpr const char* kCryptoShareAdd =
    "You cannot share Crypto with other Profilegrid rows.\r\n\r\nTip: Start with one row in the "
    "Profilegrid, then select Crypto.";
inline constexpr const char* kCryptoShareFormat =
    "You cannot share Crypto with other Profilegrid rows.\r\nTip: Start with one row in the "
    "Profilegrid, then select Crypto.";
inline constexpr const char* kSaveQuestion = "Save the current Profile?";

// Add row: appends a row (Id "G", Done 0) and marks the profile modified. Returns the new
// data row, or 0 when refused (toolbar while connected; 250 rows; a Crypto row exists).
int AddProfileRow(DataProfile& profile, Prompter& prompter, const EditState& state);

// Delete row (data row) after "Delete row <position> <Name>". A text-object head row takes
// its whole object with it; a text-object column is taken out of its head row's list.
bool DeleteProfileRow(DataProfile& profile, int row, Prompter& prompter, const EditState& state);

// Removes the column number from a text object's Range (the list after the 0xB6 mark);
// the rest of the list is kept as it was.
std::string RemoveTextObjectColumn(const std::string& range, const std::string& column);

// Duplicate: returns the new data row, or 0.
int DuplicateProfileRow(DataProfile& profile, int row, Prompter& prompter, const EditState& state);

// Type change: the row's Type already holds new_type. Returns false when the change was
// refused and the previous type put back.
bool ChangeRowType(DataProfile& profile, int row, const std::string& previous_type,
                   Prompter& prompter);

// Undo Objects: the database-bound row back to its bare state.
bool UndoObjects(DataProfile& profile, int row, Prompter& prompter);

// Reset Default Width of one row. name_width gives the width of a People ("P") or
// Business ("B") list field (nullopt when unknown).
using NameWidthLookup = std::function<std::optional<int>(char kind, int field)>;
void ResetDefaultWidth(DataProfile& profile, int row, Prompter& prompter,
                       const NameWidthLookup& name_width = {});

// The save question before a load, New profile or closing. save is called on Yes; returns
// false when the caller must stop (the save failed, or the question was closed without an
// answer), so no edit is lost.
bool AskSaveModified(DataProfile& profile, Prompter& prompter, const std::function<bool()>& save,
                     bool only_with_rows = false);

// The width button: nullopt when the dialog may open, else the refusal shown.
std::optional<std::string> WidthRefusal(const std::string& type);
// The width dialog's starting number: the Width as a number 0..255, else 0.
int WidthDialogStart(const std::string& width);

// Cell controls of a row kind.
struct RowControls {
  bool type_drop_down = true;
  bool format_button = true;
  bool format_editable = true;
};
RowControls ControlsOf(const std::string& id);

// The Format button: what to open for a row.
struct FormatPlan {
  TSelectTypez type = TSelectTypez::Bits;
  int source_row = 0;   // the row whose cells the dialog shows (TextObject: its head row)
  int column_size = 0;  // Mixed, TextObject, Masks while connected: the Width above 0
};
// nullopt when nothing opens (no data type, a refusal, Masks answered No).
std::optional<FormatPlan> PlanFormatDialog(const DataProfile& profile, int row, Prompter& prompter,
                                           const EditState& state);
// Writes a dialog's OK into the row: the rule, the width when given, a new Id, Done 1
// (Crypto leaves Done), ScanFiles Id "S"; marks the profile modified.
void ApplyFormatResult(DataProfile& profile, int row, TSelectTypez type,
                       const std::vector<std::string>& rule_cells, const std::string& width,
                       const std::optional<std::string>& id);

// A Start or Stop text drawn red: "-..." or "(...)" that reads as a number below zero.
bool IsNegativeCellText(const std::string& text, char decimal);

// Keys refused in the Type and Format columns (the Format column accepts them unlocked).
bool IsKeyRefused(Col col, bool unlocked);

// Dropped files: only a path that contains "qzd" (any letter case) is a profile.
bool IsProfileDropPath(const std::string& path);
inline std::string UnrecognizedFileMessage(const std::string& path) {
  return path + " is an unrecognized file format!";
}
// Several command-line arguments are one path the shell split at its blanks.
std::string JoinCommandLine(const std::vector<std::string>& args);

// Merge: copy one row of another profile file into the profile, asking for a new name on a
// clash. Returns the new data row, or 0 when refused, ignored or cancelled.
int MergeProfileRow(DataProfile& profile, const ProfileRow& file_row, Prompter& prompter);

}  // namespace qz
