/*
 * Builds and reads the data object tree. ListTables fills a fresh tree with the connection's table
 * names and empty field lists, and ReadFieldObjects later fills one table's fields on demand.
 * ReadAdoFields merges three sources per column: the result set description of an empty query, the
 * ODBC catalog and the column roles. It then turns each column into an ADO field, and
 * FieldObjectOf turns that into the field object record with its 1-based position.
 */
#include "database/data_object_tree.h"

#include <cctype>
#include <cstdlib>

#include "database/ado_types.h"
#include "database/column_roles.h"

namespace qz {

TableNode* DataObjectTree::FindTable(const std::string& name) {
  for (TableNode& t : tables)
    if (t.name == name) return &t;
  return nullptr;
}

// The const lookup reuses the non-const search, which changes nothing; casting away const only
// avoids writing the loop twice.
const TableNode* DataObjectTree::FindTable(const std::string& name) const {
  return const_cast<DataObjectTree*>(this)->FindTable(name);
}

std::vector<std::string> DataObjectTree::FieldNames(const std::string& table) const {
  std::vector<std::string> names;
  if (const TableNode* t = FindTable(table))
    for (const FieldNode& f : t->fields) names.push_back(f.name);
  return names;
}

// Example: a root and two tables with three and zero fields count 1 + (1+3) + (1+0) = 6.
std::size_t DataObjectTree::NodeCount() const {
  std::size_t n = root.empty() ? 0 : 1;
  for (const TableNode& t : tables) n += 1 + t.fields.size();
  return n;
}

TMyRec FieldObjectOf(const AdoField& f, int position, const std::string& table) {
  TMyRec r;
  r.AdoType = f.type;
  r.DateKind = kNoDateRole;
  const int t = f.type;
  // Only the first list of type codes carries a size and only the second a precision; every other
  // type keeps 0 in both.
  if (t == 8 || t == 129 || t == 130 || (t >= 200 && t <= 203)) r.Size = f.defined_size;
  if ((t >= 3 && t <= 6) || t == 14 || t == 16 || t == 131) r.Precision = f.precision;
  r.Position = position;
  r.Catalog = table;
  r.Nullable = (f.attributes & ado::kFldIsNullable) != 0;
  // Either updatable flag makes the field modifiable, so a field whose updatability is unknown
  // still counts as modifiable.
  r.CanModify = (f.attributes & (ado::kFldUpdatable | ado::kFldUnknownUpdatable)) != 0;
  r.Skip = false;
  return r;
}

std::string RootNameFor(const std::string& data_source) {
  return data_source.empty() ? kDefaultRootName : data_source;
}

DataObjectTree ListTables(DbConnection& db, bool system_tables) {
  DataObjectTree tree;
  tree.root = RootNameFor(db.DataSource());
  // Each table starts without children; its fields are read later by ReadFieldObjects.
  for (std::string& name : db.Tables(system_tables)) tree.tables.push_back({std::move(name), {}});
  return tree;
}

namespace {

// A server without a decimal type (SQLite) reports a column declared DECIMAL(p,s) or
// NUMERIC(p,s) as text; its declared type says what it holds.
void DeclaredDecimal(const ColumnInfo& c, RecordsetField& f) {
  // Only a column reported as text is reconsidered; a real numeric type is left as the driver gave
  // it.
  if (f.sql_type != SQL_VARCHAR && f.sql_type != SQL_CHAR && f.sql_type != SQL_WVARCHAR) return;
  std::string name;
  for (char ch : c.type_name)
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // Matches by prefix on the upper-cased declared name: "numeric(10,2)" becomes "NUMERIC(10,2)",
  // atoi reads 10 from "10,2)" and the size is 10; a bare "DECIMAL" keeps 18.
  if (name.rfind("DECIMAL", 0) != 0 && name.rfind("NUMERIC", 0) != 0) return;
  f.sql_type = SQL_DECIMAL;
  f.column_size = 18;
  std::size_t open = name.find('(');
  if (open != std::string::npos) {
    int precision = std::atoi(name.c_str() + open + 1);
    if (precision > 0) f.column_size = precision;
  }
}

}  // namespace

std::vector<AdoField> ReadAdoFields(DbConnection& db, const std::string& table) {
  std::vector<RecordsetField> fields = db.OpenTableFields(table);
  std::vector<ColumnInfo> catalog;
  try {
    catalog = db.Columns(table);
  } catch (const DbError&) {
    // The result set's own facts stand when the catalog cannot be read.
  }
  const std::vector<ColumnRole> roles = ReadColumnRoles(db, table);
  std::vector<AdoField> out;
  for (RecordsetField& f : fields) {
    // A column the server computes or numbers itself takes no value, whatever the driver says.
    for (const ColumnRole& role : roles)
      if (role.name == f.name && !role.Writable()) f.updatable = SQL_ATTR_READONLY;
    for (const ColumnInfo& c : catalog) {
      if (c.name != f.name) continue;
      // Result sets of some drivers call every column nullable; the catalog knows.
      if (c.nullable != SQL_NULLABLE_UNKNOWN) f.nullable = c.nullable;
      // The catalog size only fills in a missing size, and only when both sources agree on the SQL
      // type, so a size for another type is never borrowed.
      if (f.column_size <= 0 && c.sql_type == f.sql_type && c.column_size > 0)
        f.column_size = c.column_size;
      DeclaredDecimal(c, f);
      // The first catalog row of that name decides; later rows of the same name are ignored.
      break;
    }
    out.push_back(AdoFieldOf(f));
  }
  return out;
}

void ReadFieldObjects(DbConnection& db, TableNode& table) {
  std::vector<AdoField> fields = ReadAdoFields(db, table.name);
  // The clear comes after the read, so when ReadAdoFields throws the node keeps its old children.
  table.fields.clear();
  int position = 0;
  // Positions count from 1 in result order, e.g. the third column gets 3.
  for (const AdoField& f : fields)
    table.fields.push_back({f.name, FieldObjectOf(f, ++position, table.name)});
}

}  // namespace qz
