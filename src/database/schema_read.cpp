/*
 * Reads one table's or a whole database's structure into the schema model through an ODBC
 * connection. ReadSchemaTable fills a SchemaTable in a fixed order: columns and their roles first,
 * then primary and unique keys, foreign keys and CHECK constraints, the last two through catalog
 * queries chosen by the server's DBMS name. ReadSchema reads each table and then, with all tables
 * at hand, fills foreign-key parent columns left empty from the parent's primary key. Lookups of
 * columns and tables first try an exact name and then an ASCII case-insensitive one.
 */
#include <algorithm>
#include <map>

#include "database/column_roles.h"
#include "database/data_object_tree.h"
#include "database/odbc_type_map.h"
#include "database/schema_checks.h"
#include "database/schema_model.h"

namespace qz {

namespace {

enum class Server { Other, PostgreSql, MariaDb, Sqlite };

// Decided by a substring of the driver's DBMS name, so MySQL is handled as MariaDB, and a server
// matching none of the three gets only the columns and the keys ODBC reports, with no foreign keys
// or checks.
Server ServerOf(DbConnection& db) {
  const std::string dbms = db.DbmsName();
  if (dbms.find("PostgreSQL") != std::string::npos) return Server::PostgreSql;
  if (dbms.find("MariaDB") != std::string::npos || dbms.find("MySQL") != std::string::npos)
    return Server::MariaDb;
  if (dbms.find("SQLite") != std::string::npos) return Server::Sqlite;
  return Server::Other;
}

// A NULL cell reads as an empty string, so callers cannot tell NULL from empty text.
std::string TextOf(const DbValue& v) {
  return v.value_or("");
}

// Compares byte by byte with tolower; the unsigned char cast keeps bytes above 127 from reaching
// tolower as negative values. Strings of different length never match.
bool SameColumn(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

void ReadColumns(DbConnection& db, SchemaTable& t) {
  // The class the pump converts by comes from the table's own result set; nullability,
  // default and precision from the catalog.
  std::map<std::string, AdoField> fields;
  // Fields are keyed by exact name, so a catalog column whose result-set field differs in letter
  // case finds none and gets FieldClass::Unknown with the catalog's size.
  for (AdoField& f : ReadAdoFields(db, t.name)) fields[f.name] = f;
  for (const ColumnInfo& c : db.Columns(t.name)) {
    SchemaColumn col;
    col.name = c.name;
    col.type_name = c.type_name;
    col.sql_type = c.sql_type;
    col.size = c.column_size;
    col.scale = c.decimal_digits;
    // Only SQL_NO_NULLS marks a column NOT NULL, so an unknown nullability counts as nullable.
    col.nullable = c.nullable != SQL_NO_NULLS;
    col.default_value = c.default_value;
    auto f = fields.find(c.name);
    col.cls = f != fields.end() ? FieldClassOf(f->second.type) : FieldClass::Unknown;
    // For the four text classes the result set's defined size replaces the catalog's column_size;
    // every other class keeps the catalog value.
    if (f != fields.end() && (col.cls == FieldClass::String || col.cls == FieldClass::FixedChar ||
                              col.cls == FieldClass::WideString || col.cls == FieldClass::Memo))
      col.size = f->second.defined_size;
    t.columns.push_back(std::move(col));
  }
  // Roles are matched through Find, exact case first, then case-insensitive; a role naming no
  // column that was read is dropped.
  for (const ColumnRole& role : ReadColumnRoles(db, t.name))
    if (SchemaColumn* col = t.Find(role.name)) {
      col->generated = role.generated;
      col->always_identity = role.always_identity;
      col->sequenced = role.sequenced;
    }
}

void ReadKeys(DbConnection& db, SchemaTable& t) {
  std::vector<std::string> pk = db.PrimaryKey(t.name);
  if (pk.empty() && ServerOf(db) == Server::Sqlite) {
    // SQLite's driver leaves a rowid key out of SQLPrimaryKeys: PRAGMA table_info has it.
    const QueryResult r = db.Query("PRAGMA table_info(" + db.Quote(t.name) + ")");
    std::vector<std::pair<int, std::string>> parts;
    for (const DbRow& row : r.rows)
      if (row.size() >= 6 && TextOf(row[5]) != "0" && !TextOf(row[5]).empty())
        parts.push_back({std::atoi(TextOf(row[5]).c_str()), TextOf(row[1])});
    std::sort(parts.begin(), parts.end());
    for (auto& [n, name] : parts) pk.push_back(name);
  }
  // The primary key is pushed first, which ReadSchema relies on when it takes keys.front() as a
  // parent's primary key.
  if (!pk.empty()) t.keys.push_back({"PRIMARY", pk, true});
  for (const IndexInfo& ix : db.Indexes(t.name)) {
    if (!ix.unique || ix.fields.empty()) continue;
    bool same_as_pk = ix.fields.size() == pk.size();
    for (std::size_t i = 0; same_as_pk && i < pk.size(); ++i)
      same_as_pk = SameColumn(ix.fields[i], pk[i]);
    // A unique index repeating the primary key, flagged primary or naming the same columns in the
    // same order ignoring case, is not listed again.
    if (ix.primary || same_as_pk) continue;
    bool known = false;
    // Other duplicates are caught only by exact, case-sensitive, same-order column equality.
    for (const SchemaKey& k : t.keys) known = known || k.columns == ix.fields;
    if (!known) t.keys.push_back({ix.name, ix.fields, false});
  }
}

// Rows of (constraint, child column, parent table, parent column), in key order.
QueryResult ForeignKeyRows(DbConnection& db, const std::string& table) {
  // Each branch yields the four columns in the same order so ReadForeignKeys can read them by
  // position; Other yields no rows.
  switch (ServerOf(db)) {
    case Server::PostgreSql:
      // Unnesting conkey and confkey together with ordinality pairs each child column with its
      // parent column by position in the key; the table name is quoted before the regclass cast so
      // mixed-case names resolve.
      return db.Query(
          "SELECT c.conname, a.attname, pc.relname, pa.attname "
          "FROM pg_constraint c "
          "CROSS JOIN LATERAL unnest(c.conkey, c.confkey) WITH ORDINALITY AS k(ch, pa, ord) "
          "JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = k.ch "
          "JOIN pg_attribute pa ON pa.attrelid = c.confrelid AND pa.attnum = k.pa "
          "JOIN pg_class pc ON pc.oid = c.confrelid "
          "WHERE c.contype = 'f' AND c.conrelid = CAST(CAST(? AS text) AS regclass) "
          "ORDER BY c.conname, k.ord",
          {db.Quote(table)});
    case Server::MariaDb:
      return db.Query(
          "SELECT CONSTRAINT_NAME, COLUMN_NAME, REFERENCED_TABLE_NAME, REFERENCED_COLUMN_NAME "
          "FROM information_schema.KEY_COLUMN_USAGE WHERE TABLE_SCHEMA = DATABASE() "
          "AND TABLE_NAME = ? AND REFERENCED_TABLE_NAME IS NOT NULL "
          "ORDER BY CONSTRAINT_NAME, ORDINAL_POSITION",
          {table});
    case Server::Sqlite: {
      // id, seq, table, from, to, ...: "to" is NULL when the parent's primary key is meant.
      const QueryResult r = db.Query("PRAGMA foreign_key_list(" + db.Quote(table) + ")");
      QueryResult out;
      for (const DbRow& row : r.rows)
        if (row.size() >= 5) out.rows.push_back({"fk" + TextOf(row[0]), row[3], row[2], row[4]});
      return out;
    }
    case Server::Other:
      break;
  }
  return {};
}

void ReadForeignKeys(DbConnection& db, SchemaTable& t) {
  for (const DbRow& row : ForeignKeyRows(db, t.name).rows) {
    const std::string name = TextOf(row.at(0));
    // A new key starts whenever the name differs from the previous row's: (fk0, a, p, x) then
    // (fk0, b, p, y) give one key with columns a, b and parent columns x, y.
    if (t.foreign_keys.empty() || t.foreign_keys.back().name != name)
      t.foreign_keys.push_back({name, {}, TextOf(row.at(2)), {}});
    t.foreign_keys.back().columns.push_back(TextOf(row.at(1)));
    t.foreign_keys.back().parent_columns.push_back(TextOf(row.at(3)));
  }
}

void ReadChecks(DbConnection& db, SchemaTable& t) {
  switch (ServerOf(db)) {
    case Server::PostgreSql:
      for (const DbRow& row :
           db.Query("SELECT pg_get_constraintdef(oid) FROM pg_constraint WHERE contype = 'c' "
                    "AND conrelid = CAST(CAST(? AS text) AS regclass) ORDER BY conname",
                    {db.Quote(t.name)})
               .rows)
        t.checks.push_back(TextOf(row.at(0)));
      break;
    case Server::MariaDb:
      for (const DbRow& row :
           db.Query("SELECT CHECK_CLAUSE FROM information_schema.CHECK_CONSTRAINTS "
                    "WHERE CONSTRAINT_SCHEMA = DATABASE() AND TABLE_NAME = ? "
                    "ORDER BY CONSTRAINT_NAME",
                    {t.name})
               .rows)
        t.checks.push_back(TextOf(row.at(0)));
      break;
    case Server::Sqlite: {
      const QueryResult r =
          db.Query("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", {t.name});
      // SQLite keeps CHECK constraints only inside the CREATE TABLE text, so they are parsed out
      // of it.
      if (!r.rows.empty()) t.checks = ChecksOfCreateTable(TextOf(r.rows[0].at(0)));
      break;
    }
    case Server::Other:
      break;
  }
  // Every check text is applied to the table once collected, whichever server supplied it.
  for (const std::string& check : t.checks) ApplyCheck(check, t);
}

}  // namespace

// An exact match wins over a case-insensitive one, so with columns Name and name a lookup of name
// returns the latter.
const SchemaColumn* SchemaTable::Find(const std::string& column) const {
  for (const SchemaColumn& c : columns)
    if (c.name == column) return &c;
  for (const SchemaColumn& c : columns)
    if (SameColumn(c.name, column)) return &c;
  return nullptr;
}

SchemaColumn* SchemaTable::Find(const std::string& column) {
  // Reuses the const search; casting the const away is valid because this overload is only called
  // on a non-const table.
  return const_cast<SchemaColumn*>(static_cast<const SchemaTable&>(*this).Find(column));
}

// Each key containing the column is returned once, even if it names the column more than once.
std::vector<const SchemaKey*> SchemaTable::KeysOf(const std::string& column) const {
  std::vector<const SchemaKey*> out;
  for (const SchemaKey& k : keys)
    for (const std::string& c : k.columns)
      if (SameColumn(c, column)) {
        out.push_back(&k);
        break;
      }
  return out;
}

const SchemaForeignKey* SchemaTable::ForeignKeyOf(const std::string& column) const {
  for (const SchemaForeignKey& fk : foreign_keys)
    for (const std::string& c : fk.columns)
      if (SameColumn(c, column)) return &fk;
  return nullptr;
}

const SchemaTable* Schema::Find(const std::string& table) const {
  for (const SchemaTable& t : tables)
    if (t.name == table) return &t;
  for (const SchemaTable& t : tables)
    if (SameColumn(t.name, table)) return &t;
  return nullptr;
}

SchemaTable ReadSchemaTable(DbConnection& db, const std::string& table) {
  SchemaTable t;
  t.name = table;
  ReadColumns(db, t);
  ReadKeys(db, t);
  ReadForeignKeys(db, t);
  ReadChecks(db, t);
  // SQLite's PRAGMA leaves "to" empty when the parent's primary key is meant; the parent
  // side is settled once every table is read.
  return t;
}

Schema ReadSchema(DbConnection& db, const std::vector<std::string>& only) {
  Schema s;
  // An empty list means every table the connection reports; tables are read in list order.
  std::vector<std::string> names = only.empty() ? db.Tables(false) : only;
  for (const std::string& name : names) s.tables.push_back(ReadSchemaTable(db, name));
  // This pass needs every parent already read, which is why it runs after the loop; a parent
  // outside the list, or one without a primary key, leaves the empty parent columns as they are.
  for (SchemaTable& t : s.tables)
    for (SchemaForeignKey& fk : t.foreign_keys) {
      bool unnamed = false;
      for (const std::string& c : fk.parent_columns) unnamed = unnamed || c.empty();
      if (!unnamed) continue;
      const SchemaTable* parent = s.Find(fk.parent);
      if (parent && !parent->keys.empty() && parent->keys.front().primary)
        fk.parent_columns = parent->keys.front().columns;
    }
  return s;
}

}  // namespace qz
