#include "database/table_cursor.h"

#include <algorithm>

#include "database/data_object_tree.h"

namespace qz {

namespace {

SQLCHAR* Chars(const std::string& s) {
  return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str()));
}

bool IsBinary(FieldClass c) {
  return c == FieldClass::Bytes || c == FieldClass::VarBytes || c == FieldClass::Blob;
}

// A binary column's bytes as upper-case hexadecimal; nullopt for NULL.
std::optional<std::string> BinaryHex(const OdbcHandle& stmt, SQLUSMALLINT col) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  unsigned char buffer[4096];
  for (;;) {
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(stmt.Get(), col, SQL_C_BINARY, buffer, sizeof buffer, &indicator);
    if (rc == SQL_NO_DATA) break;
    Check(rc, stmt, "SQLGetData");
    if (indicator == SQL_NULL_DATA) return std::nullopt;
    std::size_t got = (indicator == SQL_NO_TOTAL || indicator > static_cast<SQLLEN>(sizeof buffer))
                          ? sizeof buffer
                          : static_cast<std::size_t>(indicator);
    for (std::size_t i = 0; i < got; ++i) {
      out += kHex[buffer[i] >> 4];
      out += kHex[buffer[i] & 15];
    }
    if (rc == SQL_SUCCESS) break;
  }
  return out;
}

}  // namespace

std::int64_t TableRowCount(DbConnection& db, const std::string& table) {
  QueryResult r = db.Query("select Count(*) as TotalCount from " + db.Quote(table), {}, 1);
  if (r.rows.empty() || r.rows[0].empty() || !r.rows[0][0]) return 0;
  std::int64_t n = 0;
  try {
    n = std::stoll(*r.rows[0][0]);
  } catch (const std::exception&) {
    return 0;
  }
  return std::max<std::int64_t>(n, 0);
}

TableCursor::TableCursor(DbConnection& db, const std::string& table, DbConnection* catalog,
                         std::int64_t chunk_rows)
    : db_(db), table_(table), chunk_rows_(std::max<std::int64_t>(chunk_rows, 0)) {
  std::vector<AdoField> catalog_fields = ReadAdoFields(catalog ? *catalog : db, table_);
  Execute();
  for (const RecordsetField& f : DescribeResultColumns(stmt_)) {
    TableField t;
    t.sql_type = f.sql_type;
    t.ado = AdoFieldOf(f);
    t.cls = FieldClassOf(t.ado.type);
    t.scale = f.decimal_digits;
    t.nullable = f.nullable != SQL_NO_NULLS;
    fields_.push_back(std::move(t));
  }
  row_.resize(fields_.size());
  RefineFromCatalog(catalog_fields);
}

// The field facts as the DataObjects tree reads them (the catalog corrects what some
// drivers' result sets report), so that every window and export agrees on a column's class.
void TableCursor::RefineFromCatalog(const std::vector<AdoField>& catalog) {
  if (catalog.size() != fields_.size()) return;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (catalog[i].name != fields_[i].ado.name) continue;
    fields_[i].ado = catalog[i];
    fields_[i].cls = FieldClassOf(catalog[i].type);
    fields_[i].nullable = (catalog[i].attributes & ado::kFldIsNullable) != 0;
  }
}

void TableCursor::Execute() {
  stmt_ = db_.OpenStatement();
  std::string sql = "SELECT * FROM " + db_.Quote(table_);
  if (chunk_rows_ > 0)
    sql += " LIMIT " + std::to_string(chunk_rows_) + " OFFSET " + std::to_string(offset_);
  Check(SQLExecDirect(stmt_.Get(), Chars(sql), SQL_NTS), stmt_, "SQLExecDirect");
  chunk_read_ = 0;
}

bool TableCursor::Next() {
  SQLRETURN rc = SQLFetch(stmt_.Get());
  if (rc == SQL_NO_DATA && chunk_rows_ > 0 && chunk_read_ == chunk_rows_) {
    // A full chunk: the next one follows (the driver lets go of this one first).
    offset_ += chunk_read_;
    stmt_ = OdbcHandle();
    Execute();
    rc = SQLFetch(stmt_.Get());
  }
  if (rc == SQL_NO_DATA) return false;
  Check(rc, stmt_, "SQLFetch");
  ++chunk_read_;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    SQLUSMALLINT col = static_cast<SQLUSMALLINT>(i + 1);
    row_[i] = IsBinary(fields_[i].cls) ? BinaryHex(stmt_, col) : ColumnText(stmt_, col);
  }
  return true;
}

}  // namespace qz
