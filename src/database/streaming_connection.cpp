#include "database/streaming_connection.h"

#include <algorithm>
#include <cctype>

#include "database/connection_string.h"

namespace qz {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// SQLite's in-memory databases belong to the one connection that made them.
bool IsSqliteMemory(const std::string& text) {
  for (const ConnectionItem& item : ParseConnectionString(text)) {
    if (Lower(item.key) != "database") continue;
    std::string db = Lower(UnbracedValue(item.value));
    return db.empty() || db == ":memory:" || db.find("mode=memory") != std::string::npos;
  }
  return true;
}

}  // namespace

StreamingDriver StreamingDriverOf(const std::string& driver_name) {
  const std::string name = Lower(driver_name);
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
      if (used == text && driver != StreamingDriver::MariaDb) throw DbError("no streaming form");
      return used;
    });
    if (driver == StreamingDriver::MariaDb) {
      twin->Execute("START TRANSACTION WITH CONSISTENT SNAPSHOT");
      chunk_rows_ = kChunkRows;
    }
    shown_ = MaskPassword(used);
    twin_ = std::move(twin);
  } catch (const DbError&) {
    // The main connection serves, as it did before streaming was asked for.
    chunk_rows_ = 0;
  }
  return twin_ ? *twin_ : main_;
}

}  // namespace qz
