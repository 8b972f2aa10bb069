#pragma once
// The stored procedure browser's facts: the procedure names, each parameter's row and the
// procedure's source text where the server gives it.
#include <string>
#include <vector>

#include "database/db_connection.h"

namespace qz {

// The database's procedure names, the first ";1" of each removed.
std::vector<std::string> StoredProcedureNames(DbConnection& db);

// One row of the parameter list: "Name", "Attibutes", "Datatype", "Direction",
// "NumbericScale", "Precision", "Size", "Value".
struct ProcedureParameterRow {
  std::string name, attributes, datatype, direction, scale, precision, size, value;
};
std::vector<ProcedureParameterRow> StoredProcedureParameters(DbConnection& db,
                                                             const std::string& procedure);
// "Unknown", "Input", "Output", "Input Output" or "Return Value" for an ODBC parameter type.
std::string ParameterDirectionName(int column_type);

// The procedure's text as lines, empty lines dropped: PostgreSQL's pg_get_functiondef,
// SQL Server's sp_helptext (the name bound), MariaDB's SHOW CREATE PROCEDURE (or FUNCTION).
// Empty when the server gives none. Throws DbError on a failing query.
std::vector<std::string> StoredProcedureSource(DbConnection& db, const std::string& procedure);
// A text split at CR LF, CR or LF, empty lines dropped.
std::vector<std::string> SourceLines(const std::string& text);

}  // namespace qz
