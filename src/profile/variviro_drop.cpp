/*
 * Turns a VariViro tree entry dropped on the profile grid into row cells. DropVariViroEntry first
 * refuses drops made while connected to an empty profile, and entries at an unusable depth. It
 * then snapshots the profile and runs a fixed chain: TargetRow picks the row, BoundRowRefuses
 * checks database-bound rows, PlaceOverUsedRow deals with rows that already hold a Name and Type,
 * a per-page Apply fills the cells, and SettleName clears name clashes. Any refusal after the
 * snapshot restores the profile. A bound row that already has a Name keeps it and gets an Id with
 * an O prefix. UpdateMaskRows rewrites the Format and Range of every row that carries a given
 * mask.
 */
#include "profile/variviro_drop.h"

#include <charconv>

#include "profile/profile_editing.h"

namespace qz {

namespace {

// Adds a row through the shared editing path with a fresh EditState; the callers use the result as
// the target row, and 0 counts as a refusal.
int AddProfileRowForDrop(DataProfile& profile, Prompter& prompter) {
  return AddProfileRow(profile, prompter, EditState{});
}

// A row counts as database-bound when its Id contains a capital O anywhere, as in "OB3" or "OG12".
// The Ids this file writes for unbound rows ("B3", "P3", "G3") contain none.
bool IsBound(const DataProfile& profile, int row) {
  return profile.Text(Col::Id, row).find('O') != std::string::npos;
}

// Parses the whole text as a decimal int: "12" gives 12, while "12px", "" and out-of-range values
// give nullopt.
std::optional<int> NumberOf(const std::string& text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end check rejects partial parses, so a trailing unit or a space makes the width unknown
  // rather than truncated.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// Country entries must sit at depth 2 or 3. Every other page accepts any node below the root, that
// is level 1 or deeper.
bool Usable(const VariViroEntry& entry) {
  if (entry.page == VariViroPage::Country) return entry.level == 2 || entry.level == 3;
  return entry.level >= 1;
}

// The row the entry goes to: a new row below the last, or the row under the drop point.
// 0 when refused.
int TargetRow(DataProfile& profile, int target_row, Prompter& prompter) {
  // An empty profile always gets a new row, whatever target_row says, and the row limit is not
  // consulted.
  if (profile.RowCount() == 0) return AddProfileRowForDrop(profile, prompter);
  // At or above kMaxProfileRows the drop is refused before target_row is looked at, so even a drop
  // onto an existing row fails.
  if (profile.RowCount() >= kMaxProfileRows) {
    prompter.Beep();
    prompter.Fail(MaxCreateError().what());
    return 0;
  }
  // A target of 0 or beyond the last row appends a row: with 5 rows, target 0 or 9 both go to a
  // new row.
  if (target_row < 1 || target_row > profile.RowCount())
    return AddProfileRowForDrop(profile, prompter);
  return target_row;
}

// Refusals of database-bound rows whose type the entry does not fit.
bool BoundRowRefuses(const DataProfile& profile, int row, const VariViroEntry& entry,
                     Prompter& prompter) {
  // Unbound rows never refuse here; only rows whose Id holds an O are checked.
  if (!IsBound(profile, row)) return false;
  const std::string type = profile.Text(Col::Type, row);
  // A bound row typed anything other than empty, Business or People refuses every entry, whatever
  // its page; a bound "Date" row refuses even a People field.
  if (!type.empty() && type != "Business" && type != "People") {
    prompter.Beep();
    prompter.Fail("Mis-matched datatype error!\r\n\r\nThe " + entry.text + " datatype" + "\r\n" +
                  "is not equal to " + profile.Text(Col::Name, row) + "'s datatype of " + type);
    return true;
  }
  // On a bound row, only General entries defaulting to TextObject, Mixed or Masks are refused.
  // Business, People, Country and other General types pass.
  if (entry.page == VariViroPage::General &&
      (entry.default_type == "TextObject" || entry.default_type == "Mixed" ||
       entry.default_type == "Masks")) {
    prompter.Beep();
    prompter.Fail("Mis-matched datatype error!\r\n\r\n" + entry.text + " cannot be assigned to" +
                  "\r\n" + "to a NULL or a non TEXT based datatype.");
    return true;
  }
  return false;
}

// A row that already has a Name and a Type: a new row at the end, or the row emptied.
int PlaceOverUsedRow(DataProfile& profile, int row, Prompter& prompter,
                     const InsertChooser& choose_insert) {
  // The row is used as it is when it is bound or lacks a Name or a Type. Only an unbound row with
  // both filled leads to the insert question.
  if (IsBound(profile, row) || profile.Text(Col::Name, row).empty() ||
      profile.Text(Col::Type, row).empty())
    return row;
  // Without a chooser the entry goes to a new row at the end without asking.
  std::optional<InsertChoice> choice =
      choose_insert ? choose_insert() : std::optional<InsertChoice>(InsertChoice::RowAtEnd);
  // Cancel yields 0, which makes the caller restore the snapshot.
  if (!choice) return 0;
  if (*choice == InsertChoice::RowAtEnd) return AddProfileRowForDrop(profile, prompter);
  // Clears every column from Id through Width in Col's declared order; columns declared after
  // Width keep their text.
  for (int c = static_cast<int>(Col::Id); c <= static_cast<int>(Col::Width); ++c)
    profile.SetCell(static_cast<Col>(c), row, std::string());
  return row;
}

// Business and People fields: the field's width, asked about when the row's own is smaller.
bool ApplyNameField(DataProfile& profile, int row, const VariViroEntry& entry,
                    const DropOptions& options, Prompter& prompter, DropOutcome& outcome) {
  const int w = entry.field_width;
  // A negative field width (the header's -1 default) refuses the drop, and the caller restores the
  // profile.
  if (w < 0) return false;
  const bool business = entry.page == VariViroPage::Business;
  if (options.mismatch) {
    std::optional<int> width = NumberOf(profile.Text(Col::Width, row));
    // Blank, non-numeric or zero widths skip the question. A row width of "10" against a field
    // width of 25 asks; "30" does not.
    if (width && *width > 0 && *width < w) {
      prompter.Beep();
      if (!prompter.AskYesNo("Mismatched data sizes, accept anyway are you sure?\r\n\r\n" +
                                 entry.text + " width is " + std::to_string(w) + "\r\n" +
                                 "Assigned data size is " + std::to_string(*width),
                             MessageKind::Warning))
        return false;
      // The Width cell is marked only after the user accepts the smaller size.
      outcome.width_marked = true;
    }
  }
  const std::string n = std::to_string(entry.index);
  // An unbound row, or a bound row without a Name, takes the entry's Id, name and width: "B7" for
  // Business index 7. A named bound row keeps its Name and Width and gets "OB7" or "OP7", so
  // IsBound still holds for it.
  if (!IsBound(profile, row) || profile.Text(Col::Name, row).empty()) {
    profile.SetCell(Col::Id, row, (business ? "B" : "P") + n);
    profile.SetCell(Col::Name, row, entry.text);
    profile.SetCell(Col::Width, row, std::to_string(w));
  } else {
    profile.SetCell(Col::Id, row, (business ? "OB" : "OP") + n);
  }
  // Done and Type are set in both branches.
  profile.SetCell(Col::Done, row, kDoneChecked);
  profile.SetCell(Col::Type, row, business ? "Business" : "People");
  return true;
}

// Country masks: the mask name, the mask and its range kept in Range, where the Masks
// generator reads it.
void ApplyMask(DataProfile& profile, int row, const VariViroEntry& entry, Prompter& prompter) {
  const std::string n = std::to_string(entry.index);
  // An unbound row takes the mask's own name, not the entry text. A bound row keeps its Name and
  // Width and only gets an "OG" Id.
  if (!IsBound(profile, row)) {
    profile.SetCell(Col::Id, row, "G" + n);
    profile.SetCell(Col::Name, row, entry.mask_name);
    // When the mask size is unknown, the user is warned and Width is left as it was; the drop
    // still goes ahead.
    if (entry.mask_size > 0) {
      profile.SetCell(Col::Width, row, std::to_string(entry.mask_size));
    } else {
      prompter.Beep();
      prompter.Warn("Invalid characters found in " + entry.range + " length unknown");
    }
  } else {
    profile.SetCell(Col::Id, row, "OG" + n);
  }
  // Format holds the mask itself, and UpdateMaskRows later finds the row by this exact text.
  profile.SetCell(Col::Type, row, "Masks");
  profile.SetCell(Col::Format, row, entry.mask);
  profile.SetCell(Col::Range, row, entry.range);
  profile.SetCell(Col::Done, row, kDoneChecked);
}

// Same Id and Name rule as the name fields, but Width is untouched. Done is left unchecked, unlike
// the other pages, and Type may be set to an empty default.
void ApplyGeneralEntry(DataProfile& profile, int row, const VariViroEntry& entry) {
  const std::string n = std::to_string(entry.index);
  if (!IsBound(profile, row) || profile.Text(Col::Name, row).empty()) {
    profile.SetCell(Col::Id, row, "G" + n);
    profile.SetCell(Col::Name, row, entry.text);
  } else {
    profile.SetCell(Col::Id, row, "OG" + n);
  }
  profile.SetCell(Col::Done, row, kDoneNot);
  profile.SetCell(Col::Type, row, entry.default_type);
}

// The name the drop gave the row must be free; asks for another until it is. False when
// the user cancels.
bool SettleName(DataProfile& profile, int row, Prompter& prompter) {
  const std::string name = profile.Text(Col::Name, row);
  // A name that NameInUse reports free for this row needs no question.
  if (!profile.NameInUse(name, row)) return true;
  prompter.Beep();
  // Any answer other than OK cancels, and the caller restores the whole profile.
  if (prompter.Message(MessageKind::Confirmation,
                       name + " is already in use." + "\r\n\r\n" +
                           "Click the OK button to rename " + name + "\r\n" +
                           "or Click the Cancel to abort the drag && drop action.",
                       Buttons::OkCancel) != Answer::Ok)
    return false;
  // Keeps asking until a usable name is given or the input is cancelled. Blank, unchanged or taken
  // names are reported and asked for again.
  for (;;) {
    std::optional<std::string> answer =
        prompter.Input(name + " in use in the profile grid", "Rename to", name);
    if (!answer) return false;
    if (answer->empty()) {
      prompter.Fail("Blank values cannot be used for names");
    } else if (*answer == name || profile.NameInUse(*answer, row)) {
      prompter.Fail(*answer + " in use");
    } else {
      profile.SetCell(Col::Name, row, *answer);
      return true;
    }
  }
}

}  // namespace

DropOutcome DropVariViroEntry(DataProfile& profile, const VariViroEntry& entry, int target_row,
                              Prompter& prompter, const DropOptions& options,
                              const InsertChooser& choose_insert) {
  // These two refusals come before the snapshot because nothing has changed yet. With rows
  // present, an open connection does not block the drop.
  if (options.connection_open && profile.RowCount() == 0) {
    prompter.Beep();
    prompter.Warn(kDropWhileConnected);
    return {};
  }
  if (!Usable(entry)) {
    prompter.Beep();
    prompter.Warn(kUnusableSelection);
    return {};
  }
  // Every later refusal, and a cancelled rename, puts the whole profile back: a row the drop
  // added goes, a row it overwrote gets its cells again.
  const DataProfile before = profile;
  auto refuse = [&]() {
    profile = before;
    return DropOutcome{};
  };

  DropOutcome outcome;
  int row = TargetRow(profile, target_row, prompter);
  // Each refusal from here on restores the snapshot, which also removes a row the drop appended.
  if (row == 0) return refuse();
  if (BoundRowRefuses(profile, row, entry, prompter)) return refuse();
  row = PlaceOverUsedRow(profile, row, prompter, choose_insert);
  if (row == 0) return refuse();

  switch (entry.page) {
    case VariViroPage::Business:
    case VariViroPage::People:
      // Only the Business and People fill can refuse; the mask and General fills always succeed.
      if (!ApplyNameField(profile, row, entry, options, prompter, outcome)) return refuse();
      break;
    case VariViroPage::Country:
      ApplyMask(profile, row, entry, prompter);
      break;
    case VariViroPage::General:
      ApplyGeneralEntry(profile, row, entry);
      break;
  }
  // Runs after the fill, so it checks the name the entry just wrote, or the name the bound row
  // kept.
  if (!SettleName(profile, row, prompter)) return refuse();
  // Only a drop that went through marks the profile modified.
  profile.SetModified(true);
  outcome.row = row;
  return outcome;
}

int UpdateMaskRows(DataProfile& profile, const std::string& old_mask, const std::string& new_mask,
                   const std::string& new_range) {
  int changed = 0;
  for (int row = 1; row <= profile.RowCount(); ++row) {
    // Rows are matched by Format text alone, whatever their Type. Blank Format cells are skipped
    // first, so an empty old_mask does not rewrite them.
    if (profile.Cell(Col::Format, row).IsBlank() || profile.Text(Col::Format, row) != old_mask)
      continue;
    profile.SetCell(Col::Format, row, new_mask);
    profile.SetCell(Col::Range, row, new_range);
    ++changed;
  }
  // The modified flag is raised only when at least one row changed.
  if (changed > 0) profile.SetModified(true);
  return changed;
}

}  // namespace qz
