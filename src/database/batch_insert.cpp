/*
 * Builds "INSERT INTO t (c1, c2) VALUES (?, ?)" at construction, chooses a route for the driver,
 * gives each column one buffer sized for batch_rows_ rows, and turns autocommit off. Callers fill
 * row count_ with the Set calls and end it with EndRow. When the batch is full, Flush binds the
 * buffers (again only when layout_ or the starting row changed), executes, and maps failures and
 * warnings back to caller row numbers through source_rows_. Commit flushes and commits; the
 * destructor rolls back an open transaction and restores autocommit.
 */
#include "database/batch_insert.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qz {

// Column-wise storage of one column across the batch: only the vector matching the column's
// BindKind is sized. indicator holds SQL_NULL_DATA or the value's byte length, 0 for fixed-size
// types.
struct BatchInserter::Buffer {
  std::vector<SQLLEN> indicator;
  std::vector<std::int64_t> ints;
  std::vector<double> doubles;
  std::vector<unsigned char> bits;
  std::vector<SQL_DATE_STRUCT> dates;
  std::vector<SQL_TIME_STRUCT> times;
  std::vector<SQL_TIMESTAMP_STRUCT> stamps;
  std::vector<char> texts;  // text and decimal values, one every `width` bytes
  std::size_t width = 0;
  std::size_t scale = 0;  // the most digits after the point among the decimals so far
};

namespace {

SQLCHAR* Chars(const std::string& s) {
  return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str()));
}

SQLPOINTER Number(SQLULEN n) {
  return reinterpret_cast<SQLPOINTER>(n);
}

void SetAutocommit(SQLHDBC dbc, bool on) {
  SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, Number(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF),
                    0);
}

bool Has(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

BatchInserter::BatchInserter(DbConnection& db, const std::string& table,
                             std::vector<InsertColumn> columns, std::size_t batch_rows)
    : db_(db), columns_(std::move(columns)), batch_rows_(std::max<std::size_t>(batch_rows, 1)) {
  if (columns_.empty()) throw DbError("No columns to insert into " + table);
  std::string head = "INSERT INTO " + db_.Quote(table) + " (";
  std::string marks = "(";
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    head += (i ? ", " : "") + db_.Quote(columns_[i].name);
    marks += i ? ", ?" : "?";
  }
  marks += ")";
  head += ") VALUES ";
  // The route comes first because ChooseRoute may cut batch_rows_ to 1 or to the group size, and
  // AllocateBuffers sizes every array from it.
  ChooseRoute(head, marks);
  AllocateBuffers();
  // Autocommit changes only after everything that can throw here; a throwing constructor runs no
  // destructor, so the connection is left as it was.
  SetAutocommit(db_.dbc_.Get(), false);
  in_transaction_ = true;
}

BatchInserter::~BatchInserter() {
  // Waiting or sent rows that were never committed are rolled back before the statements go;
  // autocommit is restored only while the connection is open.
  if (in_transaction_) SQLEndTran(SQL_HANDLE_DBC, db_.dbc_.Get(), SQL_ROLLBACK);
  one_.stmt.Reset();
  many_.stmt.Reset();
  if (db_.IsOpen()) SetAutocommit(db_.dbc_.Get(), true);
}

void BatchInserter::Prepare(Bound& b, const std::string& sql) {
  b.stmt = db_.NewStatement();
  Check(SQLPrepare(b.stmt.Get(), Chars(sql), SQL_NTS), b.stmt, "SQLPrepare");
  // Column-wise binding: each parameter's values for successive rows lie side by side in its own
  // array, matching Buffer.
  SQLSetStmtAttr(b.stmt.Get(), SQL_ATTR_PARAM_BIND_TYPE, Number(SQL_PARAM_BIND_BY_COLUMN), 0);
}

void BatchInserter::ChooseRoute(const std::string& head, const std::string& marks) {
  const std::string dbms = db_.DbmsName();
  // For these servers the warnings are fetched with SHOW WARNINGS after every execute.
  server_warnings_ = Has(dbms, "MariaDB") || Has(dbms, "MySQL");
  if (Has(dbms, "SQLite")) {
    // The SQLite driver compiles an INSERT afresh for every row it runs, the rows of a
    // parameter array included, but keeps the compiled form of a statement that starts with
    // WITH (as it does for queries): behind a WITH that names nothing the INSERT is compiled
    // once and every row only binds and steps it. A row at a time, a failure names its row.
    try {
      Prepare(one_, "WITH qz_row AS (SELECT 1) " + head + marks);
    } catch (const DbError&) {
      Prepare(one_, head + marks);  // a SQLite too old for WITH in front of an INSERT
    }
    route_ = Route::RowByRow;
    batch_rows_ = 1;
    return;
  }
  Prepare(one_, head + marks);
  // psqlODBC sends every row of a parameter array on its own round trip: there one statement
  // carries a batch's rows ("VALUES (...), (...)"), every value still a parameter.
  if (batch_rows_ > 1 && Has(dbms, "PostgreSQL")) {
    // The group size keeps a statement at kMaxGroupParams parameters or fewer: 7 columns and
    // batch_rows_ 1000 give min(1000, 2000 / 7 = 285) = 285 rows, that is 1995 parameters; 2500
    // columns give max(1, 0) = 1, and the single-row statement stays.
    const std::size_t rows =
        std::min(batch_rows_, std::max<std::size_t>(1, kMaxGroupParams / columns_.size()));
    if (rows > 1) {
      std::string many = head;
      for (std::size_t j = 0; j < rows; ++j) many += (j ? ", " : "") + marks;
      Prepare(many_, many);
      batch_rows_ = rows;
      route_ = Route::ManyRows;
    }
  }
  // Parameter arrays where the driver keeps the size asked for.
  bool arrays = false;
  // The size is set and then read back, because a driver may accept the attribute yet keep another
  // size. Under ManyRows batch_rows_ is already the group size, so arrays_ then tells whether a
  // short last batch can travel as one array.
  if (batch_rows_ > 1 && SQL_SUCCEEDED(SQLSetStmtAttr(one_.stmt.Get(), SQL_ATTR_PARAMSET_SIZE,
                                                      Number(batch_rows_), 0))) {
    SQLULEN size = 0;
    if (SQL_SUCCEEDED(SQLGetStmtAttr(one_.stmt.Get(), SQL_ATTR_PARAMSET_SIZE, &size, 0, nullptr)))
      arrays = size == batch_rows_;
  }
  // The probe is undone so one_ starts at one row, matching the default of Bound::paramset that
  // SetParamsetSize relies on.
  SQLSetStmtAttr(one_.stmt.Get(), SQL_ATTR_PARAMSET_SIZE, Number(1), 0);
  arrays_ = arrays;
  if (route_ != Route::ManyRows) {
    route_ = arrays ? Route::Arrays : Route::RowByRow;
    if (!arrays) batch_rows_ = 1;
  }
}

void BatchInserter::AllocateBuffers() {
  buffers_.resize(columns_.size());
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    Buffer& b = buffers_[c];
    b.indicator.assign(batch_rows_, SQL_NULL_DATA);
    switch (columns_[c].kind) {
      case BindKind::Int64:
        b.ints.resize(batch_rows_);
        break;
      case BindKind::Double:
        b.doubles.resize(batch_rows_);
        break;
      case BindKind::Bit:
        b.bits.resize(batch_rows_);
        break;
      case BindKind::Date:
        b.dates.resize(batch_rows_);
        break;
      case BindKind::Time:
        b.times.resize(batch_rows_);
        break;
      case BindKind::Timestamp:
        b.stamps.resize(batch_rows_);
        break;
      default: {
        // Room for the column's declared size (a terminator's byte more), grown when a
        // longer text comes.
        const std::int64_t size = columns_[c].kind == BindKind::Decimal ? 40 : columns_[c].size;
        // For example, declared size 10 gives width 11, size 4000 gives 257, size 0 gives 257, and
        // a decimal gives 41.
        b.width = (size > 0 ? std::min<std::size_t>(static_cast<std::size_t>(size), kStartWidth)
                            : kStartWidth) +
                  1;
        b.texts.resize(b.width * batch_rows_);
        break;
      }
    }
  }
  source_rows_.resize(batch_rows_);
  status_.resize(batch_rows_);
  // Only one_ gets these pointers. many_ always runs with a paramset of 1, and Run reads status_
  // only when paramset is above 1. The vectors are sized once, so the addresses stay fixed.
  SQLSetStmtAttr(one_.stmt.Get(), SQL_ATTR_PARAM_STATUS_PTR, status_.data(), 0);
  SQLSetStmtAttr(one_.stmt.Get(), SQL_ATTR_PARAMS_PROCESSED_PTR, &processed_, 0);
}

void BatchInserter::Widen(std::size_t col, std::size_t n) {
  Buffer& b = buffers_[col];
  // The new width is at least half again the old: width 257 and a 300-byte text give max(301, 385)
  // = 385. Rows before count_ are copied at the old stride, and SetText then writes the current
  // row. Bumping layout_ makes every statement rebind, since the address and stride changed.
  const std::size_t width = std::max(n + 1, b.width + b.width / 2);
  std::vector<char> texts(width * batch_rows_);
  for (std::size_t r = 0; r < count_; ++r)
    std::memcpy(texts.data() + r * width, b.texts.data() + r * b.width, b.width);
  b.texts.swap(texts);
  b.width = width;
  ++layout_;
}

void BatchInserter::SetNull(std::size_t col) {
  buffers_[col].indicator[count_] = SQL_NULL_DATA;
}

void BatchInserter::SetText(std::size_t col, std::string_view text) {
  Buffer& b = buffers_[col];
  // A text exactly width bytes long is widened too, which keeps the spare byte that
  // AllocateBuffers reserves.
  if (text.size() >= b.width) Widen(col, text.size());
  if (!text.empty()) std::memcpy(b.texts.data() + count_ * b.width, text.data(), text.size());
  b.indicator[count_] = static_cast<SQLLEN>(text.size());
  if (columns_[col].kind == BindKind::Decimal) {
    const std::size_t dot = text.find('.');
    // The scale is the longest fractional part seen: "-123.45" gives 2. It is passed at bind time,
    // so bumping layout_ forces a rebind, and rows already waiting are sent with the larger scale.
    if (dot != std::string_view::npos && text.size() - dot - 1 > b.scale) {
      b.scale = text.size() - dot - 1;
      ++layout_;
    }
  }
}

void BatchInserter::SetInt(std::size_t col, std::int64_t v) {
  buffers_[col].ints[count_] = v;
  buffers_[col].indicator[count_] = 0;
}

void BatchInserter::SetDouble(std::size_t col, double v) {
  buffers_[col].doubles[count_] = v;
  buffers_[col].indicator[count_] = 0;
}

void BatchInserter::SetBit(std::size_t col, bool v) {
  buffers_[col].bits[count_] = v ? 1 : 0;
  buffers_[col].indicator[count_] = 0;
}

void BatchInserter::SetTimestamp(std::size_t col, const SQL_TIMESTAMP_STRUCT& v) {
  Buffer& b = buffers_[col];
  if (columns_[col].kind == BindKind::Date)
    b.dates[count_] = SQL_DATE_STRUCT{v.year, v.month, v.day};
  else
    b.stamps[count_] = v;
  b.indicator[count_] = 0;
}

void BatchInserter::SetTime(std::size_t col, const SQL_TIME_STRUCT& v) {
  buffers_[col].times[count_] = v;
  buffers_[col].indicator[count_] = 0;
}

void BatchInserter::EndRow(std::int64_t source_row) {
  source_rows_[count_] = source_row;
  // The row is counted before the check, so the full batch includes it. Flush sets count_ back to
  // 0.
  if (++count_ == batch_rows_) Flush();
  // The next row starts with every column NULL.
  if (count_ < batch_rows_)
    for (Buffer& b : buffers_) b.indicator[count_] = SQL_NULL_DATA;
}

void BatchInserter::BindRow(Bound& bound, std::size_t param_base, std::size_t first) {
  const SQLHSTMT stmt = bound.stmt.Get();
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    const InsertColumn& col = columns_[c];
    Buffer& b = buffers_[c];
    // Parameter numbers are 1-based and continue across the rows of a multi-row statement: with 3
    // columns, batch row 2 binds parameters 7, 8 and 9 (param_base 6).
    const SQLUSMALLINT n = static_cast<SQLUSMALLINT>(param_base + c + 1);
    // Pointing at element `first` lets one_ run a single row from the middle of the batch without
    // copying. With a paramset above 1, the driver steps through the following elements of the
    // same arrays.
    SQLLEN* ind = b.indicator.data() + first;
    SQLRETURN rc = SQL_SUCCESS;
    switch (col.kind) {
      case BindKind::Int64:
        rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 19, 0,
                              b.ints.data() + first, 0, ind);
        break;
      case BindKind::Double:
        rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0,
                              b.doubles.data() + first, 0, ind);
        break;
      case BindKind::Bit:
        rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_BIT, SQL_BIT, 1, 0,
                              b.bits.data() + first, 0, ind);
        break;
      case BindKind::Date:
        rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0,
                              b.dates.data() + first, 0, ind);
        break;
      case BindKind::Time:
        rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_TYPE_TIME, SQL_TYPE_TIME, 8, 0,
                              b.times.data() + first, 0, ind);
        break;
      case BindKind::Timestamp:
        rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP,
                              26, 6, b.stamps.data() + first, 0, ind);
        break;
      default: {
        const bool decimal = col.kind == BindKind::Decimal;
        // Text declares the larger of the column size and the buffer width, so a widened buffer
        // never declares less room than it holds. A decimal declares precision 38 and the largest
        // scale seen.
        SQLULEN size = decimal ? 38
                               : static_cast<SQLULEN>(std::max<std::int64_t>(
                                     col.size, static_cast<std::int64_t>(b.width)));
        rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_CHAR,
                              decimal ? SQL_NUMERIC : SQL_VARCHAR, size,
                              static_cast<SQLSMALLINT>(decimal ? b.scale : 0),
                              b.texts.data() + first * b.width, static_cast<SQLLEN>(b.width), ind);
        break;
      }
    }
    Check(rc, bound.stmt, "SQLBindParameter");
  }
}

void BatchInserter::BindRows(Bound& b, std::size_t first, std::size_t rows) {
  // A Bound starts with layout 0 while layout_ starts at 1, so the first call always binds.
  if (b.layout == layout_ && b.first == first) return;
  for (std::size_t j = 0; j < rows; ++j) BindRow(b, j * columns_.size(), first + j);
  b.layout = layout_;
  b.first = first;
}

void BatchInserter::SetParamsetSize(Bound& b, SQLULEN n) {
  // Cached per statement, which spares an attribute call for every row on the row-by-row path.
  if (b.paramset == n) return;
  SQLSetStmtAttr(b.stmt.Get(), SQL_ATTR_PARAMSET_SIZE, Number(n), 0);
  b.paramset = n;
}

void BatchInserter::Run(const OdbcHandle& stmt, std::size_t first, std::size_t n,
                        std::size_t paramset) {
  // Reset so entries left by an earlier, longer run are not read as errors of this one.
  if (paramset > 1)
    std::fill(status_.begin(), status_.begin() + static_cast<std::ptrdiff_t>(paramset),
              SQL_PARAM_UNUSED);
  processed_ = 0;
  SQLRETURN rc = SQLExecute(stmt.Get());
  bool failed = !SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA;
  // The failing row where the driver marks it in the status array, else every row sent.
  std::size_t bad = 0;
  bool marked = false;
  for (std::size_t i = 0; i < paramset && paramset > 1; ++i)
    if (status_[i] == SQL_PARAM_ERROR) {
      failed = marked = true;
      bad = i;
      break;
    }
  if (failed) {
    std::string message = DiagnosticText(SQL_HANDLE_STMT, stmt.Get());
    if (message.empty()) message = "SQLExecute failed";
    // If the driver marks index 3 of a five-row array, the error names source_rows_[3]. An
    // unmarked failure of rows 0 to 4 gives "Rows a to e" from source_rows_[0] and
    // source_rows_[4].
    if (marked || n == 1) throw InsertError(message, source_rows_[first + bad]);
    throw InsertError(message, source_rows_[first], source_rows_[first + n - 1]);
  }
  if (rc == SQL_SUCCESS_WITH_INFO)
    NoteWarning(source_rows_[first], DiagnosticText(SQL_HANDLE_STMT, stmt.Get()));
  SQLFreeStmt(stmt.Get(), SQL_CLOSE);
  if (server_warnings_) ReadServerWarnings(first, n);
}

void BatchInserter::NoteWarning(std::int64_t source_row, const std::string& message) {
  ++warning_count_;
  if (warnings_.size() < kMaxWarnings)
    warnings_.push_back("Row " + std::to_string(source_row) + ": " + message);
}

void BatchInserter::ReadServerWarnings(std::size_t first, std::size_t n) {
  // Rows of Level, Code and Message; a message ends " at row k" for the statement's k-th row.
  static const std::string kAtRow = " at row ";
  for (const DbRow& w : db_.Query("SHOW WARNINGS").rows) {
    if (w.size() < 3 || !w[2] || w[0].value_or("") == "Note") continue;
    std::string message = *w[2];
    std::size_t row = 0;
    const std::size_t at = message.rfind(kAtRow);
    if (at != std::string::npos) {
      // "Data truncated for column 'c' at row 3", for a run of five rows from first 5, is filed
      // under source_rows_[7] with " at row 3" cut off. A missing, zero or too-large number falls
      // back to the run's first row.
      row = std::strtoull(message.c_str() + at + kAtRow.size(), nullptr, 10);
      message.erase(at);
    }
    NoteWarning(source_rows_[first + (row >= 1 && row <= n ? row - 1 : 0)], message);
  }
}

void BatchInserter::Flush() {
  if (count_ == 0) return;
  std::size_t first = 0;
  // Only a full batch uses many_, whose SQL has exactly batch_rows_ row groups; a short last batch
  // goes as an array or row by row.
  if (route_ == Route::ManyRows && count_ == batch_rows_) {
    BindRows(many_, 0, batch_rows_);
    Run(many_.stmt, 0, count_, 1);
    first = count_;
  } else if (route_ != Route::RowByRow && arrays_) {
    // A whole batch, or the last rows of a run that travel in statements of many rows.
    SetParamsetSize(one_, count_);
    BindRows(one_, 0, 1);
    Run(one_.stmt, 0, count_, count_);
    first = count_;
  }
  // After either batch path, first equals count_ and nothing is left. Otherwise each row is bound
  // at its own offset, so BindRows rebinds one_ for every row.
  for (std::size_t r = first; r < count_; ++r) {
    SetParamsetSize(one_, 1);
    BindRows(one_, r, 1);
    Run(one_.stmt, r, 1, 1);
  }
  sent_ += static_cast<std::int64_t>(count_);
  count_ = 0;
  // Row 0 of the next batch starts NULL; EndRow clears each later row as it begins.
  for (Buffer& b : buffers_) b.indicator[0] = SQL_NULL_DATA;
}

void BatchInserter::Commit() {
  Flush();
  // If Flush throws, nothing is committed and in_transaction_ stays true, so the destructor rolls
  // back.
  Check(SQLEndTran(SQL_HANDLE_DBC, db_.dbc_.Get(), SQL_COMMIT), db_.dbc_, "SQLEndTran");
  in_transaction_ = false;
}

void BatchInserter::Rollback() {
  // Waiting rows are dropped unsent; after a commit no rollback is issued.
  count_ = 0;
  if (in_transaction_) SQLEndTran(SQL_HANDLE_DBC, db_.dbc_.Get(), SQL_ROLLBACK);
  in_transaction_ = false;
}

}  // namespace qz
