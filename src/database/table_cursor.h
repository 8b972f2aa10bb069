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

// How a cursor asks for its rows: all at once (rows 0), or rows at a time for drivers that
// hold a whole result: after the last values read of key, a primary key (its columns in key
// order) whose order is the table's own, else by LIMIT and OFFSET, which rereads every row
// before each chunk.
struct ChunkPlan {
  std::int64_t rows = 0;
  std::vector<std::string> key;
};

// Whether a key column of this ODBC type can carry the chunks: whole numbers, texts and dates,
// whose values read as text compare on the server as the column's own.
bool KeysetType(int sql_type);

// An open "SELECT *" on one table. Lives no longer than its connection; one row at a time.
class TableCursor {
 public:
  // Opens the table on db; throws DbError when it cannot be opened. The catalog's facts
  // are read first, on catalog when given (else db): a streaming connection serves no other
  // statement while its rows are read.
  TableCursor(DbConnection& db, const std::string& table, DbConnection* catalog = nullptr,
              ChunkPlan chunks = {});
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
  std::string AfterLastKey();

  DbConnection& db_;
  std::string table_;
  ChunkPlan chunks_;
  std::vector<int> key_columns_;       // the key's columns when chunks follow the key
  std::vector<std::string> last_key_;  // the key of the last row of the previous chunk
  std::vector<std::string> bound_;     // the statement's parameters, bound by address
  std::vector<SQLLEN> bound_lengths_;
  std::int64_t offset_ = 0;      // the first row of the current chunk
  std::int64_t chunk_read_ = 0;  // rows read of the current chunk
  OdbcHandle stmt_;
  std::vector<TableField> fields_;
  DbRow row_;
};

}  // namespace qz
