#include "database/create_profile.h"

#include "database/ado_types.h"
#include "platform/code_page.h"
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
      // A field the pump leaves out (Skip) gets no row: the profile's rows pair with the
      // fields that take values.
      if (!f.rec || !f.rec->CanModify || f.rec->Skip || !UsableForProfile(f.rec->AdoType)) continue;
      int row = AddProfileRow(profile, prompter, EditState{});
      if (row == 0) return false;
      profile.SetCell(Col::Id, row, "O");
      // Servers give names in UTF-8; the profile keeps the program's own form of them.
      profile.SetCell(Col::Name, row, Cp1252Name(f.name));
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
