/*
 * Gathers the stored procedure browser's data from a DbConnection: the procedure names with ";1"
 * removed, one parameter row for each ODBC procedure column that is not a result column, and the
 * source text. The source is fetched with a query that depends on the server and is then split
 * into non-empty lines.
 */
#include "database/stored_procedures.h"

#include "database/ado_types.h"
#include "database/data_objects.h"
#include "database/odbc_type_map.h"

namespace qz {

std::vector<std::string> StoredProcedureNames(DbConnection& db) {
  std::vector<std::string> names;
  for (ProcedureInfo& p : db.Procedures()) {
    // Only the first ";1" is erased, so "p;1" becomes "p". Each name is moved out of the list the
    // connection returned.
    std::size_t at = p.name.find(";1");
    if (at != std::string::npos) p.name.erase(at, 2);
    names.push_back(std::move(p.name));
  }
  return names;
}

std::string ParameterDirectionName(int column_type) {
  switch (column_type) {
    case SQL_PARAM_INPUT:
      return "Input";
    case SQL_PARAM_OUTPUT:
      return "Output";
    case SQL_PARAM_INPUT_OUTPUT:
      return "Input Output";
    case SQL_RETURN_VALUE:
      return "Return Value";
    default:
      return "Unknown";
  }
}

std::vector<ProcedureParameterRow> StoredProcedureParameters(DbConnection& db,
                                                             const std::string& procedure) {
  std::vector<ProcedureParameterRow> rows;
  for (const ProcedureColumnInfo& c : db.ProcedureColumns(procedure)) {
    // Result-set columns are no parameters.
    if (c.column_type == SQL_RESULT_COL) continue;
    ProcedureParameterRow r;
    r.name = c.name;
    // Long text and binary types show "Long" ahead of everything else. Nullable comes before
    // signed, so a nullable integer shows "Nullable", not "Signed".
    const bool long_kind = c.sql_type == SQL_LONGVARCHAR || c.sql_type == SQL_WLONGVARCHAR ||
                           c.sql_type == SQL_LONGVARBINARY;
    const int ado_type = AdoTypeOfSqlType(c.sql_type, false);
    const bool is_signed = ado_type == ado::kSmallInt || ado_type == ado::kInteger ||
                           ado_type == ado::kBigInt || ado_type == ado::kTinyInt ||
                           ado_type == ado::kSingle || ado_type == ado::kDouble ||
                           ado_type == ado::kNumeric || ado_type == ado::kCurrency;
    r.attributes = long_kind                    ? "Long"
                   : c.nullable == SQL_NULLABLE ? "Nullable"
                   : is_signed                  ? "Signed"
                                                : "";
    try {
      // The datatype goes through the field class and back to an ADO type. When that mapping
      // throws, the ADO type derived from the SQL type is named directly.
      r.datatype = AdoTypeName(AdoTypeOf(FieldClassOf(ado_type)));
    } catch (const std::exception&) {
      r.datatype = AdoTypeName(ado_type);
    }
    r.direction = ParameterDirectionName(c.column_type);
    // Scale, precision and size are copied as text from the ODBC decimal digits, column size and
    // buffer length, and every value starts at "0".
    r.scale = std::to_string(c.decimal_digits);
    r.precision = std::to_string(c.column_size);
    r.size = std::to_string(c.buffer_length);
    r.value = "0";
    rows.push_back(std::move(r));
  }
  return rows;
}

std::vector<std::string> SourceLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  auto flush = [&] {
    if (!line.empty()) lines.push_back(line);
    line.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      // A CR followed by LF counts as one break, so "a\r\nb" gives two lines; "a\n\nb" also gives
      // two, because the empty line is dropped.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      flush();
    } else {
      line += c;
    }
  }
  // The final flush keeps a last line that has no line break after it.
  flush();
  return lines;
}

std::vector<std::string> StoredProcedureSource(DbConnection& db, const std::string& procedure) {
  const std::string dbms = db.DbmsName();
  std::string text;
  // The server is chosen by a substring of the DBMS name. The query is limited to the current
  // schema, and each overload adds its own definition, in oid order.
  if (dbms.find("PostgreSQL") != std::string::npos) {
    QueryResult r = db.Query(
        "SELECT pg_get_functiondef(p.oid) FROM pg_proc p JOIN pg_namespace n ON n.oid = "
        "p.pronamespace WHERE p.proname = ? AND n.nspname = current_schema() ORDER BY p.oid",
        {procedure});
    // Rows whose first column is NULL are skipped, and each kept value is followed by a newline so
    // that SourceLines splits it from the next.
    for (const DbRow& row : r.rows)
      if (!row.empty() && row[0]) text += *row[0] + "\n";
  } else if (ServerKindOf(dbms, db.DriverName()).ms_sql_server) {
    QueryResult r = db.Query("exec sp_helptext ?", {procedure});
    for (const DbRow& row : r.rows)
      if (!row.empty() && row[0]) text += *row[0] + "\n";
  } else if (dbms.find("MySQL") != std::string::npos || dbms.find("MariaDB") != std::string::npos) {
    // PROCEDURE is tried first and then FUNCTION; the third column of SHOW CREATE holds the
    // statement, and the first kind that yields it wins. On other servers text stays empty, which
    // gives no lines.
    for (const char* kind : {"PROCEDURE", "FUNCTION"}) {
      try {
        QueryResult r = db.Query(std::string("SHOW CREATE ") + kind + " " + db.Quote(procedure));
        if (!r.rows.empty() && r.rows[0].size() > 2 && r.rows[0][2]) {
          text = *r.rows[0][2];
          break;
        }
      } catch (const DbError&) {
        // Not a procedure of this kind: try the other.
      }
    }
  }
  return SourceLines(text);
}

}  // namespace qz
