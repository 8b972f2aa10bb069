/*
 * Checks that a profile is ready for a build or a direct export, marks the Width and Format cells
 * at fault, and shows the outcome. ProfileCompleteness walks every row and keeps the code of the
 * last failure. CompletenessMessage maps that code to text, and ShowCompleteness beeps and shows
 * it. CheckBeforeBuild and CheckBeforeExport chain these steps, with the build adding a question
 * about duplicate names. The marks live in the current profile state's CellMarks.
 */
#include "profile/completeness.h"

#include "profile/data_types.h"
#include "profile/profile_session.h"

namespace qz {

CellMarks& TheCellMarks() {
  return CurrentProfileState().marks;
}

bool IsValidWidth(std::string_view text) {
  // Seven digits hold every value up to kMaxWidth without overflowing a long; "0000005" passes,
  // while "1048577" and "-1" do not.
  if (text.empty() || text.size() > 7) return false;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= kMaxWidth;
}

CompletenessCode ProfileCompleteness(const DataProfile& profile, const RegionalChars& regional,
                                     CellMarks& marks, CompletenessFor purpose) {
  // For a build, a Crypto row ends the test before any row is walked, so no cells are marked.
  if (purpose == CompletenessFor::Build && profile.ContainsType(TypeName(TSelectTypez::Crypto)))
    return CompletenessCode::Crypto;
  CompletenessCode code = CompletenessCode::Complete;
  for (int row = 1; row <= profile.RowCount(); ++row) {
    // Each failure only overwrites code, so the last one found decides the result; a Done fault in
    // row 3 is replaced by a Width fault in row 5.
    if (profile.Cell(Col::Done, row).Int() != kDoneChecked) code = CompletenessCode::NotDone;
    if (profile.Cell(Col::Width, row).IsBlank()) {
      marks.Mark(Col::Width, profile.KeyOf(row));
      code = CompletenessCode::NotDone;
    } else if (!IsValidWidth(profile.Text(Col::Width, row))) {
      marks.Mark(Col::Width, profile.KeyOf(row));
      code = CompletenessCode::BadWidth;
    }
    // Name-list, credit and database rows carry no format rule of their own to check.
    std::string id = profile.Text(Col::Id, row);
    // These rows still have their Done and Width checked above.
    if (!id.empty() && (id[0] == 'B' || id[0] == 'P' || id[0] == 'C' || id[0] == 'O')) continue;
    if (profile.Cell(Col::Format, row).IsBlank()) {
      marks.Mark(Col::Format, profile.KeyOf(row));
      code = CompletenessCode::NoFormat;
    }
    // A blank Format also reaches the separator test, so for a Dates row the test runs on empty
    // text, and when it fails its code replaces NoFormat.
    std::string format = profile.Text(Col::Format, row);
    bool has_date = format.find(regional.date_separator) != std::string::npos;
    bool has_time = format.find(regional.time_separator) != std::string::npos;
    auto type = TypeFromName(profile.Text(Col::Type, row));
    bool bad = false;
    // Other types need no separator and are never bad here.
    if (type == TSelectTypez::Dates)
      bad = !has_date;
    else if (type == TSelectTypez::Times)
      bad = !has_time;
    else if (type == TSelectTypez::DateTimes)
      bad = !has_date || !has_time;
    if (bad) {
      marks.Mark(Col::Format, profile.KeyOf(row));
      code = CompletenessCode::BadSeparator;
    }
  }
  return code;
}

CompletenessMessageText CompletenessMessage(CompletenessCode code) {
  switch (code) {
    case CompletenessCode::NotDone:
      return {MessageKind::Information,
              "One or more rows have not been checked yet\r\nor the width is blank."};
    case CompletenessCode::NoFormat:
      return {MessageKind::Warning, "No Format specified!"};
    case CompletenessCode::BadSeparator:
      return {MessageKind::Warning, "Incorrect Format Character!"};
    case CompletenessCode::Crypto:
      return {MessageKind::Warning, "Cant't create Crypto data in the Buildgrid."};
    case CompletenessCode::BadWidth:
      return {MessageKind::Warning,
              "A width must be a whole number from 0 to " + std::to_string(kMaxWidth) + "."};
    case CompletenessCode::Complete:
      break;
  }
  // Complete has no message; ShowCompleteness returns before asking for one.
  return {MessageKind::Information, ""};
}

namespace {

// Beeps and shows the code's message; true when the profile is complete.
bool ShowCompleteness(CompletenessCode code, Prompter& prompter) {
  if (code == CompletenessCode::Complete) return true;
  prompter.Beep();
  auto msg = CompletenessMessage(code);
  prompter.Message(msg.kind, msg.text, Buttons::Ok);
  return false;
}

}  // namespace

bool CheckBeforeExport(const DataProfile& profile, const RegionalChars& regional, CellMarks& marks,
                       Prompter& prompter) {
  return ShowCompleteness(ProfileCompleteness(profile, regional, marks, CompletenessFor::Export),
                          prompter);
}

bool CheckBeforeBuild(const DataProfile& profile, const RegionalChars& regional, CellMarks& marks,
                      Prompter& prompter) {
  // The duplicate-names question is asked only once the profile is complete, and a No answer stops
  // the build.
  if (!ShowCompleteness(ProfileCompleteness(profile, regional, marks), prompter)) return false;
  if (profile.HasDuplicateNames()) {
    prompter.Beep();
    if (!prompter.AskYesNo(kDuplicateNamesQuestion)) return false;
  }
  return true;
}

}  // namespace qz
