#pragma once
// Rows into one table through one prepared INSERT whose values are always bound parameters
// (identifiers quoted with the server's quote character), all inside one transaction that the
// caller commits or rolls back. The values are written straight into the buffers the
// statement is bound to, so a statement is bound once and bound again only when a text
// outgrows its buffer. How the rows travel depends on the driver: as ODBC parameter arrays
// where the driver takes them, as statements of many rows where arrays would cost one round
// trip a row, and row by row where the driver runs each row of an array on its own anyway.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/db_connection.h"
#include "database/pump_values.h"

namespace qz {

struct InsertColumn {
  std::string name;
  BindKind kind = BindKind::Text;
  std::int64_t size = 0;  // the column's size in characters (text columns)
};

// A failure of the server on a row, or somewhere in a batch of rows when the driver does
// not say which; rows are the 1-based numbers the caller gave them.
class InsertError : public DbError {
 public:
  InsertError(const std::string& message, std::int64_t first, std::int64_t last = 0)
      : DbError(message), first_(first), last_(last ? last : first) {}
  // "Row 12" or "Rows 8 to 14".
  std::string Where() const {
    return first_ == last_ ? "Row " + std::to_string(first_)
                           : "Rows " + std::to_string(first_) + " to " + std::to_string(last_);
  }

 private:
  std::int64_t first_, last_;
};

class BatchInserter {
 public:
  // Prepares the INSERT and starts the transaction (autocommit off until destruction).
  BatchInserter(DbConnection& db, const std::string& table, std::vector<InsertColumn> columns,
                std::size_t batch_rows = 1000);
  ~BatchInserter();
  BatchInserter(const BatchInserter&) = delete;
  BatchInserter& operator=(const BatchInserter&) = delete;

  // The values of the row being built (every column starts NULL). A decimal is given as
  // text in the server's plain form ("-123.45").
  void SetNull(std::size_t col);
  void SetText(std::size_t col, std::string_view text);
  void SetInt(std::size_t col, std::int64_t v);
  void SetDouble(std::size_t col, double v);
  void SetBit(std::size_t col, bool v);
  void SetTimestamp(std::size_t col, const SQL_TIMESTAMP_STRUCT& v);
  void SetTime(std::size_t col, const SQL_TIME_STRUCT& v);
  // Ends the row; source_row is its number for messages. Sends the batch when it is full.
  void EndRow(std::int64_t source_row);
  // Sends the rows waiting. Throws InsertError naming the failing row (or the rows of the
  // batch when the driver does not say which).
  void Flush();
  void Commit();
  void Rollback();
  // Rows sent to the server so far (not counting those waiting).
  std::int64_t RowsSent() const { return sent_; }
  // What the server said of rows it took but changed (a text cut, a number out of range),
  // each as "Row n: message", in the order said; the first kMaxWarnings are kept, all counted.
  static constexpr std::size_t kMaxWarnings = 100;
  const std::vector<std::string>& Warnings() const { return warnings_; }
  std::int64_t WarningCount() const { return warning_count_; }
  std::size_t RowsWaiting() const { return count_; }

 private:
  // How the rows are sent.
  enum class Route { RowByRow, Arrays, ManyRows };
  struct Buffer;
  // A statement and the layout of the buffers it is bound to.
  struct Bound {
    OdbcHandle stmt;
    std::uint64_t layout = 0;  // 0: not bound
    std::size_t first = 0;     // the batch row its first parameters point at
    SQLULEN paramset = 1;
  };
  static constexpr std::size_t kMaxGroupParams = 2000;
  // The longest text a buffer starts with room for.
  static constexpr std::size_t kStartWidth = 256;

  void Prepare(Bound& b, const std::string& sql);
  void ChooseRoute(const std::string& head, const std::string& marks);
  void AllocateBuffers();
  // Room for a text of n bytes in column col, every row's text moved to the new width.
  void Widen(std::size_t col, std::size_t n);
  // Binds row `first` of the batch to the parameters after param_base.
  void BindRow(Bound& b, std::size_t param_base, std::size_t first);
  // Binds `rows` rows from `first` to the statement's parameters unless they are so already.
  void BindRows(Bound& b, std::size_t first, std::size_t rows);
  void SetParamsetSize(Bound& b, SQLULEN n);
  // Executes n rows from `first` (paramset rows through a parameter array).
  void Run(const OdbcHandle& stmt, std::size_t first, std::size_t n, std::size_t paramset);
  void NoteWarning(std::int64_t source_row, const std::string& message);
  // MariaDB and MySQL say nothing through ODBC of the values they change: their warnings are
  // asked for after the n rows from `first` ran.
  void ReadServerWarnings(std::size_t first, std::size_t n);

  DbConnection& db_;
  std::vector<InsertColumn> columns_;
  std::vector<Buffer> buffers_;
  std::size_t batch_rows_;
  std::size_t count_ = 0;
  std::vector<std::int64_t> source_rows_;
  std::vector<SQLUSMALLINT> status_;
  SQLULEN processed_ = 0;
  std::int64_t sent_ = 0;
  Route route_ = Route::RowByRow;
  bool arrays_ = false;  // the driver takes parameter arrays
  bool server_warnings_ = false;
  std::vector<std::string> warnings_;
  std::int64_t warning_count_ = 0;
  bool in_transaction_ = false;
  std::uint64_t layout_ = 1;  // changes whenever a buffer moves or a bound scale grows
  Bound one_;                 // the statement of one row
  Bound many_;                // the statement of batch_rows_ rows (Route::ManyRows)
};

}  // namespace qz
