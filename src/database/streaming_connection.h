#pragma once
// The connection an export reads a table's rows through. The SQLite, PostgreSQL and
// MariaDB/MySQL drivers read a whole result set into memory before the first row is handed
// over. SQLite's and PostgreSQL's drivers stream when their connection string asks them to,
// but that item also changes how the connection serves other statements; MariaDB's driver
// has no such item, so its rows are asked for a chunk at a time inside one snapshot. Either
// way the rows come through a second connection of their own and the main connection stays
// as the user opened it.
#include <cstdint>
#include <memory>
#include <string>

#include "database/db_connection.h"
#include "database/table_cursor.h"

namespace qz {

// A driver with a connection item that makes it hand rows over as they are fetched.
enum class StreamingDriver { None, Sqlite, PostgreSql, MariaDb };

// The driver by its library name (SQL_DRIVER_NAME).
StreamingDriver StreamingDriverOf(const std::string& driver_name);

// The connection string with the driver's streaming item set (SQLite "StepAPI=1", psqlODBC
// "UseDeclareFetch=1"), replacing an item of the same key; every other item as written.
// Unchanged for other drivers and for an SQLite database in memory, which a second
// connection would not see.
std::string StreamingConnectionString(const std::string& text, StreamingDriver driver);

// The rows a MariaDB/MySQL export asks for at a time.
inline constexpr std::int64_t kChunkRows = 20000;

// The rows' connection of one export run: opened on first use, closed with the object
// (MariaDB's with a consistent-snapshot transaction, so that its chunks are of one state of
// the table). Falls back to the main connection when the driver can do neither or the
// second connection cannot be opened (the rows then come as the driver gives them).
class RowConnection {
 public:
  explicit RowConnection(DbConnection& main, bool streaming = true);
  RowConnection(const RowConnection&) = delete;
  RowConnection& operator=(const RowConnection&) = delete;

  DbConnection& Get();
  // True when the rows come through a streaming second connection (after Get()).
  bool Streams() const { return twin_ && twin_->IsOpen(); }
  // The rows a cursor on Get() asks for at a time; 0: all at once (the driver streams).
  std::int64_t ChunkRows() const { return chunk_rows_; }
  // How a cursor on Get() reads table: in chunks of ChunkRows(), following the table's
  // primary key when its columns are whole numbers, texts or dates and the table is InnoDB
  // (whose rows come in key order anyway), else by LIMIT and OFFSET.
  ChunkPlan PlanFor(const std::string& table);
  // The second connection's string with the password masked ("" when there is none).
  const std::string& ShownString() const { return shown_; }

 private:
  DbConnection& main_;
  bool streaming_;
  bool tried_ = false;
  std::unique_ptr<DbConnection> twin_;
  std::int64_t chunk_rows_ = 0;
  std::string shown_;
};

}  // namespace qz
