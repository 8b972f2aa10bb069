#include "database/create_profile.h"

#include "database/ado_types.h"
#include "profile/profile_editing.h"

namespace qz {

bool CreateProfile(DataProfile& profile, const DataObjectTree& tree, const std::string& table,
                   Prompter& prompter, EventLog* log, const std::function<void()>& new_layout) {
  if (profile.RowCount() > 0) {
    if (new_layout) new_layout();
    if (profile.RowCount() > 0) return false;
  }
  if (log) log->Add("CreateProfile");
  for (const TableNode& t : tree.tables) {
    if (t.name != table) continue;
    for (const FieldNode& f : t.fields) {
      if (!f.rec || !f.rec->CanModify || !UsableForProfile(f.rec->AdoType)) continue;
      int row = AddProfileRow(profile, prompter, EditState{});
      if (row == 0) return false;
      profile.SetCell(Col::Id, row, "O");
      profile.SetCell(Col::Name, row, f.name);
      ProfileTypeOfColumn type = ProfileTypeFor(f.rec->AdoType, f.rec->DateKind);
      if (type.width_from_size)
        profile.SetCell(Col::Width, row, std::to_string(f.rec->Size));
      else
        profile.SetCell(Col::Type, row, type.type);
    }
  }
  if (log) log->Add("CreateProfile OK");
  return true;
}

}  // namespace qz
