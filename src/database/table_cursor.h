#pragma once
// Reading a table's rows one at a time, for exports that must not hold the table in memory,
// and the row count the exports show progress against.
#include <cstdint>
#include <string>
#include <vector>

#include "database/ado_types.h"
#include "database/db_connection.h"
#include "database/odbc_type_map.h"

namespace qz {

// A column of an opened table: its recordset facts and the field class its values render by.
struct TableField {
  AdoField ado;
  FieldClass cls = FieldClass::Unknown;
  int sql_type = 0;
  int scale = 0;  // digits after the point (numeric columns)
  bool nullable = true;
};

// "select Count(*) as TotalCount" of a table (its name quoted for the server); a count
// below 1 is 0. Throws DbError when the table cannot be read.
std::int64_t TableRowCount(DbConnection& db, const std::string& table);

// An open "SELECT *" on one table. Lives no longer than its connection; one row at a time.
class TableCursor {
 public:
  // Opens the table on db; throws DbError when it cannot be opened. The catalog's facts
  // are read first, on catalog when given (else db): a streaming connection serves no other
  // statement while its rows are read. With chunk_rows the rows are asked for that many at
  // a time (LIMIT and OFFSET, the table's own order), for drivers that hold a whole result.
  TableCursor(DbConnection& db, const std::string& table, DbConnection* catalog = nullptr,
              std::int64_t chunk_rows = 0);
  TableCursor(const TableCursor&) = delete;
  TableCursor& operator=(const TableCursor&) = delete;

  const std::string& Table() const { return table_; }
  const std::vector<TableField>& Fields() const { return fields_; }
  // Moves to the next row; false at the end of the data.
  bool Next();
  // The current row's values as text, one per field (nullopt is NULL); binary values as
  // upper-case hexadecimal.
  const DbRow& Row() const { return row_; }

 private:
  void RefineFromCatalog(const std::vector<AdoField>& catalog);
  void Execute();

  DbConnection& db_;
  std::string table_;
  std::int64_t chunk_rows_;
  std::int64_t offset_ = 0;      // the first row of the current chunk
  std::int64_t chunk_read_ = 0;  // rows read of the current chunk
  OdbcHandle stmt_;
  std::vector<TableField> fields_;
  DbRow row_;
};

}  // namespace qz
