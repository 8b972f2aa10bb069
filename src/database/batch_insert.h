#pragma once
// Rows into one table through one prepared INSERT whose values are always bound parameters
// (identifiers quoted with the server's quote character), sent in batches as ODBC parameter
// arrays where the driver takes them and row by row where it does not, all inside one
// transaction that the caller commits or rolls back.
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

  // The values of the row being built (every column starts NULL).
  void SetNull(std::size_t col);
  void SetText(std::size_t col, std::string_view text);
  void SetInt(std::size_t col, std::int64_t v);
  void SetDouble(std::size_t col, double v);
  void SetBit(std::size_t col, bool v);
  void SetTimestamp(std::size_t col, const SQL_TIMESTAMP_STRUCT& v);
  void SetTime(std::size_t col, const SQL_TIME_STRUCT& v);
  // Ends the row; source_row is its number for messages. Sends the batch when it is full.
  void EndRow(std::int64_t source_row);
  // Sends the rows waiting. Throws InsertError naming the first failing row.
  void Flush();
  void Commit();
  void Rollback();
  // Rows sent to the server so far (not counting those waiting).
  std::int64_t RowsSent() const { return sent_; }
  std::size_t RowsWaiting() const { return count_; }
  // Whether the driver takes parameter arrays.
  bool UsesArrays() const { return arrays_; }

 private:
  struct Buffer;
  static constexpr std::size_t kMaxGroupParams = 2000;
  void PackTexts();
  // Binds row `first` of the batch to the parameters after param_base.
  void BindRow(const OdbcHandle& stmt, std::size_t param_base, std::size_t first);
  // Executes n rows from `first` (paramset rows through a parameter array).
  void Run(const OdbcHandle& stmt, std::size_t first, std::size_t n, std::size_t paramset);

  DbConnection& db_;
  std::vector<InsertColumn> columns_;
  std::vector<Buffer> buffers_;
  std::size_t batch_rows_;
  std::size_t count_ = 0;
  std::vector<std::int64_t> source_rows_;
  std::vector<SQLUSMALLINT> status_;
  SQLULEN processed_ = 0;
  std::int64_t sent_ = 0;
  bool arrays_ = false;
  bool in_transaction_ = false;
  std::size_t group_rows_ = 1;  // rows of the many-row statement
  OdbcHandle stmt_;
  OdbcHandle multi_;  // the many-row statement, where one is used
};

}  // namespace qz
