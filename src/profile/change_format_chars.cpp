/*
 * Rewrites the format characters of each profile row from the active format set's characters to
 * the selected set's, as the choices ask. ChangeFormatChars decides by the row's Type which cells
 * change, and ReplaceIn applies ReplaceAllOnce to each non-blank cell. After every change, Width
 * is reset to the new Format length.
 */
#include "profile/change_format_chars.h"

#include "profile/data_profile.h"
#include "settings/format_set.h"

namespace qz {

namespace {

std::string Char(char c) {
  return std::string(1, c);
}

std::string RemoveBlanks(std::string s) {
  std::erase(s, ' ');
  return s;
}

// Replaces in each of the cells; an empty (blank) cell stays as it is.
void ReplaceIn(DataProfile& profile, int row, std::initializer_list<Col> cols,
               const std::vector<std::string>& from, const std::vector<std::string>& to) {
  for (Col col : cols) {
    // Blank cells are left untouched instead of being set to the replacement's result.
    if (profile.Cell(col, row).IsBlank()) continue;
    profile.SetCell(col, row, ReplaceAllOnce(profile.Text(col, row), from, to));
  }
}

void SetWidthToFormat(DataProfile& profile, int row) {
  // Width follows Format's length in characters, so replacing "$" by "EUR" in a seven-character
  // format makes the width nine.
  profile.SetCell(Col::Width, row, static_cast<int>(profile.Text(Col::Format, row).size()));
}

}  // namespace

std::string ReplaceAllOnce(std::string_view text, const std::vector<std::string>& from,
                           const std::vector<std::string>& to) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool replaced = false;
    for (std::size_t k = 0; k < from.size(); ++k) {
      // At each position the entries are tried in order and the first match wins. to is indexed
      // like from, so it needs an entry for each entry of from.
      if (from[k].empty() || text.compare(i, from[k].size(), from[k]) != 0) continue;
      out += to[k];
      i += from[k].size();
      replaced = true;
      break;
    }
    // When nothing matches, one character is copied and the scan moves on by one.
    if (!replaced) out += text[i++];
  }
  return out;
}

ChangeFormatResult ChangeFormatChars(DataProfile& profile, const FormatSet& active,
                                     const FormatSet& selected, const FormatCharChoices& c) {
  ChangeFormatResult result = ChangeFormatResult::Done;
  constexpr auto kFormat = Col::Format, kStart = Col::Start, kStop = Col::Stop;
  for (int row = 1; row <= profile.RowCount(); ++row) {
    const std::string type = profile.Text(Col::Type, row);
    if (type.empty()) continue;
    if (profile.Text(Col::Format, row).empty()) continue;  // every rule needs a Format

    if (c.currency && (type == "Mixed" || type == "Currencies")) {
      ReplaceIn(profile, row, {kFormat}, {active.currency}, {selected.currency});
      SetWidthToFormat(profile, row);
    }
    if (type == "Currencies" && (c.decimal || c.thousand)) {
      std::vector<std::string> from, to;
      if (c.decimal) {
        from.push_back(Char(active.decimal));
        to.push_back(Char(selected.decimal));
      }
      if (c.thousand) {
        from.push_back(Char(active.thousands));
        to.push_back(Char(selected.thousands));
      }
      // Both at once swap in the same pass, so "1,234.50" becomes "1.234,50".
      ReplaceIn(profile, row, {kFormat, kStart, kStop}, from, to);
      SetWidthToFormat(profile, row);
    }
    if (c.date && (type == "Dates" || type == "DateTimes")) {
      ReplaceIn(profile, row, {kFormat, kStart, kStop}, {Char(active.date_separator)},
                {Char(selected.date_separator)});
      SetWidthToFormat(profile, row);
    }
    if (c.time && (type == "Times" || type == "DateTimes")) {
      ReplaceIn(profile, row, {kFormat, kStart, kStop}, {Char(active.time_separator)},
                {Char(selected.time_separator)});
      SetWidthToFormat(profile, row);
    }
    if ((c.am || c.pm) && type == "Times") {
      // Without both texts the AM/PM rewrite cannot be done, so the loop stops here and later rows
      // are not looked at; the profile is still marked modified below.
      if (active.am.empty() || active.pm.empty()) {
        result = ChangeFormatResult::StoppedNoAmPm;
        break;
      }
      // In Start and Stop the AM and PM texts are swapped for the selected ones. In Format the two
      // texts written together (e.g. "AMPM" for "AM" and "PM") are removed.
      ReplaceIn(profile, row, {kStart, kStop}, {active.am, active.pm}, {selected.am, selected.pm});
      ReplaceIn(profile, row, {kFormat}, {active.am + active.pm}, {""});
      // Blanks are then removed from all three cells, so the Format "hh:mm AMPM" ends as "hh:mm"
      // and Width becomes 5.
      for (Col col : {kFormat, kStart, kStop})
        if (!profile.Cell(col, row).IsBlank())
          profile.SetCell(col, row, RemoveBlanks(profile.Text(col, row)));
      SetWidthToFormat(profile, row);
    }
  }
  // The flag is set even when no cell changed or the walk stopped early.
  profile.SetModified(true);
  return result;
}

}  // namespace qz
