#pragma once
// Which tables may become automation objects, and adding them to the object list.
#include <string>
#include <vector>

#include "database/automation.h"
#include "database/data_object_tree.h"
#include "database/db_connection.h"
#include "database/event_log.h"

namespace qz {

// A table qualifies with at least two indexes, or exactly one that has a name. A failure to
// read the indexes logs "Exception HasIndex " + the command and counts as not qualified.
bool QualifiesForAutomation(DbConnection& db, const std::string& table, EventLog* log);

// Whether the table is an object already.
bool IsAutomationObject(const std::vector<AutoObject>& objects, const std::string& table);

// Adds every table of the tree that has field objects and is not yet an object, in tree
// order, up to the object limit; a table that does not qualify gives "Reason:2 " + table in
// error_lines. Returns how many were added.
int AddAllTables(std::vector<AutoObject>& objects, const DataObjectTree& tree, DbConnection& db,
                 EventLog* log, std::vector<std::string>& error_lines);

// Adds one table (with field objects, not yet an object, qualifying). False when it was not
// added; not_a_table tells a node without field objects (the caller beeps).
bool AddOneTable(std::vector<AutoObject>& objects, const DataObjectTree& tree, DbConnection& db,
                 const std::string& table, EventLog* log, bool* not_a_table = nullptr);

}  // namespace qz
