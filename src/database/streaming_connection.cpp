/*
 * Identifies the driver by its lowercased name and rewrites the connection string with that
 * driver's streaming item. Get opens a second connection once and falls back to the main
 * connection on any DbError. For MariaDB the second connection runs inside a consistent snapshot,
 * and chunk_rows_ is set. PlanFor then queries the main connection to decide whether chunks follow
 * the primary key or LIMIT and OFFSET.
 */
#include "database/streaming_connection.h"

#include <algorithm>
#include <cctype>

#include "database/connection_string.h"
#include "platform/ascii_case.h"

namespace qz {

StreamingDriver StreamingDriverOf(const std::string& driver_name) {
  const std::string name = AsciiLower(driver_name);
  // The checks run in order, so a name that contains both "sqlite" and another marker counts as
  // SQLite.
  if (name.find("sqlite") != std::string::npos) return StreamingDriver::Sqlite;
  if (name.find("psqlodbc") != std::string::npos) return StreamingDriver::PostgreSql;
  if (name.find("maodbc") != std::string::npos || name.find("myodbc") != std::string::npos)
    return StreamingDriver::MariaDb;
  return StreamingDriver::None;
}

std::string StreamingConnectionString(const std::string& text, StreamingDriver driver) {
  switch (driver) {
    case StreamingDriver::Sqlite:
      return IsSqliteMemory(text) ? text : WithItem(text, "StepAPI", "1");
    case StreamingDriver::PostgreSql:
      return WithItem(text, "UseDeclareFetch", "1");
    case StreamingDriver::MariaDb:
    case StreamingDriver::None:
      break;
  }
  return text;
}

RowConnection::RowConnection(DbConnection& main, bool streaming)
    : main_(main), streaming_(streaming) {}

DbConnection& RowConnection::Get() {
  // Only the first call tries to open a second connection; later calls return whichever connection
  // the first call settled on, including the main one after a failure.
  if (tried_) return twin_ ? *twin_ : main_;
  tried_ = true;
  const StreamingDriver driver =
      streaming_ && main_.IsOpen() ? StreamingDriverOf(main_.DriverName()) : StreamingDriver::None;
  if (driver == StreamingDriver::None) return main_;
  auto twin = std::make_unique<DbConnection>();
  std::string used;
  try {
    main_.OpenTwin(*twin, [&](const std::string& text) {
      used = StreamingConnectionString(text, driver);
      // An unchanged string, such as one for an SQLite database in memory, would give a second
      // connection that does not stream. Throwing here abandons the second connection, and the
      // main connection serves instead. MariaDB's string stays unchanged on purpose, because it is
      // read in chunks.
      if (used == text && driver != StreamingDriver::MariaDb) throw DbError("no streaming form");
      return used;
    });
    if (driver == StreamingDriver::MariaDb) {
      twin->Execute("START TRANSACTION WITH CONSISTENT SNAPSHOT");
      chunk_rows_ = kChunkRows;
    }
    // shown_ is set only on success and otherwise stays "".
    shown_ = MaskPassword(used);
    twin_ = std::move(twin);
  } catch (const DbError&) {
    // The main connection serves, as it did before streaming was asked for.
    chunk_rows_ = 0;
  }
  return twin_ ? *twin_ : main_;
}

ChunkPlan RowConnection::PlanFor(const std::string& table) {
  ChunkPlan plan;
  plan.rows = chunk_rows_;
  // A chunk size of zero, which is what every case except the MariaDB second connection leaves,
  // means no chunk plan at all.
  if (plan.rows <= 0) return plan;
  try {
    std::vector<std::string> key = main_.PrimaryKey(table);
    if (key.empty()) return plan;
    std::size_t usable = 0;
    // Only key columns that Columns reports and that have a keyset type are counted, so a key
    // column missing from that list makes the plan fall back to LIMIT and OFFSET.
    for (const ColumnInfo& c : main_.Columns(table))
      if (std::find(key.begin(), key.end(), c.name) != key.end() && KeysetType(c.sql_type))
        ++usable;
    QueryResult engine = main_.Query(
        "SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND "
        "TABLE_NAME = ?",
        {table});
    // The table counts as clustered only when exactly one row comes back with a non-NULL engine
    // name equal to "innodb", in any case.
    const bool clustered =
        engine.rows.size() == 1 && engine.rows[0][0] && AsciiLower(*engine.rows[0][0]) == "innodb";
    if (usable == key.size() && clustered) plan.key = key;
  } catch (const DbError&) {
    // LIMIT and OFFSET serve every table.
  }
  return plan;
}

}  // namespace qz
