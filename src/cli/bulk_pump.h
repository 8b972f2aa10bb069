#pragma once
// A profile's generated rows loaded into one table through the server's own bulk interface
// (PostgreSQL COPY, MariaDB LOAD DATA): `db pump --bulk` and the older `pump --bulk`.
#include <cstdint>
#include <string>

#include "cli/cli_app.h"

namespace qz {

struct PumpFlags {
  std::string profile;
  std::string bulk;        // "copy" or "load-data"
  std::string connection;  // ODBC string: Server, Port, Database and UID; never PWD
  std::string table;
  std::int64_t rows = 0;
  bool password_stdin = false;
};

// Runs the load; returns the exit status.
int RunBulkPump(const PumpFlags& flags, CliContext& ctx);

}  // namespace qz
