#pragma once
// One database connection through ODBC, and the small interface the program uses on it:
// tables, columns, indexes and primary keys, the columns of an opened table, statements
// with bound parameters, fetched rows, batched prepared inserts and procedures.
// Failures throw DbError carrying the provider's message. Not copyable; one thread at a time.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "database/odbc_handle.h"

namespace qz {

// A column as the catalog (SQLColumns) describes it.
struct ColumnInfo {
  std::string name;
  int sql_type = 0;       // DATA_TYPE (concise ODBC type)
  std::string type_name;  // TYPE_NAME as the server names it
  std::int64_t column_size = 0;
  int decimal_digits = 0;
  int nullable = SQL_NULLABLE_UNKNOWN;
  std::optional<std::string> default_value;
  int position = 0;  // 1-based
};

// A column of an opened table's result set (what ADO's recordset fields are here).
struct RecordsetField {
  std::string name;
  int sql_type = 0;
  std::int64_t column_size = 0;
  int decimal_digits = 0;
  bool is_unsigned = false;
  int nullable = SQL_NULLABLE_UNKNOWN;
  int updatable = SQL_ATTR_READWRITE_UNKNOWN;
};

// The columns of the result set an executed statement holds.
std::vector<RecordsetField> DescribeResultColumns(const OdbcHandle& stmt);

// An index of a table; the primary key is one of them.
struct IndexInfo {
  std::string name;  // "" when the server gives the index no name
  std::vector<std::string> fields;
  std::vector<std::string> descending_fields;
  bool primary = false;
  bool unique = false;
};

struct ProcedureInfo {
  std::string name;
  int type = 0;  // PROCEDURE_TYPE
};

struct ProcedureColumnInfo {
  std::string name;
  int column_type = 0;  // SQL_PARAM_INPUT ...
  int sql_type = 0;
  std::int64_t column_size = 0;
  std::int64_t buffer_length = 0;
  int decimal_digits = 0;
  int nullable = SQL_NULLABLE_UNKNOWN;
  std::string type_name;
};

using DbValue = std::optional<std::string>;  // nullopt is NULL
using DbRow = std::vector<DbValue>;

struct QueryResult {
  std::vector<std::string> columns;
  std::vector<DbRow> rows;
};

// A column of a statement's current row as text; nullopt for NULL. Long values come in
// pieces; binary columns come as the driver's hexadecimal text.
std::optional<std::string> ColumnText(const OdbcHandle& stmt, SQLUSMALLINT col);

class DbConnection {
 public:
  DbConnection();
  ~DbConnection();
  DbConnection(const DbConnection&) = delete;
  DbConnection& operator=(const DbConnection&) = delete;

  // Opens with an ODBC connection string (an ADO "Provider=" item is dropped first).
  void Open(const std::string& connection_string);
  void Close();
  bool IsOpen() const { return open_; }
  // Opens twin as a second connection to the same database with the same login, its string
  // first passed through adjust (the string, password and all, stays within the two
  // connections). Throws DbError.
  void OpenTwin(DbConnection& twin,
                const std::function<std::string(const std::string&)>& adjust) const;

  // Table names in the order the driver delivers them.
  std::vector<std::string> Tables(bool system_tables = false);
  std::vector<ColumnInfo> Columns(const std::string& table);
  std::vector<IndexInfo> Indexes(const std::string& table);
  std::vector<std::string> PrimaryKey(const std::string& table);
  // Opens the table (SELECT * without rows) and describes its columns; throws DbError
  // when the table cannot be opened.
  std::vector<RecordsetField> OpenTableFields(const std::string& table);

  // SQLGetInfo texts.
  std::string InfoText(SQLUSMALLINT info);
  std::string DbmsName() { return InfoText(SQL_DBMS_NAME); }
  std::string DriverName() { return InfoText(SQL_DRIVER_NAME); }
  // Whether the driver describes a table's columns with their types (SQLColumns and
  // SQLDescribeCol), which is all the Active mode needs.
  bool ReportsColumnTypes();
  // The "Data Source" property: the DSN, else the database name; "" when neither.
  std::string DataSource();
  // The file an embedded database keeps its data in (SQLite's main database), so that an
  // output is never written over it; "" for a server or an in-memory database.
  std::string DatabaseFile();
  // The identifier quote character ("" when the server has none).
  std::string IdentifierQuote();
  // An identifier quoted for this server, the quote character doubled inside it.
  std::string Quote(const std::string& identifier);
  // The connection's properties (name, value) for the Properties box.
  std::vector<std::pair<std::string, std::string>> Properties();

  // Runs a statement with its parameters bound as text; returns the affected row count.
  std::int64_t Execute(const std::string& sql, const std::vector<DbValue>& params = {});
  // Runs a query with bound parameters and fetches up to max_rows rows as text.
  QueryResult Query(const std::string& sql, const std::vector<DbValue>& params = {},
                    std::size_t max_rows = SIZE_MAX);
  // Inserts rows into table's columns through one prepared statement, committing every
  // batch_size rows; returns the rows inserted.
  std::int64_t InsertRows(const std::string& table, const std::vector<std::string>& columns,
                          const std::vector<DbRow>& rows, std::size_t batch_size = 500);

  // A fresh statement on this connection, for cursors that stream rows one at a time.
  OdbcHandle OpenStatement() { return NewStatement(); }

  std::vector<ProcedureInfo> Procedures();
  std::vector<ProcedureColumnInfo> ProcedureColumns(const std::string& procedure);

  // unixODBC's data sources and drivers (for the connection string dialog).
  static std::vector<std::pair<std::string, std::string>> DataSources();
  static std::vector<std::string> Drivers();

 private:
  friend class BatchInserter;
  OdbcHandle NewStatement();
  void Require() const;
  std::string PatternEscaped(const std::string& name);
  SQLCHAR* CatalogArg();
  SQLSMALLINT CatalogLength() const;

  OdbcHandle dbc_;
  bool open_ = false;
  std::string connection_string_;  // as opened; holds the password: never shown or logged
  std::string quote_;
  bool quote_known_ = false;
  std::string catalog_;  // the current database, where the server has catalogs
};

}  // namespace qz
