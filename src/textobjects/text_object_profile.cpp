/*
 * Rebuilds the profile from copies of its rows. The rows are split into those before and after the
 * object, one row is built per chosen column, and then the profile is cleared and rewritten as
 * before, object and after. The first chosen column becomes the head row and carries the Range.
 * For a new object, the head keeps the calling row's other cells. The Format is reused when a
 * re-opened object still loads the same file; otherwise it is made unique among the other objects'
 * Formats.
 */
#include "textobjects/text_object_profile.h"

#include "profile/data_types.h"

namespace qz {

namespace {

bool IsTextObject(const ProfileRow& row) {
  // Col values count from 1 while cells index from 0.
  return row[static_cast<int>(Col::Type) - 1].Text() == "TextObject";
}

const ProfileCell& CellOf(const ProfileRow& row, Col col) {
  return row[static_cast<std::size_t>(static_cast<int>(col) - 1)];
}
void SetCellOf(ProfileRow& row, Col col, ProfileCell value) {
  row[static_cast<std::size_t>(static_cast<int>(col) - 1)] = std::move(value);
}

ProfileRow NewRow() {
  ProfileRow row;
  SetCellOf(row, Col::Id, "G");
  SetCellOf(row, Col::Done, kDoneNot);
  return row;
}

}  // namespace

void WriteTextObjectRows(DataProfile& profile, const TextObjectAcceptance& a) {
  std::vector<ProfileRow> rows;
  for (int r = 1; r <= profile.RowCount(); ++r) rows.push_back(profile.Row(r));
  const bool reopened = !a.reopened_format.empty();

  // The rows set aside before and after the object, and the row its head is written over.
  std::vector<ProfileRow> before, after;
  ProfileRow head_base = NewRow();
  if (reopened) {
    // Every TextObject row with this Format is dropped wherever it stands; the object goes where
    // the first such row was.
    bool met = false;
    for (const ProfileRow& row : rows) {
      if (CellOf(row, Col::Format).Text() == a.reopened_format && IsTextObject(row)) {
        met = true;
        continue;
      }
      (met ? after : before).push_back(row);
    }
  } else {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int data_row = static_cast<int>(i) + 1;
      // For example, with calling_row 3 of 5 rows, rows 1–2 go before, rows 4–5 go after, and row
      // 3 becomes the head.
      if (data_row < a.calling_row)
        before.push_back(rows[i]);
      else if (data_row > a.calling_row)
        after.push_back(rows[i]);
      else
        head_base = rows[i];
    }
  }
  // This is checked before the profile is touched, so a throw leaves it as it was.
  if (before.size() + after.size() + a.chosen.size() > static_cast<std::size_t>(kMaxProfileRows))
    throw MaxCreateError();

  std::string format;
  // A re-opened object now loading a different file gets a fresh Format.
  if (reopened && TextObjectPath(a.reopened_format) == a.path) {
    format = a.reopened_format;
  } else {
    std::vector<std::string> used;
    for (const auto* part : {&before, &after})
      for (const ProfileRow& row : *part)
        if (IsTextObject(row)) used.push_back(CellOf(row, Col::Format).Text());
    format = UniqueTextObjectFormat(a.path, used);
  }

  std::vector<int> numbers;
  for (const auto& c : a.chosen) numbers.push_back(c.column);
  std::vector<ProfileRow> object;
  for (std::size_t k = 0; k < a.chosen.size(); ++k) {
    const TextObjectColumnChoice& c = a.chosen[k];
    ProfileRow row = k == 0 ? head_base : NewRow();
    const bool head = k == 0;
    std::string name;
    if (a.use_title)
      name = c.heading;
    else if (head && !reopened)
      name = CellOf(head_base, Col::Name).Text().empty() ? "Col1"
                                                         : CellOf(head_base, Col::Name).Text();
    else
      name = "Col" + std::to_string(c.column);
    SetCellOf(row, Col::Id, "G-" + std::to_string(static_cast<int>(c.kind)));
    SetCellOf(row, Col::Name, name);
    SetCellOf(row, Col::Type, TypeName(TSelectTypez::TextObject));
    SetCellOf(row, Col::Format, format);
    SetCellOf(row, Col::Range,
              head ? HeadRangeText(a.settings, numbers, a.file_columns) : std::string());
    SetCellOf(row, Col::Start, std::to_string(c.column));
    SetCellOf(row, Col::Stop, ProfileCell());
    SetCellOf(row, Col::Order, ProfileCell());
    // keep_head_width leaves the head's existing Width cell as it was.
    if (!(head && a.keep_head_width)) SetCellOf(row, Col::Width, std::to_string(c.width));
    SetCellOf(row, Col::Done, kDoneChecked);
    object.push_back(std::move(row));
  }

  profile.Clear();
  int r = 0;
  // The count is set before SetRow, which numbers rows from 1.
  profile.SetRowCount(static_cast<int>(before.size() + object.size() + after.size()));
  for (const auto* part : {&before, &object, &after})
    for (const ProfileRow& row : *part) profile.SetRow(++r, row);
  profile.SetModified(true);
}

}  // namespace qz
