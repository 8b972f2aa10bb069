/*
 * Decides which tables of the data object tree may join the automation list, and appends each as a
 * fresh AutoObject that keeps every default but its name. Both add paths apply the same gate in
 * the same order: the table has a field node with rec set, is not listed yet, the list is under
 * kMaxAutomationObjects, and only then are its indexes read from the server.
 */
#include "database/automation_add.h"

namespace qz {

namespace {

bool HasFieldObjects(const TableNode* t) {
  if (!t) return false;
  for (const FieldNode& f : t->fields)
    if (f.rec) return true;
  return false;
}

}  // namespace

bool QualifiesForAutomation(DbConnection& db, const std::string& table, EventLog* log) {
  try {
    const std::vector<IndexInfo> indexes = db.Indexes(table);
    // For example, one index with an empty name does not qualify, while two indexes qualify
    // whatever their names.
    return indexes.size() >= 2 || (indexes.size() == 1 && !indexes.front().name.empty());
  } catch (const std::exception&) {
    if (log) log->Add("Exception HasIndex SELECT * FROM " + db.Quote(table));
    return false;
  }
}

bool IsAutomationObject(const std::vector<AutoObject>& objects, const std::string& table) {
  for (const AutoObject& o : objects)
    if (o.object == table) return true;
  return false;
}

int AddAllTables(std::vector<AutoObject>& objects, const DataObjectTree& tree, DbConnection& db,
                 EventLog* log, std::vector<std::string>& error_lines) {
  int added = 0;
  for (const TableNode& t : tree.tables) {
    if (!HasFieldObjects(&t) || IsAutomationObject(objects, t.name)) continue;
    // The limit is checked after the skip, so tables already listed or without fields never stop
    // the loop; once the list is full, later tables give no "Reason:2" line.
    if (objects.size() >= kMaxAutomationObjects) break;
    if (!QualifiesForAutomation(db, t.name, log)) {
      error_lines.push_back("Reason:2 " + t.name);
      continue;
    }
    AutoObject o;
    o.object = t.name;
    objects.push_back(o);
    ++added;
  }
  return added;
}

bool AddOneTable(std::vector<AutoObject>& objects, const DataObjectTree& tree, DbConnection& db,
                 const std::string& table, EventLog* log, bool* not_a_table) {
  const TableNode* t = tree.FindTable(table);
  // Set before the other checks, so it holds even when the call fails for another reason.
  if (not_a_table) *not_a_table = !HasFieldObjects(t);
  if (!HasFieldObjects(t) || IsAutomationObject(objects, table) ||
      objects.size() >= kMaxAutomationObjects || !QualifiesForAutomation(db, table, log))
    return false;
  AutoObject o;
  o.object = table;
  objects.push_back(o);
  return true;
}

}  // namespace qz
