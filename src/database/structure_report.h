#pragma once
// The plain-text structure report: per table its index lines and one line per column.
#include <functional>
#include <string>
#include <vector>

#include "database/db_connection.h"
#include "database/odbc_type_map.h"

namespace qz {

inline constexpr const char* kStructureFieldHeader =
    "Table,FieldName,DataType,Updateable,FieldNo,Size,Precision,Modify,Nulls,HasDefault,"
    "DefaultValue";

// The index lines of a table: the name ("<Un-named Primary>" for an unnamed index other
// than the last, "<Primary>" for an unnamed last one), then its options; every line but
// the last ends with ",".
std::vector<std::string> StructureIndexLines(const std::vector<IndexInfo>& indexes);
// One column line of eleven values (column i counted from 0).
std::string StructureColumnLine(const std::string& table, const AdoField& field, int i);

// The whole report for the tables in order, lines ended by CR LF. A table that cannot be
// opened is reported through open_failed (with the table name) and left out.
std::string MakeStructureReport(DbConnection& db, const std::string& root,
                                const std::vector<std::string>& tables,
                                const std::function<void(const std::string&)>& open_failed);

}  // namespace qz
