/*
 * Runs a "SELECT *" on one table through ODBC and hands out its rows as text, one at a time. The
 * constructor reads the catalog's fields, resolves the chunk key's names to column positions,
 * executes the first statement, describes its result columns and corrects them from the catalog.
 * Next fetches rows. When a full chunk runs dry, it records either the offset or the last key,
 * drops the statement, and calls Execute again. Execute builds the next statement, either
 * key-ordered with a WHERE that starts after the last key, or with LIMIT and OFFSET.
 */
#include "database/table_cursor.h"

#include <algorithm>

#include "database/data_object_tree.h"

namespace qz {

namespace {

SQLCHAR* Chars(const std::string& s) {
  // SQLExecDirect takes a non-const pointer; the string must stay alive until the call returns.
  return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str()));
}

bool IsBinary(FieldClass c) {
  return c == FieldClass::Bytes || c == FieldClass::VarBytes || c == FieldClass::Blob;
}

// A binary column's bytes as upper-case hexadecimal; nullopt for NULL.
std::optional<std::string> BinaryHex(const OdbcHandle& stmt, SQLUSMALLINT col) {
  // The value is read in pieces of 4096 bytes. The indicator holds the length still to come (or
  // SQL_NO_TOTAL), so any longer value fills the whole buffer. For a 5000-byte value, the first
  // call gives 4096 bytes and the second gives 904 with SQL_SUCCESS, which ends the loop. Each
  // byte becomes two characters, e.g. 0xAF gives "AF".
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  unsigned char buffer[4096];
  for (;;) {
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(stmt.Get(), col, SQL_C_BINARY, buffer, sizeof buffer, &indicator);
    // SQL_NO_DATA means everything was already returned; the hex collected so far is the value.
    if (rc == SQL_NO_DATA) break;
    Check(rc, stmt, "SQLGetData");
    if (indicator == SQL_NULL_DATA) return std::nullopt;
    // An empty binary value yields "", not nullopt.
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

bool IsWholeNumber(int sql_type) {
  return sql_type == SQL_INTEGER || sql_type == SQL_SMALLINT || sql_type == SQL_TINYINT ||
         sql_type == SQL_BIGINT;
}

// A whole number and nothing else: written into the statement as it is.
bool IsNumberText(const std::string& t) {
  // Accepts "42" and "-7". Rejects "", "-", "1.5" and "+3".
  return !t.empty() && t != "-" &&
         t.find_first_not_of("0123456789", t[0] == '-' ? 1 : 0) == std::string::npos;
}

}  // namespace

// Floating, decimal and binary columns give false.
bool KeysetType(int sql_type) {
  switch (sql_type) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT:
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
      return true;
    default:
      return false;
  }
}

std::int64_t TableRowCount(DbConnection& db, const std::string& table) {
  QueryResult r = db.Query("select Count(*) as TotalCount from " + db.Quote(table), {}, 1);
  // An empty result, a NULL or text that does not parse all give 0. A negative count is clamped to
  // 0.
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
                         ChunkPlan chunks)
    : db_(db), table_(table), chunks_(std::move(chunks)) {
  // The catalog's facts come from the catalog connection when one is given, before Execute opens
  // any statement on db.
  std::vector<AdoField> catalog_fields = ReadAdoFields(catalog ? *catalog : db, table_);
  // Each key name is looked up among the catalog columns. If the number of matches is not the
  // number of names (e.g. key {id, part} with no column "part" gives 1 of 2), both lists are
  // cleared and the chunks fall back to LIMIT and OFFSET.
  if (chunks_.rows > 0 && !chunks_.key.empty()) {
    for (const std::string& name : chunks_.key)
      for (std::size_t i = 0; i < catalog_fields.size(); ++i)
        if (catalog_fields[i].name == name) key_columns_.push_back(static_cast<int>(i));
    if (key_columns_.size() != chunks_.key.size()) {
      key_columns_.clear();
      chunks_.key.clear();
    }
  }
  // Must run before DescribeResultColumns, which reads the columns of the executed statement.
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
  // Sizes row_ to one slot per column, so Row() has one entry per field even before the first
  // Next.
  row_.resize(fields_.size());
  RefineFromCatalog(catalog_fields);
}

// The field facts as the DataObjects tree reads them (the catalog corrects what some
// drivers' result sets report), so that every window and export agrees on a column's class.
void TableCursor::RefineFromCatalog(const std::vector<AdoField>& catalog) {
  // Only applied when the counts match, and per column only when the names match; any other column
  // keeps the facts its result set reported.
  if (catalog.size() != fields_.size()) return;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (catalog[i].name != fields_[i].ado.name) continue;
    fields_[i].ado = catalog[i];
    fields_[i].cls = FieldClassOf(catalog[i].type);
    fields_[i].nullable = (catalog[i].attributes & ado::kFldIsNullable) != 0;
  }
}

void TableCursor::Execute() {
  // Every execution opens a fresh statement. bound_ is emptied here because AfterLastKey fills it
  // while the SQL is built.
  stmt_ = db_.OpenStatement();
  std::string sql = "SELECT * FROM " + db_.Quote(table_);
  bound_.clear();
  // With key {a, b} and rows 1000, the first chunk is "... ORDER BY a, b LIMIT 1000" and later
  // chunks add the WHERE. Without a key, the third chunk reads "LIMIT 1000 OFFSET 2000". With rows
  // 0 there is no clause at all.
  if (chunks_.rows > 0 && !key_columns_.empty()) {
    if (!last_key_.empty()) sql += " WHERE " + AfterLastKey();
    std::string order;
    for (const std::string& name : chunks_.key)
      order += (order.empty() ? "" : ", ") + db_.Quote(name);
    sql += " ORDER BY " + order + " LIMIT " + std::to_string(chunks_.rows);
  } else if (chunks_.rows > 0) {
    sql += " LIMIT " + std::to_string(chunks_.rows) + " OFFSET " + std::to_string(offset_);
  }
  // The lengths are sized only after bound_ is complete: SQLBindParameter keeps the addresses of
  // each value and each length until the statement executes, so neither vector may grow after
  // binding. The column size is at least 1, so an empty text can still be bound.
  bound_lengths_.assign(bound_.size(), 0);
  for (std::size_t i = 0; i < bound_.size(); ++i) {
    bound_lengths_[i] = static_cast<SQLLEN>(bound_[i].size());
    Check(SQLBindParameter(stmt_.Get(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                           SQL_C_CHAR, SQL_VARCHAR, std::max<SQLULEN>(bound_[i].size(), 1), 0,
                           bound_[i].data(), bound_lengths_[i], &bound_lengths_[i]),
          stmt_, "SQLBindParameter");
  }
  Check(SQLExecDirect(stmt_.Get(), Chars(sql), SQL_NTS), stmt_, "SQLExecDirect");
  // Counting restarts for the new chunk, so that Next can tell a full chunk from the last one.
  chunk_read_ = 0;
}

// The rows after the last key read, in the key's order: k1 > a1 OR (k1 = a1 AND k2 > a2) ...,
// a form whose every branch is a range of the key's index. Whole numbers are written into the
// statement (a number compared with a text parameter would compare as a double); texts and
// dates go as parameters.
std::string TableCursor::AfterLastKey() {
  std::vector<std::string> terms(last_key_.size());
  for (std::size_t i = 0; i < last_key_.size(); ++i) {
    const int sql_type = fields_[static_cast<std::size_t>(key_columns_[i])].sql_type;
    // A whole-number key value is written into the SQL only after IsNumberText accepts it;
    // anything else throws DbError. Non-number columns keep an empty term and become "?".
    if (IsWholeNumber(sql_type)) {
      if (!IsNumberText(last_key_[i]))
        throw DbError("The key " + chunks_.key[i] + " of " + table_ + " is no number");
      terms[i] = last_key_[i];
    }
  }
  std::string where;
  // For key (a whole number, b text) with last values (5, "x"), this builds (a > 5) OR (a = 5 AND
  // b > ?) and binds "x". A text key column is bound once in every branch it appears in.
  for (std::size_t i = 0; i < last_key_.size(); ++i) {
    std::string branch;
    for (std::size_t j = 0; j <= i; ++j) {
      if (j) branch += " AND ";
      branch += db_.Quote(chunks_.key[j]) + (j < i ? " = " : " > ");
      if (terms[j].empty()) {
        branch += "?";
        bound_.push_back(last_key_[j]);
      } else {
        branch += terms[j];
      }
    }
    where += (i ? " OR (" : "(") + branch + ")";
  }
  return where;
}

bool TableCursor::Next() {
  SQLRETURN rc = SQLFetch(stmt_.Get());
  // SQL_NO_DATA after a full chunk means more rows may follow; after a short chunk it is the end.
  // With rows 1000, reading 1000 rows starts the next chunk, while reading 400 returns false. If
  // the table holds exactly 1000 rows, the new chunk is empty and Next returns false.
  if (rc == SQL_NO_DATA && chunks_.rows > 0 && chunk_read_ == chunks_.rows) {
    // A full chunk: the next one follows (the driver lets go of this one first).
    offset_ += chunk_read_;
    last_key_.clear();
    // row_ still holds the last row fetched, so its key columns are the values the next chunk
    // starts after. A NULL key value is taken as "".
    for (int column : key_columns_)
      last_key_.push_back(row_[static_cast<std::size_t>(column)].value_or(""));
    stmt_ = OdbcHandle();
    Execute();
    rc = SQLFetch(stmt_.Get());
  }
  if (rc == SQL_NO_DATA) return false;
  // Any return code other than SQL_NO_DATA goes through Check.
  Check(rc, stmt_, "SQLFetch");
  ++chunk_read_;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    SQLUSMALLINT col = static_cast<SQLUSMALLINT>(i + 1);
    // Binary classes are read as hex; every other column is read by ColumnText.
    row_[i] = IsBinary(fields_[i].cls) ? BinaryHex(stmt_, col) : ColumnText(stmt_, col);
  }
  return true;
}

}  // namespace qz
