#include "database/column_roles.h"

namespace qz {

namespace {

enum class Catalog { None, PostgreSql, MariaDb, Sqlite };

Catalog CatalogOf(DbConnection& db) {
  const std::string dbms = db.DbmsName();
  if (dbms.find("PostgreSQL") != std::string::npos) return Catalog::PostgreSql;
  if (dbms.find("MariaDB") != std::string::npos || dbms.find("MySQL") != std::string::npos)
    return Catalog::MariaDb;
  if (dbms.find("SQLite") != std::string::npos) return Catalog::Sqlite;
  return Catalog::None;
}

std::string TextOf(const DbValue& v) {
  return v.value_or("");
}

std::vector<ColumnRole> PostgresRoles(DbConnection& db, const std::string& table) {
  const std::string quoted = db.Quote(table);
  // The name goes through db.Quote before the regclass cast, so the server resolves it as that
  // quoted identifier rather than folding its case.
  const QueryResult r = db.Query(
      "SELECT a.attname, a.attidentity, a.attgenerated, "
      "pg_get_serial_sequence(CAST(? AS text), a.attname) "
      "FROM pg_attribute a WHERE a.attrelid = CAST(CAST(? AS text) AS regclass) "
      "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
      {quoted, quoted});
  std::vector<ColumnRole> roles;
  for (const DbRow& row : r.rows) {
    ColumnRole role;
    role.name = TextOf(row.at(0));
    const std::string identity = TextOf(row.at(1));
    role.generated = !TextOf(row.at(2)).empty();
    // Only 'a' counts as always-identity. A by-default identity or a serial column shows up
    // through its sequence in column 3, and is marked sequenced.
    role.always_identity = identity == "a";
    role.sequenced = !role.always_identity && row.at(3).has_value();
    roles.push_back(std::move(role));
  }
  return roles;
}

std::vector<ColumnRole> MariaDbRoles(DbConnection& db, const std::string& table) {
  // MariaDB leaves GENERATION_EXPRESSION NULL for a plain column, MySQL empty.
  const QueryResult r = db.Query(
      "SELECT COLUMN_NAME, GENERATION_EXPRESSION FROM information_schema.COLUMNS "
      "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION",
      {table});
  std::vector<ColumnRole> roles;
  for (const DbRow& row : r.rows) {
    ColumnRole role;
    role.name = TextOf(row.at(0));
    role.generated = !TextOf(row.at(1)).empty();
    roles.push_back(std::move(role));
  }
  return roles;
}

std::vector<ColumnRole> SqliteRoles(DbConnection& db, const std::string& table) {
  // Rows of cid, name, type, notnull, dflt_value, pk, hidden: hidden 2 and 3 are generated
  // columns (virtual and stored).
  const QueryResult r = db.Query("PRAGMA table_xinfo(" + db.Quote(table) + ")");
  std::vector<ColumnRole> roles;
  for (const DbRow& row : r.rows) {
    // Rows shorter than seven columns are skipped, because the hidden flag sits at index 6.
    if (row.size() < 7) continue;
    ColumnRole role;
    role.name = TextOf(row[1]);
    const std::string hidden = TextOf(row[6]);
    role.generated = hidden == "2" || hidden == "3";
    roles.push_back(std::move(role));
  }
  return roles;
}

}  // namespace

std::vector<ColumnRole> ReadColumnRoles(DbConnection& db, const std::string& table) {
  try {
    switch (CatalogOf(db)) {
      case Catalog::PostgreSql:
        return PostgresRoles(db, table);
      case Catalog::MariaDb:
        return MariaDbRoles(db, table);
      case Catalog::Sqlite:
        return SqliteRoles(db, table);
      case Catalog::None:
        break;
    }
  } catch (const DbError&) {
    // A catalog the login may not read: every column stays as ODBC describes it.
  }
  return {};
}

std::string PostgresSequenceSql(const std::string& table_param, const std::string& column_param) {
  return "SELECT pg_get_serial_sequence(CAST(" + table_param + " AS text), CAST(" + column_param +
         " AS text))";
}

std::string PostgresSequenceCatchUpSql(const std::string& quoted_table,
                                       const std::string& quoted_column,
                                       const std::string& sequence_param) {
  const std::string sequence = "CAST(CAST(" + sequence_param + " AS text) AS regclass)";
  // The setval runs only when the column's maximum exceeds the sequence's last value (0 when never
  // used). The sequence therefore never moves back, and an empty or all-NULL column changes
  // nothing. For example, a max of 250 against a last value of 100 sets 250, so the next value
  // drawn is 251.
  return "SELECT setval(" + sequence + ", m.top) FROM (SELECT max(" + quoted_column +
         ") AS top FROM " + quoted_table + ") m WHERE m.top IS NOT NULL AND m.top > COALESCE(" +
         "pg_sequence_last_value(" + sequence + "), 0)";
}

void CatchUpSequences(DbConnection& db, const std::string& table,
                      const std::vector<std::string>& columns) {
  if (CatalogOf(db) != Catalog::PostgreSql) return;
  const std::string quoted_table = db.Quote(table);
  for (const std::string& column : columns) {
    const QueryResult seq = db.Query(PostgresSequenceSql("?", "?"), {quoted_table, column});
    // Columns with no owned sequence return NULL and are skipped.
    if (seq.rows.empty() || !seq.rows[0].at(0)) continue;
    // The sequence name is bound twice because the catch-up SQL casts it in two places.
    db.Query(PostgresSequenceCatchUpSql(quoted_table, db.Quote(column), "?"),
             {seq.rows[0][0], seq.rows[0][0]});
  }
}

}  // namespace qz
