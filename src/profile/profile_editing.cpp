/*
 * Edit commands on a DataProfile, with row numbers running from 1 to RowCount. The commands are
 * add, delete and duplicate row, type change, width reset and width checks, format-dialog planning
 * and applying, and merging a row from another profile file. Each command uses the Prompter for
 * beeps, warnings and yes/no questions, and calls SetModified(true) once it changes cells.
 * Behaviour depends on the Id cell's letters (B, P, G, O, L, S) and on the Type cell text.
 * Text-object rows are linked through a shared Format path: the head row carries a non-empty
 * Range, and its column rows do not.
 */
#include "profile/profile_editing.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/ascii_case.h"

namespace qz {

namespace {

// The marker byte in a text-object head row's Range. The '|'-separated column names follow it.
constexpr char kTextObjectMark = '\xB6';

bool Has(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

bool IsOneOf(const std::string& type, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (type == n) return true;
  return false;
}

// The types a database-bound row may be switched away from its own type to.
bool IsSwitchableType(const std::string& type) {
  return IsOneOf(type, {"Mixed", "TextObject", "Masks", "Times", "Dates", "DateTimes"});
}

bool IsTemporalType(const std::string& type) {
  return IsOneOf(type, {"Times", "Dates", "DateTimes"});
}

// A text-object column row: its Format is the source file path.
bool IsTextObjectRow(const DataProfile& profile, int row) {
  // A row counts as a text-object row either by its Type or when its Format contains ":\\", as a
  // drive path does.
  return profile.Text(Col::Type, row) == "TextObject" || Has(profile.Text(Col::Format, row), ":\\");
}

// Blanks only the five rule cells. Id, Name, Type, Width and Done are left untouched.
void ClearRule(DataProfile& profile, int row) {
  for (Col c : {Col::Format, Col::Range, Col::Start, Col::Stop, Col::Order})
    profile.SetCell(c, row, ProfileCell());
}

// The whole text must be one decimal integer. Empty text, surrounding spaces, a leading '+',
// trailing characters and values out of int range all give nullopt; "-3" parses.
std::optional<int> ParseInt(const std::string& text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

// Asks for a new name until it is not empty, differs from name and is free. nullopt when
// cancelled.
std::optional<std::string> AskNewName(const DataProfile& profile, const std::string& name,
                                      int skip_row, Prompter& prompter) {
  // Cancel, or entering the unchanged name, ends with nullopt. A blank answer or a name already in
  // use (row skip_row excepted) shows a failure and asks again.
  for (;;) {
    auto answer = prompter.Input(name + " in use in the profile grid", "Rename to", name);
    if (!answer) return std::nullopt;
    if (answer->empty()) {
      prompter.Fail("Blank values cannot be used for names");
      continue;
    }
    if (*answer == name) return std::nullopt;
    if (profile.NameInUse(*answer, skip_row)) {
      prompter.Fail(*answer + " in use");
      continue;
    }
    return answer;
  }
}

}  // namespace

// The refusals are checked in order: the toolbar while a connection is open (beep only), a full
// profile, then any Crypto row in the profile. On success it returns the new row number; each
// refusal returns 0 with nothing changed.
int AddProfileRow(DataProfile& profile, Prompter& prompter, const EditState& state) {
  if (state.from_toolbar && state.connection_open) {
    prompter.Beep();
    return 0;
  }
  if (profile.RowCount() >= kMaxProfileRows) {
    prompter.Beep();
    prompter.Fail(MaxCreateError().what());
    return 0;
  }
  if (profile.ContainsType("Crypto")) {
    prompter.Beep();
    prompter.Warn(kCryptoShareAdd);
    return 0;
  }
  profile.SetModified(true);
  return profile.AddRow();
}

// Removes the first column name that exactly equals column from the list after the marker,
// together with its following '|'. For example, "H<mark>a|b|c" with column "b" becomes
// "H<mark>a|c". The range comes back unchanged when it has no marker, when column is empty, or
// when no name matches.
std::string RemoveTextObjectColumn(const std::string& range, const std::string& column) {
  std::size_t mark = range.find(kTextObjectMark);
  if (mark == std::string::npos || column.empty()) return range;
  std::size_t pos = mark + 1;
  while (pos < range.size()) {
    std::size_t bar = range.find('|', pos);
    std::size_t end = bar == std::string::npos ? range.size() : bar;
    if (range.compare(pos, end - pos, column) == 0) {
      std::size_t cut_end = bar == std::string::npos ? range.size() : bar + 1;
      return range.substr(0, pos) + range.substr(cut_end);
    }
    if (bar == std::string::npos) break;
    pos = bar + 1;
  }
  return range;
}

// Returns true once a row is deleted. A plain row is deleted alone. A text-object head row takes
// every row with the same Format with it. A text-object column row is deleted, and its name (held
// in Start) is removed from its head row's Range.
bool DeleteProfileRow(DataProfile& profile, int row, Prompter& prompter, const EditState& state) {
  if (state.from_toolbar && state.connection_open) {
    prompter.Beep();
    return false;
  }
  if (row < 1 || row > profile.RowCount()) return false;
  std::string question = "Delete row " + std::to_string(profile.DisplayPositionOf(row)) + " " +
                         profile.Text(Col::Name, row);
  if (!prompter.AskYesNo(question)) return false;

  if (!IsTextObjectRow(profile, row)) {
    profile.DeleteRowAt(row);
  } else {
    const std::string format = profile.Text(Col::Format, row);
    if (!profile.Text(Col::Range, row).empty()) {
      // The object's head row: the whole object goes.
      for (int r = profile.RowCount(); r >= 1; --r)
        if (profile.Text(Col::Format, r) == format) profile.DeleteRowAt(r);
    } else {
      const std::string column = profile.Text(Col::Start, row);
      profile.DeleteRowAt(row);
      for (int r = 1; r <= profile.RowCount(); ++r) {
        if (profile.Text(Col::Format, r) == format && !profile.Text(Col::Range, r).empty()) {
          profile.SetCell(Col::Range, r,
                          RemoveTextObjectColumn(profile.Text(Col::Range, r), column));
          break;
        }
      }
    }
  }
  profile.SetModified(true);
  return true;
}

int DuplicateProfileRow(DataProfile& profile, int row, Prompter& prompter, const EditState& state) {
  // An out-of-range row or a full profile is refused silently, without a beep.
  if (row < 1 || row > profile.RowCount() || profile.RowCount() >= kMaxProfileRows) return 0;
  if (state.connection_open || profile.Text(Col::Type, row) == "TextObject") {
    prompter.Beep();
    prompter.Inform("Can't duplicate selected row if Automation activated or row is an Object.");
    return 0;
  }
  // Rows whose Id contains "L" are refused with a beep and no message.
  if (Has(profile.Text(Col::Id, row), "L")) {
    prompter.Beep();
    return 0;
  }
  // A copy is one more row: a Crypto row must stay alone, as Add Row keeps it.
  if (profile.ContainsType("Crypto")) {
    prompter.Beep();
    prompter.Warn(kCryptoShareAdd);
    return 0;
  }
  if (!prompter.AskYesNo("Duplicate Row No " + std::to_string(row))) return 0;
  // The copy is appended as a new row, and "?" is added to its name so it differs from the source.
  // For example, "Total" becomes "Total?".
  int added = profile.AddRow();
  profile.CopyRow(row, added);
  profile.SetCell(Col::Name, added, profile.Text(Col::Name, added) + "?");
  profile.SetModified(true);
  return added;
}

// Called after the Type cell has already been changed; previous_type holds the old text. Returns
// false when the change was refused and the Type cell restored or cleared. Rows whose Id contains
// "O" (database-bound) may take only Mixed, TextObject or Masks as their first type. Later, they
// may switch only to the switchable types.
bool ChangeRowType(DataProfile& profile, int row, const std::string& previous_type,
                   Prompter& prompter) {
  const std::string new_type = profile.Text(Col::Type, row);
  if (Has(profile.Text(Col::Id, row), "O")) {
    if (previous_type.empty()) {
      if (!IsOneOf(new_type, {"Mixed", "TextObject", "Masks"})) {
        prompter.Beep();
        profile.SetCell(Col::Type, row, ProfileCell(std::string()));
        return false;
      }
      return true;
    }
    if (previous_type == new_type) return true;
    if (!IsSwitchableType(new_type)) {
      prompter.Beep();
      prompter.Warn("Data Object data type is already assigned!\r\n\r\n" +
                    profile.Text(Col::Name, row) + " requires a data type of " + previous_type +
                    ", no chanages are permitted");
      profile.SetCell(Col::Type, row, previous_type);
      return false;
    }
    // When both types are switchable, the rule is cleared, and a Times, Dates or DateTimes
    // previous type also sets the width to "0". Switching from a non-switchable type to a
    // switchable one changes nothing else.
    if (IsSwitchableType(previous_type)) {
      ClearRule(profile, row);
      if (IsTemporalType(previous_type)) profile.SetCell(Col::Width, row, "0");
      profile.SetModified(true);
    }
    return true;
  }
  // For other rows, any change to a non-blank, different type clears the rule and resets Done.
  // Width is also blanked unless the previous type was switchable.
  if (!new_type.empty() && new_type != previous_type) {
    ClearRule(profile, row);
    if (!IsSwitchableType(previous_type)) profile.SetCell(Col::Width, row, ProfileCell());
    profile.SetCell(Col::Done, row, kDoneNot);
    profile.SetModified(true);
  }
  return true;
}

// Restores the row to a bare "O" data-object row with no type, no rule and Done reset. Name and
// Width are kept.
bool UndoObjects(DataProfile& profile, int row, Prompter& prompter) {
  if (!prompter.AskYesNo("Undo only user changes to to " + profile.Text(Col::Name, row)))
    return false;
  profile.SetCell(Col::Id, row, "O");
  profile.SetCell(Col::Type, row, ProfileCell());
  ClearRule(profile, row);
  profile.SetCell(Col::Done, row, kDoneNot);
  profile.SetModified(true);
  return true;
}

void ResetDefaultWidth(DataProfile& profile, int row, Prompter& prompter,
                       const NameWidthLookup& name_width) {
  const std::string id = profile.Text(Col::Id, row);
  if (id.empty()) return;
  // The Id is a letter followed by a field number; for example, "B12" asks name_width('B', 12).
  // The width is left as it is when the number does not parse, when there is no lookup, or when
  // the lookup returns nullopt or a negative value.
  if ((id[0] == 'B' || id[0] == 'P') && id.size() > 1) {
    auto field = ParseInt(id.substr(1));
    if (!field || !name_width) return;
    if (auto w = name_width(id[0], *field); w && *w >= 0) {
      profile.SetCell(Col::Width, row, std::to_string(*w));
      profile.SetModified(true);
    }
    return;
  }
  // Only "G" rows take their width from the type table; any other Id leaves the width unchanged.
  // This includes a lone "B" or "P".
  if (id[0] != 'G') return;
  auto type = TypeFromName(profile.Text(Col::Type, row));
  if (!type) return;
  DefaultWidth w = DefaultWidthFor(*type, profile.Text(Col::Format, row));
  if (w.unknown_integer_format) prompter.Warn("Unknown format or format invalid");
  if (w.width) {
    profile.SetCell(Col::Width, row, std::to_string(*w.width));
    profile.SetModified(true);
  }
}

// Returns true when the caller may go on. The profile is left as it is when nothing is modified,
// or when only_with_rows is set and the profile has no rows. Answering Yes calls save, and a
// failed save returns false. Answering No, or Yes with no save function, clears the modified flag
// without saving.
bool AskSaveModified(DataProfile& profile, Prompter& prompter, const std::function<bool()>& save,
                     bool only_with_rows) {
  if (!profile.Modified()) return true;
  if (only_with_rows && profile.RowCount() == 0) return true;
  Answer answer = prompter.Message(MessageKind::Confirmation, kSaveQuestion, Buttons::YesNo);
  // The question closed without an answer (Esc, its close box) stops the caller: no edit is
  // thrown away by a key meant to cancel.
  if (answer == Answer::Cancel) return false;
  if (answer == Answer::Yes) {
    // A save that fails stops the caller so the edits stay.
    if (save && !save()) return false;
  }
  profile.SetModified(false);
  return true;
}

// The ten listed types are exactly the rows with width_dialog_allowed false in the type table.
std::optional<std::string> WidthRefusal(const std::string& type) {
  if (IsOneOf(type, {"TextObject", "ScanFiles", "Roman", "Fraction", "Credit", "LargeNo",
                     "ISODates", "Masks", "Numb2Word", "Crypto"}))
    return "Can't modify the width of the " + type + " object.\r\n" +
           "Reload this object to modify the width value instead.";
  return std::nullopt;
}

// Text that is not a number, or that falls outside 0..255, starts the dialog at 0; for example,
// "300" gives 0.
int WidthDialogStart(const std::string& width) {
  auto v = ParseInt(width);
  return v && *v >= 0 && *v <= 255 ? *v : 0;
}

RowControls ControlsOf(const std::string& id) {
  RowControls c;
  // rfind(prefix, 0) == 0 is a prefix test. Ids starting with B or P, OB or OP turn all three
  // controls off; every other Id keeps the RowControls defaults.
  bool name_row = (!id.empty() && (id[0] == 'B' || id[0] == 'P')) || id.rfind("OB", 0) == 0 ||
                  id.rfind("OP", 0) == 0;
  if (name_row) c = RowControls{false, false, false};
  return c;
}

// Returns nullopt when the Type text is not a known type, or when a type-specific check refuses.
// For a TextObject column row (empty Range), source_row is redirected to the head row that shares
// its Format. When no such head row exists, source_row stays the row itself.
std::optional<FormatPlan> PlanFormatDialog(const DataProfile& profile, int row, Prompter& prompter,
                                           const EditState& state) {
  auto type = TypeFromName(profile.Text(Col::Type, row));
  if (!type) return std::nullopt;
  FormatPlan plan;
  plan.type = *type;
  plan.source_row = row;
  switch (*type) {
    case TSelectTypez::TextObject:
      if (profile.Text(Col::Range, row).empty()) {
        const std::string format = profile.Text(Col::Format, row);
        for (int r = 1; r <= profile.RowCount(); ++r)
          if (profile.Text(Col::Format, r) == format && !profile.Text(Col::Range, r).empty()) {
            plan.source_row = r;
            break;
          }
      }
      break;
    case TSelectTypez::Masks:
      if (!prompter.AskYesNo(
              "Editing Country/Masks data here only performs local scope saving.\r\n\r\nIf you "
              "want to permanently save any edits then select this Country/Masks\r\nfrom the "
              "VariViro section. Do you want to continue to edit this mask?"))
        return std::nullopt;
      if (profile.Text(Col::Format, row).empty()) {
        prompter.Beep();
        prompter.Inform("Create new Masks/Country data from the VariViro section only!");
        return std::nullopt;
      }
      break;
    case TSelectTypez::Crypto:
      // A Crypto row may be edited only while it is the profile's only row.
      if (profile.RowCount() > 1) {
        prompter.Beep();
        prompter.Warn(kCryptoShareFormat);
        return std::nullopt;
      }
      break;
    default:
      break;
  }
  // With a connection open, a positive Width on a Mixed, TextObject or Masks row is passed on as
  // the column size. A zero or non-numeric Width leaves column_size at its default.
  if (state.connection_open && (*type == TSelectTypez::Mixed || *type == TSelectTypez::TextObject ||
                                *type == TSelectTypez::Masks)) {
    auto w = ParseInt(profile.Text(Col::Width, row));
    if (w && *w > 0) plan.column_size = *w;
  }
  return plan;
}

void ApplyFormatResult(DataProfile& profile, int row, TSelectTypez type,
                       const std::vector<std::string>& rule_cells, const std::string& width,
                       const std::optional<std::string>& id) {
  const Col cols[] = {Col::Format, Col::Range, Col::Start, Col::Stop, Col::Order};
  // Cells are written in the order Format, Range, Start, Stop, Order. Fewer than five values leave
  // the remaining cells as they were, and any values past the fifth are ignored.
  for (std::size_t i = 0; i < 5 && i < rule_cells.size(); ++i)
    profile.SetCell(cols[i], row, rule_cells[i]);
  // An empty width keeps the current Width, and a nullopt id keeps the Id.
  if (!width.empty()) profile.SetCell(Col::Width, row, width);
  if (id) profile.SetCell(Col::Id, row, *id);
  // For ScanFiles the Id is set to "S" after id is applied, so "S" always wins. Crypto rows are
  // not marked done.
  if (type == TSelectTypez::ScanFiles) profile.SetCell(Col::Id, row, "S");
  if (type != TSelectTypez::Crypto) profile.SetCell(Col::Done, row, kDoneChecked);
  profile.SetModified(true);
}

bool IsNegativeCellText(const std::string& text, char decimal) {
  if (text.empty()) return false;
  // The text counts as negative only when it starts with '-' or is wrapped in parentheses.
  bool paren = text.front() == '(' && text.back() == ')' && text.size() >= 2;
  if (text.front() != '-' && !paren) return false;
  std::string number = "-";
  bool digit = false;
  // Only digits and the decimal character are kept, after a forced '-'; every other character is
  // dropped. With '.' as decimal, "(1,234.50)" becomes "-1234.50", which is negative.
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      number += c;
      digit = true;
    } else if (c == decimal) {
      number += '.';
    }
  }
  if (!digit) return false;
  double v = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
  // "-0" parses as negative zero, which is not below 0, so it gives false. "-1.2.3" leaves
  // characters unparsed, so it also gives false.
  return ec == std::errc() && end == number.data() + number.size() && v < 0;
}

bool IsKeyRefused(Col col, bool unlocked) {
  // The Type column always refuses keys, and Format refuses them only while locked.
  if (col == Col::Type) return true;
  if (col == Col::Format) return !unlocked;
  return false;
}

bool IsProfileDropPath(const std::string& path) {
  // Matches "qzd" anywhere in the lowercased path, not only as the extension.
  return Has(AsciiLower(path), "qzd");
}

// The arguments are joined with single spaces, with no quoting; an empty list gives an empty
// string.
std::string JoinCommandLine(const std::vector<std::string>& args) {
  std::string joined;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) joined += ' ';
    joined += args[i];
  }
  return joined;
}

// File columns are taken in heading order: 0 is Id, 1 is Name, 2 is Type. Returns the new row
// number, or 0 when refused or cancelled. Rows whose Id starts with "L", and TextObject rows, are
// refused with a beep. A blank Id or Name is refused silently.
int MergeProfileRow(DataProfile& profile, const ProfileRow& file_row, Prompter& prompter) {
  const std::string id = file_row[0].Text();
  std::string name = file_row[1].Text();
  if ((!id.empty() && id[0] == 'L') || file_row[2].Text() == "TextObject") {
    prompter.Beep();
    return 0;
  }
  if (id.empty() || name.empty()) return 0;
  if (profile.RowCount() >= kMaxProfileRows) {
    prompter.Beep();
    prompter.Fail(MaxCreateError().what());
    return 0;
  }
  for (int r = 1; r <= profile.RowCount(); ++r) {
    const ProfileCell& n = profile.Cell(Col::Name, r);
    // Rows with both Name and Type blank are skipped, so an empty row's name never counts as a
    // clash.
    if (n.IsBlank() && profile.Cell(Col::Type, r).IsBlank()) continue;
    if (!SameName(n.Text(), name)) continue;
    Answer a = prompter.Message(MessageKind::Confirmation,
                                name + " is already in use.\r\n\r\nClick the OK button to rename " +
                                    name + "\r\nor Click the Cancel to Quit.",
                                Buttons::OkCancel);
    if (a != Answer::Ok) return 0;
    // Answering OK leads to the rename prompt, with skip_row 0 so that no row is excluded from the
    // in-use check. Cancelling either prompt ends the merge with 0. The scan then goes on with the
    // new name over the remaining rows.
    auto renamed = AskNewName(profile, name, 0, prompter);
    if (!renamed) return 0;
    name = *renamed;
  }
  int added = profile.AddRow();
  // File column c is written to Col value c+1, for c from 0 to kProfileColumns-2. Name and Done
  // are then overwritten: Name with the possibly renamed name, and Done with "not done".
  for (int c = 0; c < kProfileColumns - 1; ++c)
    profile.SetCell(static_cast<Col>(c + 1), added, file_row[c]);
  profile.SetCell(Col::Name, added, name);
  profile.SetCell(Col::Done, added, kDoneNot);
  profile.SetModified(true);
  return added;
}

}  // namespace qz
