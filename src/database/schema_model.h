#pragma once
// What a database's schema says about the rows it will take: its tables and their columns
// (type, size, nullability, default, whether the server numbers or computes them), primary
// and unique keys, foreign keys and the simple CHECK limits of its columns. Read through the
// ODBC catalog functions and, where those say nothing, the server's own catalogue.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/ado_types.h"
#include "database/db_connection.h"

namespace qz {

// The limits simple CHECK constraints put on one column.
struct ColumnLimits {
  std::optional<double> min, max;  // numbers (or lengths) the values stay within
  bool min_exclusive = false, max_exclusive = false;
  std::vector<std::string> allowed;        // `col IN (...)`: the only values, as literals
  std::optional<std::int64_t> max_length;  // `length(col) <= n`
  std::optional<std::int64_t> min_length;  // `length(col) >= n`
  bool Any() const { return min || max || !allowed.empty() || max_length || min_length; }
};

struct SchemaColumn {
  std::string name;
  std::string type_name;  // as the server names it
  int sql_type = 0;
  FieldClass cls = FieldClass::Unknown;
  std::int64_t size = 0;  // characters of a text column, digits of a number
  int scale = 0;          // digits after the point
  bool nullable = true;
  std::optional<std::string> default_value;
  bool generated = false;        // computed by the server: takes no value
  bool always_identity = false;  // numbered by the server: refuses a value
  bool sequenced = false;        // numbered by a sequence unless a value is given
  ColumnLimits limits;
  bool Writable() const { return !generated && !always_identity; }
};

// A primary key or a unique constraint or index.
struct SchemaKey {
  std::string name;
  std::vector<std::string> columns;
  bool primary = false;
};

struct SchemaForeignKey {
  std::string name;
  std::vector<std::string> columns;
  std::string parent;
  std::vector<std::string> parent_columns;
};

struct SchemaTable {
  std::string name;
  std::vector<SchemaColumn> columns;
  std::vector<SchemaKey> keys;  // the primary key first, when there is one
  std::vector<SchemaForeignKey> foreign_keys;
  std::vector<std::string> checks;  // each CHECK's text, as the server gives it
  const SchemaColumn* Find(const std::string& column) const;
  SchemaColumn* Find(const std::string& column);
  // The keys (primary and unique) that hold column.
  std::vector<const SchemaKey*> KeysOf(const std::string& column) const;
  // The foreign key column takes part in, or nullptr.
  const SchemaForeignKey* ForeignKeyOf(const std::string& column) const;
};

struct Schema {
  std::vector<SchemaTable> tables;
  const SchemaTable* Find(const std::string& table) const;
};

// The schema of the tables (all user tables when only is empty). Throws DbError.
Schema ReadSchema(DbConnection& db, const std::vector<std::string>& only = {});

// One table's schema.
SchemaTable ReadSchemaTable(DbConnection& db, const std::string& table);

}  // namespace qz
