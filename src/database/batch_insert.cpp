#include "database/batch_insert.h"

#include <algorithm>
#include <cstring>

namespace qz {

struct BatchInserter::Buffer {
  std::vector<SQLLEN> indicator;
  std::vector<std::int64_t> ints;
  std::vector<double> doubles;
  std::vector<unsigned char> bits;
  std::vector<SQL_DATE_STRUCT> dates;
  std::vector<SQL_TIME_STRUCT> times;
  std::vector<SQL_TIMESTAMP_STRUCT> stamps;
  std::vector<std::string> texts;  // text and decimal values
  std::vector<char> packed;        // texts laid out at a fixed width for binding
  std::size_t width = 1;           // of the packed texts
  std::size_t scale = 0;           // of the packed decimals
};

namespace {

SQLCHAR* Chars(const std::string& s) {
  return reinterpret_cast<SQLCHAR*>(const_cast<char*>(s.c_str()));
}

void SetAutocommit(SQLHDBC dbc, bool on) {
  SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT,
                    reinterpret_cast<SQLPOINTER>(
                        static_cast<SQLULEN>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
                    0);
}

}  // namespace

BatchInserter::BatchInserter(DbConnection& db, const std::string& table,
                             std::vector<InsertColumn> columns, std::size_t batch_rows)
    : db_(db), columns_(std::move(columns)), batch_rows_(std::max<std::size_t>(batch_rows, 1)) {
  if (columns_.empty()) throw DbError("No columns to insert into " + table);
  std::string sql = "INSERT INTO " + db_.Quote(table) + " (";
  std::string marks = "(";
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    sql += (i ? ", " : "") + db_.Quote(columns_[i].name);
    marks += i ? ", ?" : "?";
  }
  marks += ")";
  sql += ") VALUES ";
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
      default:
        b.texts.resize(batch_rows_);
        break;
    }
  }
  source_rows_.resize(batch_rows_);
  status_.resize(batch_rows_);
  stmt_ = db_.NewStatement();
  Check(SQLPrepare(stmt_.Get(), Chars(sql + marks), SQL_NTS), stmt_, "SQLPrepare");
  // psqlODBC sends every row of a parameter array on its own round trip, and the SQLite
  // driver compiles the statement again for every row: for those one statement carries many
  // rows ("VALUES (...), (...)"), every value still a parameter.
  const std::string dbms = db_.DbmsName();
  const bool many_rows =
      dbms.find("PostgreSQL") != std::string::npos || dbms.find("SQLite") != std::string::npos;
  if (batch_rows_ > 1 && many_rows) {
    group_rows_ =
        std::min(batch_rows_, std::max<std::size_t>(1, kMaxGroupParams / columns_.size()));
    if (group_rows_ > 1) {
      std::string many = sql;
      for (std::size_t j = 0; j < group_rows_; ++j) many += (j ? ", " : "") + marks;
      multi_ = db_.NewStatement();
      Check(SQLPrepare(multi_.Get(), Chars(many), SQL_NTS), multi_, "SQLPrepare");
    }
  }
  SQLSetStmtAttr(stmt_.Get(), SQL_ATTR_PARAM_BIND_TYPE,
                 reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_PARAM_BIND_BY_COLUMN)), 0);
  // Parameter arrays where the driver keeps the size asked for; row by row otherwise.
  if (batch_rows_ > 1 && SQL_SUCCEEDED(SQLSetStmtAttr(
                             stmt_.Get(), SQL_ATTR_PARAMSET_SIZE,
                             reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(batch_rows_)), 0))) {
    SQLULEN size = 0;
    if (SQL_SUCCEEDED(SQLGetStmtAttr(stmt_.Get(), SQL_ATTR_PARAMSET_SIZE, &size, 0, nullptr)))
      arrays_ = size == batch_rows_;
  }
  SQLSetStmtAttr(stmt_.Get(), SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
  SQLSetStmtAttr(stmt_.Get(), SQL_ATTR_PARAM_STATUS_PTR, status_.data(), 0);
  SQLSetStmtAttr(stmt_.Get(), SQL_ATTR_PARAMS_PROCESSED_PTR, &processed_, 0);
  SetAutocommit(db_.dbc_.Get(), false);
  in_transaction_ = true;
}

BatchInserter::~BatchInserter() {
  if (in_transaction_) SQLEndTran(SQL_HANDLE_DBC, db_.dbc_.Get(), SQL_ROLLBACK);
  stmt_.Reset();
  multi_.Reset();
  if (db_.IsOpen()) SetAutocommit(db_.dbc_.Get(), true);
}

void BatchInserter::SetNull(std::size_t col) {
  buffers_[col].indicator[count_] = SQL_NULL_DATA;
}

void BatchInserter::SetText(std::size_t col, std::string_view text) {
  Buffer& b = buffers_[col];
  b.texts[count_].assign(text);
  b.indicator[count_] = static_cast<SQLLEN>(text.size());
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
  if (++count_ == batch_rows_) Flush();
  // The next row starts with every column NULL.
  if (count_ < batch_rows_)
    for (Buffer& b : buffers_) b.indicator[count_] = SQL_NULL_DATA;
}

void BatchInserter::PackTexts() {
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    Buffer& b = buffers_[c];
    if (b.texts.empty()) continue;
    // Texts go at one width per batch: the longest value plus its terminator.
    std::size_t width = 1, scale = 0;
    for (std::size_t r = 0; r < count_; ++r) {
      if (b.indicator[r] == SQL_NULL_DATA) continue;
      width = std::max(width, b.texts[r].size() + 1);
      // A decimal's scale: the most digits after the point among the batch's values.
      std::size_t dot = b.texts[r].find('.');
      if (columns_[c].kind == BindKind::Decimal && dot != std::string::npos)
        scale = std::max(scale, b.texts[r].size() - dot - 1);
    }
    b.width = width;
    b.scale = scale;
    b.packed.resize(width * count_);
    for (std::size_t r = 0; r < count_; ++r)
      if (b.indicator[r] != SQL_NULL_DATA)
        std::memcpy(b.packed.data() + r * width, b.texts[r].data(), b.texts[r].size());
  }
}

void BatchInserter::BindRow(const OdbcHandle& stmt, std::size_t param_base, std::size_t first) {
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    const InsertColumn& col = columns_[c];
    Buffer& b = buffers_[c];
    const SQLUSMALLINT n = static_cast<SQLUSMALLINT>(param_base + c + 1);
    SQLLEN* ind = b.indicator.data() + first;
    SQLRETURN rc = SQL_SUCCESS;
    switch (col.kind) {
      case BindKind::Int64:
        rc = SQLBindParameter(stmt.Get(), n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 19, 0,
                              b.ints.data() + first, 0, ind);
        break;
      case BindKind::Double:
        rc = SQLBindParameter(stmt.Get(), n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0,
                              b.doubles.data() + first, 0, ind);
        break;
      case BindKind::Bit:
        rc = SQLBindParameter(stmt.Get(), n, SQL_PARAM_INPUT, SQL_C_BIT, SQL_BIT, 1, 0,
                              b.bits.data() + first, 0, ind);
        break;
      case BindKind::Date:
        rc = SQLBindParameter(stmt.Get(), n, SQL_PARAM_INPUT, SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0,
                              b.dates.data() + first, 0, ind);
        break;
      case BindKind::Time:
        rc = SQLBindParameter(stmt.Get(), n, SQL_PARAM_INPUT, SQL_C_TYPE_TIME, SQL_TYPE_TIME, 8, 0,
                              b.times.data() + first, 0, ind);
        break;
      case BindKind::Timestamp:
        rc = SQLBindParameter(stmt.Get(), n, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP,
                              SQL_TYPE_TIMESTAMP, 26, 6, b.stamps.data() + first, 0, ind);
        break;
      default: {
        const bool decimal = col.kind == BindKind::Decimal;
        SQLULEN size = decimal ? 38
                               : static_cast<SQLULEN>(std::max<std::int64_t>(
                                     col.size, static_cast<std::int64_t>(b.width)));
        rc = SQLBindParameter(stmt.Get(), n, SQL_PARAM_INPUT, SQL_C_CHAR,
                              decimal ? SQL_NUMERIC : SQL_VARCHAR, size,
                              static_cast<SQLSMALLINT>(decimal ? b.scale : 0),
                              b.packed.data() + first * b.width, static_cast<SQLLEN>(b.width), ind);
        break;
      }
    }
    Check(rc, stmt, "SQLBindParameter");
  }
}

void BatchInserter::Run(const OdbcHandle& stmt, std::size_t first, std::size_t n,
                        std::size_t paramset) {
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
    if (marked || n == 1) throw InsertError(message, source_rows_[first + bad]);
    throw InsertError(message, source_rows_[first], source_rows_[first + n - 1]);
  }
  SQLFreeStmt(stmt.Get(), SQL_CLOSE);
}

void BatchInserter::Flush() {
  if (count_ == 0) return;
  PackTexts();
  std::size_t first = 0;
  const std::size_t m = group_rows_;
  // Whole groups through the statement of many rows.
  for (; multi_ && count_ - first >= m; first += m) {
    for (std::size_t j = 0; j < m; ++j) BindRow(multi_, j * columns_.size(), first + j);
    Run(multi_, first, m, 1);
  }
  const std::size_t left = count_ - first;
  if (left > 0 && arrays_) {
    SQLSetStmtAttr(stmt_.Get(), SQL_ATTR_PARAMSET_SIZE,
                   reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(left)), 0);
    BindRow(stmt_, 0, first);
    Run(stmt_, first, left, left);
  } else {
    for (std::size_t r = first; r < count_; ++r) {
      BindRow(stmt_, 0, r);
      Run(stmt_, r, 1, 1);
    }
  }
  sent_ += static_cast<std::int64_t>(count_);
  count_ = 0;
  for (Buffer& b : buffers_) b.indicator[0] = SQL_NULL_DATA;
}

void BatchInserter::Commit() {
  Flush();
  Check(SQLEndTran(SQL_HANDLE_DBC, db_.dbc_.Get(), SQL_COMMIT), db_.dbc_, "SQLEndTran");
  in_transaction_ = false;
}

void BatchInserter::Rollback() {
  count_ = 0;
  if (in_transaction_) SQLEndTran(SQL_HANDLE_DBC, db_.dbc_.Get(), SQL_ROLLBACK);
  in_transaction_ = false;
}

}  // namespace qz
