/*
 * Wraps one ODBC connection handle and turns the ODBC C calls into strings, vectors and DbError
 * exceptions. Open adjusts the string for the driver before connecting. It keeps the string as
 * given and the current catalog, while the identifier quote is read later and cached. Each
 * statement method gets a fresh statement handle through NewStatement, which refuses a closed
 * connection. Catalog readers fetch rows and read columns by their ODBC result positions with
 * GetText and GetInt, while Execute, Query and InsertRows bind every parameter as text through
 * BoundParams. DataSources and Drivers read the environment and need no open connection.
 */
#include "database/db_connection.h"

#include <odbcinst.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "database/connection_string.h"

namespace qz {

namespace {

SQLCHAR* Chars(const std::string& s) {
  // ODBC takes non-const SQLCHAR pointers; the string must live until the call that receives the
  // pointer returns.
  return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str()));
}

// A column of the current row as text; nullopt for NULL. Long values come in pieces.
std::optional<std::string> GetText(const OdbcHandle& stmt, SQLUSMALLINT col) {
  std::string out;
  // Each call fills at most 4095 characters plus the terminating null.
  char buffer[4096];
  for (;;) {
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(stmt.Get(), col, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
    // SQL_NO_DATA means the previous call returned the last piece; the text gathered so far is the
    // result.
    if (rc == SQL_NO_DATA) break;
    Check(rc, stmt, "SQLGetData");
    if (indicator == SQL_NULL_DATA) return std::nullopt;
    // When the value is longer than the buffer, or its total length is unknown, the buffer is full
    // minus its null; e.g. a 10000-character value arrives as 4095, 4095 and 1810 characters over
    // three calls.
    std::size_t got = (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer))
                          ? sizeof buffer - 1
                          : static_cast<std::size_t>(indicator);
    out.append(buffer, got);
    if (rc == SQL_SUCCESS) break;  // SQL_SUCCESS_WITH_INFO: more to come
  }
  return out;
}

std::int64_t GetInt(const OdbcHandle& stmt, SQLUSMALLINT col, std::int64_t if_null = 0) {
  SQLBIGINT value = 0;
  SQLLEN indicator = 0;
  // A fixed-size C type needs no buffer length; the indicator alone tells NULL, which gives
  // if_null.
  Check(SQLGetData(stmt.Get(), col, SQL_C_SBIGINT, &value, 0, &indicator), stmt, "SQLGetData");
  return indicator == SQL_NULL_DATA ? if_null : static_cast<std::int64_t>(value);
}

bool Fetch(const OdbcHandle& stmt) {
  SQLRETURN rc = SQLFetch(stmt.Get());
  // SQL_NO_DATA ends the rows; any other failure throws through Check.
  if (rc == SQL_NO_DATA) return false;
  Check(rc, stmt, "SQLFetch");
  return true;
}

// Parameter values bound as text; the SQL type comes from the server where it can say
// (some servers refuse a text parameter for a number column otherwise).
class BoundParams {
 public:
  BoundParams(const OdbcHandle& stmt, const std::vector<DbValue>& values,
              const std::vector<int>* sql_types = nullptr)
      : values_(values), indicators_(values.size()) {
    for (std::size_t i = 0; i < values_.size(); ++i) {
      SQLUSMALLINT n = static_cast<SQLUSMALLINT>(i + 1);
      SQLSMALLINT type = SQL_VARCHAR;
      SQLULEN size = 0;
      SQLSMALLINT digits = 0, nullable = 0;
      // A nonzero type from the caller wins; otherwise the driver is asked, and a driver that
      // cannot describe the parameter gets VARCHAR.
      if (sql_types && i < sql_types->size() && (*sql_types)[i] != 0) {
        type = static_cast<SQLSMALLINT>((*sql_types)[i]);
      } else if (!SQL_SUCCEEDED(
                     SQLDescribeParam(stmt.Get(), n, &type, &size, &digits, &nullable))) {
        type = SQL_VARCHAR;
      }
      const DbValue& v = values_[i];
      indicators_[i] = v ? static_cast<SQLLEN>(v->size()) : SQL_NULL_DATA;
      // The declared size is at least 1, so an empty or NULL value is still bound with a nonzero
      // size.
      SQLULEN column_size = v ? std::max<SQLULEN>(v->size(), 1) : 1;
      if (type == SQL_DECIMAL || type == SQL_NUMERIC)
        column_size = std::max<SQLULEN>(column_size, 38);
      SQLSMALLINT scale = 0;
      // Scale counts the digits after the first dot: "12.345" gives scale 3 and, as DECIMAL,
      // column size max(6, 38) = 38; a value without a dot has scale 0.
      if (v && (type == SQL_DECIMAL || type == SQL_NUMERIC)) {
        std::size_t dot = v->find('.');
        if (dot != std::string::npos) scale = static_cast<SQLSMALLINT>(v->size() - dot - 1);
      }
      // The value buffers and indicators bound here are this object's members, so the object must
      // stay in scope until the statement has executed.
      Check(SQLBindParameter(stmt.Get(), n, SQL_PARAM_INPUT, SQL_C_CHAR, type, column_size, scale,
                             v ? const_cast<char*>(v->data()) : nullptr,
                             v ? static_cast<SQLLEN>(v->size()) : 0, &indicators_[i]),
            stmt, "SQLBindParameter");
    }
  }

 private:
  std::vector<DbValue> values_;  // bound by address: kept until the statement ran
  std::vector<SQLLEN> indicators_;
};

// The driver a string connects through: its Driver item, else the one its data source names.
std::string DriverOf(const std::string& text) {
  std::string driver = DriverItemOf(text);
  if (!driver.empty()) return driver;
  // The first data source whose odbc.ini entry names a driver wins; braces are taken off the name
  // before the lookup.
  for (const std::string& dsn : DataSourceNames(text)) {
    char buffer[512] = {};
    const std::string name = UnbracedValue(dsn);
    if (SQLGetPrivateProfileString(name.c_str(), "Driver", "", buffer, sizeof buffer, "odbc.ini") >
        0)
      return buffer;
  }
  return {};
}

}  // namespace

std::optional<std::string> ColumnText(const OdbcHandle& stmt, SQLUSMALLINT col) {
  return GetText(stmt, col);
}

DbConnection::DbConnection() = default;

DbConnection::~DbConnection() {
  Close();
}

void DbConnection::Open(const std::string& connection_string) {
  Close();
  dbc_ = OdbcHandle(SQL_HANDLE_DBC, OdbcEnvironment());
  // The login timeout is in seconds: a server that does not answer fails the connect after 15.
  SQLSetConnectAttr(dbc_.Get(), SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
  // Three steps in order: ADO provider items are dropped, SQLite's NoCreat is added, then the
  // PostgreSQL boolean setting, with the driver worked out from the already adjusted string.
  const std::string driver_text = DriverConnectionString(connection_string);
  const std::string sqlite_text = WithoutCreatingSqliteFiles(driver_text);
  const std::string text = WithPostgresTrueTypes(sqlite_text, DriverOf(sqlite_text));
  SQLCHAR out[1024];
  SQLSMALLINT out_length = 0;
  SQLRETURN rc = SQLDriverConnect(dbc_.Get(), nullptr, Chars(text), SQL_NTS, out, sizeof out,
                                  &out_length, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) {
    std::string state;
    std::string message = DiagnosticText(SQL_HANDLE_DBC, dbc_.Get(), &state);
    // The diagnostic is read before the handle is reset, since it belongs to that handle.
    dbc_.Reset();
    // SQLite says only "connect failed" for a database file that is not there.
    if (sqlite_text != driver_text && !std::filesystem::exists(DatabaseItemOf(text)))
      throw DbError("The database file " + DatabaseItemOf(text) + " does not exist", state);
    throw DbError(message.empty() ? "The connection could not be opened" : message, state);
  }
  open_ = true;
  // The string as given, provider token and any password included, is kept: OpenTwin reopens from
  // it and Open adjusts it again then.
  connection_string_ = connection_string;
  // The quote character depends on the driver, so the cache is dropped on every open.
  quote_known_ = false;
  // Catalog functions otherwise reach into every database the login may see.
  catalog_.clear();
  // Only a driver that supports catalog names gets the current database as catalog; otherwise
  // catalog_ stays empty and catalog arguments go as null.
  if (InfoText(SQL_CATALOG_NAME) == "Y") catalog_ = InfoText(SQL_DATABASE_NAME);
}

bool DbConnection::ReportsColumnTypes() {
  if (!open_) return false;
  // Both SQLColumns and SQLDescribeCol must be reported as supported; a failed query counts as
  // unsupported.
  for (SQLUSMALLINT function : {SQL_API_SQLCOLUMNS, SQL_API_SQLDESCRIBECOL}) {
    SQLUSMALLINT supported = SQL_FALSE;
    if (!SQL_SUCCEEDED(SQLGetFunctions(dbc_.Get(), function, &supported)) || !supported)
      return false;
  }
  return true;
}

void DbConnection::Close() {
  // SQLDisconnect is only called on an open connection; the handle reset and string clear happen
  // in every case, so Close may be called repeatedly.
  if (open_) SQLDisconnect(dbc_.Get());
  open_ = false;
  dbc_.Reset();
  connection_string_.clear();
}

void DbConnection::OpenTwin(DbConnection& twin,
                            const std::function<std::string(const std::string&)>& adjust) const {
  Require();
  // The twin gets its own handle from the stored string as changed by adjust; a failing open
  // throws DbError as any Open does.
  twin.Open(adjust(connection_string_));
}

void DbConnection::Require() const {
  if (!open_) throw DbError("The connection is not open");
}

OdbcHandle DbConnection::NewStatement() {
  Require();
  return OdbcHandle(SQL_HANDLE_STMT, dbc_.Get());
}

SQLCHAR* DbConnection::CatalogArg() {
  // A null catalog with length 0 lets the catalog functions search without naming a catalog.
  return catalog_.empty() ? nullptr : Chars(catalog_);
}

SQLSMALLINT DbConnection::CatalogLength() const {
  return catalog_.empty() ? 0 : static_cast<SQLSMALLINT>(SQL_NTS);
}

std::string DbConnection::PatternEscaped(const std::string& name) {
  std::string escape = InfoText(SQL_SEARCH_PATTERN_ESCAPE);
  if (escape.empty()) return name;
  std::string out;
  for (char c : name) {
    // Pattern characters and the escape itself get the escape in front: with "\" as escape,
    // "my_tab" becomes "my\_tab", so the underscore no longer matches any single character.
    // Without an escape the name goes unchanged.
    if (c == '_' || c == '%' || escape.find(c) == 0) out += escape;
    out += c;
  }
  return out;
}

std::vector<std::string> DbConnection::Tables(bool system_tables) {
  OdbcHandle stmt = NewStatement();
  // With system_tables, system tables are listed beside user tables.
  std::string types = system_tables ? "TABLE,SYSTEM TABLE" : "TABLE";
  Check(SQLTables(stmt.Get(), CatalogArg(), CatalogLength(), nullptr, 0, Chars("%"), SQL_NTS,
                  Chars(types), SQL_NTS),
        stmt, "SQLTables");
  std::vector<std::string> names;
  while (Fetch(stmt)) names.push_back(GetText(stmt, 3).value_or(""));
  return names;
}

std::vector<ColumnInfo> DbConnection::Columns(const std::string& table) {
  // The table name is a pattern argument, so its pattern characters are escaped first.
  std::string pattern = PatternEscaped(table);
  OdbcHandle stmt = NewStatement();
  Check(SQLColumns(stmt.Get(), CatalogArg(), CatalogLength(), nullptr, 0, Chars(pattern), SQL_NTS,
                   Chars("%"), SQL_NTS),
        stmt, "SQLColumns");
  std::vector<ColumnInfo> columns;
  while (Fetch(stmt)) {
    // Columns are read in their result order: some drivers allow no going back.
    auto table_name = GetText(stmt, 3);
    ColumnInfo c;
    c.name = GetText(stmt, 4).value_or("");
    c.sql_type = static_cast<int>(GetInt(stmt, 5));
    c.type_name = GetText(stmt, 6).value_or("");
    c.column_size = GetInt(stmt, 7);
    c.decimal_digits = static_cast<int>(GetInt(stmt, 9));
    c.nullable = static_cast<int>(GetInt(stmt, 11, SQL_NULLABLE_UNKNOWN));
    c.default_value = GetText(stmt, 13);
    // Column 17 is the ordinal position; where it is NULL, the column's place among the rows read
    // so far plus one is used.
    c.position = static_cast<int>(GetInt(stmt, 17, static_cast<std::int64_t>(columns.size() + 1)));
    // Rows of any other table the pattern still matched are dropped; a row without a table name is
    // kept.
    if (table_name && *table_name != table) continue;
    columns.push_back(std::move(c));
  }
  return columns;
}

std::vector<std::string> DbConnection::PrimaryKey(const std::string& table) {
  OdbcHandle stmt = NewStatement();
  Check(
      SQLPrimaryKeys(stmt.Get(), CatalogArg(), CatalogLength(), nullptr, 0, Chars(table), SQL_NTS),
      stmt, "SQLPrimaryKeys");
  std::vector<std::pair<std::int64_t, std::string>> keyed;
  while (Fetch(stmt)) {
    std::string column = GetText(stmt, 4).value_or("");
    // Column 5 is the key sequence; the stable sort puts a composite key in that order, e.g. rows
    // read with sequences 2, 1 come out as 1, 2.
    keyed.emplace_back(GetInt(stmt, 5), column);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> columns;
  for (auto& k : keyed) columns.push_back(k.second);
  return columns;
}

std::vector<IndexInfo> DbConnection::Indexes(const std::string& table) {
  std::vector<IndexInfo> indexes;
  {
    OdbcHandle stmt = NewStatement();
    Check(SQLStatistics(stmt.Get(), CatalogArg(), CatalogLength(), nullptr, 0, Chars(table),
                        SQL_NTS, SQL_INDEX_ALL, SQL_QUICK),
          stmt, "SQLStatistics");
    while (Fetch(stmt)) {
      // A NULL NON_UNIQUE counts as non-unique.
      std::int64_t non_unique = GetInt(stmt, 4, 1);
      std::string name = GetText(stmt, 6).value_or("");
      std::int64_t type = GetInt(stmt, 7);
      std::string column = GetText(stmt, 9).value_or("");
      std::string order = GetText(stmt, 10).value_or("");
      // Table statistic rows describe the table, not an index column, and are skipped.
      if (type == SQL_TABLE_STAT) continue;
      auto it = std::find_if(indexes.begin(), indexes.end(),
                             [&](const IndexInfo& i) { return i.name == name; });
      // Rows are grouped into indexes by name; an unnamed row always starts an index of its own.
      if (it == indexes.end() || name.empty()) {
        indexes.push_back({name, {}, {}, false, non_unique == 0});
        it = indexes.end() - 1;
      }
      it->fields.push_back(column);
      if (order == "D") it->descending_fields.push_back(column);
    }
  }
  std::vector<std::string> key = PrimaryKey(table);
  if (!key.empty()) {
    auto it = std::find_if(indexes.begin(), indexes.end(),
                           [&](const IndexInfo& i) { return i.unique && i.fields == key; });
    if (it != indexes.end()) {
      it->primary = true;
    } else {
      // The key of a row-id table has no index of its own: it is still the table's key.
      indexes.insert(indexes.begin(), IndexInfo{"", key, {}, true, true});
    }
  }
  return indexes;
}

std::vector<RecordsetField> DescribeResultColumns(const OdbcHandle& stmt) {
  SQLSMALLINT count = 0;
  Check(SQLNumResultCols(stmt.Get(), &count), stmt, "SQLNumResultCols");
  std::vector<RecordsetField> fields;
  for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(count); ++i) {
    SQLCHAR name[512] = {};
    SQLSMALLINT name_length = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    Check(SQLDescribeCol(stmt.Get(), i, name, sizeof name, &name_length, &type, &size, &digits,
                         &nullable),
          stmt, "SQLDescribeCol");
    RecordsetField f;
    f.name = reinterpret_cast<const char*>(name);
    f.sql_type = type;
    // A size above the largest 32-bit signed value is capped at that value.
    f.column_size = static_cast<std::int64_t>(std::min<SQLULEN>(size, 0x7fffffff));
    f.decimal_digits = digits;
    f.nullable = nullable;
    SQLLEN value = 0;
    if (SQL_SUCCEEDED(
            SQLColAttribute(stmt.Get(), i, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &value)))
      f.is_unsigned = value == SQL_TRUE;
    // When the driver cannot say whether the column is updatable, the field keeps the
    // read-write-unknown value.
    value = SQL_ATTR_READWRITE_UNKNOWN;
    if (SQL_SUCCEEDED(
            SQLColAttribute(stmt.Get(), i, SQL_DESC_UPDATABLE, nullptr, 0, nullptr, &value)))
      f.updatable = static_cast<int>(value);
    fields.push_back(std::move(f));
  }
  return fields;
}

std::vector<RecordsetField> DbConnection::OpenTableFields(const std::string& table) {
  OdbcHandle stmt = NewStatement();
  // WHERE 1=0 returns no rows, so only the column description comes back from the server.
  std::string sql = "SELECT * FROM " + Quote(table) + " WHERE 1=0";
  Check(SQLExecDirect(stmt.Get(), Chars(sql), SQL_NTS), stmt, "SQLExecDirect");
  return DescribeResultColumns(stmt);
}

std::string DbConnection::InfoText(SQLUSMALLINT info) {
  Require();
  char buffer[512] = {};
  SQLSMALLINT length = 0;
  // A failing SQLGetInfo gives an empty string rather than an error.
  if (!SQL_SUCCEEDED(SQLGetInfo(dbc_.Get(), info, buffer, sizeof buffer, &length))) return {};
  return buffer;
}

std::string DbConnection::DataSource() {
  std::string dsn = InfoText(SQL_DATA_SOURCE_NAME);
  // A connection without a data source name falls back to the database name.
  return dsn.empty() ? InfoText(SQL_DATABASE_NAME) : dsn;
}

std::string DbConnection::DatabaseFile() {
  // Only an SQLite server has a database file here; a failing query also gives an empty string.
  if (DbmsName().find("SQLite") == std::string::npos) return {};
  try {
    // Rows of seq, name and file; the file is empty for an in-memory database.
    for (const DbRow& row : Query("PRAGMA database_list").rows)
      if (row.size() >= 3 && row[1] == "main" && row[2]) return *row[2];
  } catch (const DbError&) {
  }
  return {};
}

std::string DbConnection::IdentifierQuote() {
  if (!quote_known_) {
    quote_ = InfoText(SQL_IDENTIFIER_QUOTE_CHAR);
    // A single space is ODBC's answer when identifiers cannot be quoted; it is kept as an empty
    // quote.
    if (quote_ == " ") quote_.clear();
    quote_known_ = true;
  }
  return quote_;
}

std::string DbConnection::Quote(const std::string& identifier) {
  std::string q = IdentifierQuote();
  if (q.empty()) {
    // A server without quoting gets plain names only: anything else could change the SQL.
    for (char c : identifier)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
        throw DbError("The name " + identifier + " cannot be used on this server");
    return identifier;
  }
  std::string out = q;
  for (std::size_t i = 0; i < identifier.size(); ++i) {
    // Each occurrence of the quote inside the name is doubled: with '"', the name a"b becomes
    // "a""b".
    if (identifier.compare(i, q.size(), q) == 0) out += q;
    out += identifier[i];
  }
  return out + q;
}

std::vector<std::pair<std::string, std::string>> DbConnection::Properties() {
  static const std::pair<const char*, SQLUSMALLINT> kInfos[] = {
      {"Data Source", SQL_DATA_SOURCE_NAME}, {"DBMS Name", SQL_DBMS_NAME},
      {"DBMS Version", SQL_DBMS_VER},        {"Driver Name", SQL_DRIVER_NAME},
      {"Driver Version", SQL_DRIVER_VER},    {"Driver ODBC Version", SQL_DRIVER_ODBC_VER},
      {"Server Name", SQL_SERVER_NAME},      {"Current Catalog", SQL_DATABASE_NAME},
      {"User Name", SQL_USER_NAME},          {"Identifier Quote", SQL_IDENTIFIER_QUOTE_CHAR},
      {"Catalog Term", SQL_CATALOG_TERM},    {"Schema Term", SQL_SCHEMA_TERM},
      {"Table Term", SQL_TABLE_TERM},        {"Procedure Term", SQL_PROCEDURE_TERM},
      {"Procedures", SQL_PROCEDURES},        {"Read Only", SQL_DATA_SOURCE_READ_ONLY}};
  std::vector<std::pair<std::string, std::string>> props;
  for (const auto& [name, info] : kInfos) {
    // The data source row uses DataSource's fallback and is left out when even that is empty;
    // every other row appears even when its value is empty.
    std::string value = info == SQL_DATA_SOURCE_NAME ? DataSource() : InfoText(info);
    if (info == SQL_DATA_SOURCE_NAME && value.empty()) continue;
    props.emplace_back(name, value);
  }
  return props;
}

std::int64_t DbConnection::Execute(const std::string& sql, const std::vector<DbValue>& params) {
  OdbcHandle stmt = NewStatement();
  Check(SQLPrepare(stmt.Get(), Chars(sql), SQL_NTS), stmt, "SQLPrepare");
  // Binding follows SQLPrepare because SQLDescribeParam describes the markers of a prepared
  // statement.
  BoundParams bound(stmt, params);
  Check(SQLExecute(stmt.Get()), stmt, "SQLExecute");
  SQLLEN count = 0;
  // The count is whatever the driver reports; if SQLRowCount fails the result stays 0.
  SQLRowCount(stmt.Get(), &count);
  return count;
}

QueryResult DbConnection::Query(const std::string& sql, const std::vector<DbValue>& params,
                                std::size_t max_rows) {
  OdbcHandle stmt = NewStatement();
  Check(SQLPrepare(stmt.Get(), Chars(sql), SQL_NTS), stmt, "SQLPrepare");
  BoundParams bound(stmt, params);
  Check(SQLExecute(stmt.Get()), stmt, "SQLExecute");
  QueryResult result;
  SQLSMALLINT count = 0;
  Check(SQLNumResultCols(stmt.Get(), &count), stmt, "SQLNumResultCols");
  for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(count); ++i) {
    SQLCHAR name[512] = {};
    SQLSMALLINT length = 0;
    // Column names come from SQL_DESC_NAME; a failure leaves an empty name.
    SQLColAttribute(stmt.Get(), i, SQL_DESC_NAME, name, sizeof name, &length, nullptr);
    result.columns.emplace_back(reinterpret_cast<const char*>(name));
  }
  // At most max_rows rows are fetched and the rest of the result is not read; each value is text,
  // or nullopt for NULL.
  while (result.rows.size() < max_rows && Fetch(stmt)) {
    DbRow row;
    for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(count); ++i)
      row.push_back(GetText(stmt, i));
    result.rows.push_back(std::move(row));
  }
  return result;
}

std::int64_t DbConnection::InsertRows(const std::string& table,
                                      const std::vector<std::string>& columns,
                                      const std::vector<DbRow>& rows, std::size_t batch_size) {
  std::string sql = "INSERT INTO " + Quote(table) + " (";
  std::string marks;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    sql += (i ? ", " : "") + Quote(columns[i]);
    marks += i ? ", ?" : "?";
  }
  sql += ") VALUES (" + marks + ")";
  // Types are looked up by name in the catalog; a listed column not found there keeps 0, and its
  // type is then asked of the driver.
  std::vector<int> types(columns.size(), 0);
  for (const ColumnInfo& c : Columns(table)) {
    auto it = std::find(columns.begin(), columns.end(), c.name);
    if (it != columns.end()) types[it - columns.begin()] = c.sql_type;
  }
  // A batch size of 0 is read as 1: a commit after every row.
  if (batch_size == 0) batch_size = 1;
  // With autocommit off, rows are committed in batches: with batch_size 100 and 250 rows, commits
  // follow rows 100 and 200, and the last 50 are committed after the loop.
  SQLSetConnectAttr(dbc_.Get(), SQL_ATTR_AUTOCOMMIT,
                    reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
  std::int64_t done = 0;
  try {
    OdbcHandle stmt = NewStatement();
    Check(SQLPrepare(stmt.Get(), Chars(sql), SQL_NTS), stmt, "SQLPrepare");
    for (const DbRow& row : rows) {
      // The count check comes before binding, so a row with the wrong number of values is never
      // sent.
      if (row.size() != columns.size()) throw DbError("A row has the wrong number of values");
      BoundParams bound(stmt, row, &types);
      Check(SQLExecute(stmt.Get()), stmt, "SQLExecute");
      // Closing the cursor lets the same prepared statement run again for the next row.
      SQLFreeStmt(stmt.Get(), SQL_CLOSE);
      if (++done % static_cast<std::int64_t>(batch_size) == 0)
        Check(SQLEndTran(SQL_HANDLE_DBC, dbc_.Get(), SQL_COMMIT), dbc_, "SQLEndTran");
    }
    Check(SQLEndTran(SQL_HANDLE_DBC, dbc_.Get(), SQL_COMMIT), dbc_, "SQLEndTran");
  } catch (...) {
    // On any failure the open batch is rolled back while batches committed earlier stay;
    // autocommit is restored before the exception goes on.
    SQLEndTran(SQL_HANDLE_DBC, dbc_.Get(), SQL_ROLLBACK);
    SQLSetConnectAttr(dbc_.Get(), SQL_ATTR_AUTOCOMMIT,
                      reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    throw;
  }
  SQLSetConnectAttr(dbc_.Get(), SQL_ATTR_AUTOCOMMIT,
                    reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
  // The result counts the rows executed, all committed by now.
  return done;
}

std::vector<ProcedureInfo> DbConnection::Procedures() {
  OdbcHandle stmt = NewStatement();
  Check(SQLProcedures(stmt.Get(), nullptr, 0, nullptr, 0, Chars("%"), SQL_NTS), stmt,
        "SQLProcedures");
  std::vector<ProcedureInfo> list;
  while (Fetch(stmt)) {
    ProcedureInfo p;
    p.name = GetText(stmt, 3).value_or("");
    // Columns 3 and 8 of SQLProcedures are the procedure name and type.
    p.type = static_cast<int>(GetInt(stmt, 8));
    list.push_back(std::move(p));
  }
  return list;
}

std::vector<ProcedureColumnInfo> DbConnection::ProcedureColumns(const std::string& procedure) {
  // Escaped as in Columns, because the procedure name is a pattern argument.
  std::string pattern = PatternEscaped(procedure);
  OdbcHandle stmt = NewStatement();
  Check(
      SQLProcedureColumns(stmt.Get(), nullptr, 0, nullptr, 0, Chars(pattern), SQL_NTS, nullptr, 0),
      stmt, "SQLProcedureColumns");
  std::vector<ProcedureColumnInfo> list;
  while (Fetch(stmt)) {
    ProcedureColumnInfo c;
    c.name = GetText(stmt, 4).value_or("");
    c.column_type = static_cast<int>(GetInt(stmt, 5));
    c.sql_type = static_cast<int>(GetInt(stmt, 6));
    c.type_name = GetText(stmt, 7).value_or("");
    c.column_size = GetInt(stmt, 8);
    c.buffer_length = GetInt(stmt, 9);
    c.decimal_digits = static_cast<int>(GetInt(stmt, 10));
    c.nullable = static_cast<int>(GetInt(stmt, 12, SQL_NULLABLE_UNKNOWN));
    list.push_back(std::move(c));
  }
  return list;
}

std::vector<std::pair<std::string, std::string>> DbConnection::DataSources() {
  std::vector<std::pair<std::string, std::string>> list;
  SQLCHAR name[256], description[512];
  SQLSMALLINT name_length = 0, description_length = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  // The first call starts at the first data source and later calls continue; the loop ends on
  // SQL_NO_DATA or any error.
  while (SQL_SUCCEEDED(SQLDataSources(OdbcEnvironment(), direction, name, sizeof name, &name_length,
                                      description, sizeof description, &description_length))) {
    list.emplace_back(reinterpret_cast<const char*>(name),
                      reinterpret_cast<const char*>(description));
    direction = SQL_FETCH_NEXT;
  }
  return list;
}

std::vector<std::string> DbConnection::Drivers() {
  std::vector<std::string> list;
  SQLCHAR description[512], attributes[1024];
  SQLSMALLINT description_length = 0, attributes_length = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  while (SQL_SUCCEEDED(SQLDrivers(OdbcEnvironment(), direction, description, sizeof description,
                                  &description_length, attributes, sizeof attributes,
                                  &attributes_length))) {
    // Only each driver's description is kept; its attribute list is read into the buffer and
    // dropped.
    list.emplace_back(reinterpret_cast<const char*>(description));
    direction = SQL_FETCH_NEXT;
  }
  return list;
}

}  // namespace qz
