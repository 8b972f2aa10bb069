#pragma once
// What a server knows of a column beyond its type and ODBC does not say: whether the server
// computes its value (a generated column, an identity that refuses values) and whether a
// sequence numbers it that explicit values leave behind (serial, identity BY DEFAULT).
#include <string>
#include <vector>

#include "database/db_connection.h"

namespace qz {

struct ColumnRole {
  std::string name;
  bool generated = false;        // computed from other columns: takes no value
  bool always_identity = false;  // numbered by the server: refuses a value
  bool sequenced = false;        // numbered by a sequence that does not follow explicit values
  // Whether an INSERT may name the column.
  bool Writable() const { return !generated && !always_identity; }
};

// The roles of table's columns as the catalog of PostgreSQL, MariaDB/MySQL or SQLite holds
// them; empty for other servers, or when the catalog cannot be read.
std::vector<ColumnRole> ReadColumnRoles(DbConnection& db, const std::string& table);

// The PostgreSQL query of the sequence behind a column (NULL when none); the parameter
// markers carry the quoted table name and the column name.
std::string PostgresSequenceSql(const std::string& table_param, const std::string& column_param);
// The PostgreSQL statement that moves a column's sequence past the column's highest value,
// never back; sequence_param is the parameter marker that carries the sequence's name.
std::string PostgresSequenceCatchUpSql(const std::string& quoted_table,
                                       const std::string& quoted_column,
                                       const std::string& sequence_param);

// After rows with explicit values went into table's columns: every sequence behind one of
// them moved past the highest value, so the application's next insert gets a free key.
// PostgreSQL only: MariaDB's AUTO_INCREMENT and SQLite's row ids follow by themselves.
void CatchUpSequences(DbConnection& db, const std::string& table,
                      const std::vector<std::string>& columns);

}  // namespace qz
