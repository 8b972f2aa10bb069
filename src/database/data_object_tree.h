#pragma once
// The data object tree of a connection: a root, one node per table, one node per column
// carrying its field object record. The window shows it; every database operation reads
// and changes this model.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/db_connection.h"
#include "database/odbc_type_map.h"

namespace qz {

inline constexpr const char* kDefaultRootName = "Data Object";

// The field object of one column.
struct TMyRec {
  std::int32_t AdoType = 0;
  std::int32_t DateKind = -1;  // -1 none, 0 DateTimes, 1 Dates, 2 Times
  std::int32_t Size = 0;
  std::int32_t Precision = 0;
  std::int32_t Position = 0;
  std::string HasDefault = "N/A";
  std::string DefaultValue = "N/A";
  std::string Catalog;
  bool Nullable = false;
  bool CanModify = false;
  bool Skip = false;

  bool operator==(const TMyRec&) const = default;
};

struct FieldNode {
  std::string name;
  std::optional<TMyRec> rec;  // only field nodes read or set carry one
};

struct TableNode {
  std::string name;
  std::vector<FieldNode> fields;
};

struct DataObjectTree {
  std::string root;  // empty while the tree has no root
  std::vector<TableNode> tables;

  bool Empty() const { return root.empty() && tables.empty(); }
  void Clear() {
    root.clear();
    tables.clear();
  }
  // The table node of this exact name, searched from the top; nullptr when missing.
  TableNode* FindTable(const std::string& name);
  const TableNode* FindTable(const std::string& name) const;
  // The field names of a table in tree order (empty when the table is missing).
  std::vector<std::string> FieldNames(const std::string& table) const;
  // Root, tables and fields counted as the window's nodes.
  std::size_t NodeCount() const;
};

// The record of an ADO field read from an open table, as the Active mode builds it.
TMyRec FieldObjectOf(const AdoField& field, int position, const std::string& table);

// The root name for a connection's "Data Source" property ("" gives "Data Object").
std::string RootNameFor(const std::string& data_source);

// Lists the connection's tables into a fresh tree (root and one node per table).
DataObjectTree ListTables(DbConnection& db, bool system_tables);

// Opens table and describes its columns as ADO fields; nullability comes from the catalog
// where the result set does not know it. Throws DbError when the table cannot be opened.
std::vector<AdoField> ReadAdoFields(DbConnection& db, const std::string& table);

// Reads the field objects of a table into its node (replacing its children). Throws
// DbError when the table cannot be opened.
void ReadFieldObjects(DbConnection& db, TableNode& table);

}  // namespace qz
