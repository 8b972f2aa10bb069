#pragma once
// PostgreSQL's bulk load: rows streamed with COPY ... FROM STDIN through libpq, straight from
// the generators (no file between), one transaction per table.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "export/export_writer.h"

namespace qz {

class ByteSink;
class DataProfile;
class Progress;

// Where to connect. The password is asked for at run time and never stored.
struct PgLogin {
  std::string host = "127.0.0.1";
  std::string port = "5432";
  std::string database;
  std::string user;
  std::string password;
};

// Host, port, database and user from an ODBC connection string (Server/Servername/Host,
// Port, Database/Dbname, UID/User/Username); the password items are not taken.
PgLogin PgLoginFromConnectionString(const std::string& odbc);

struct BulkLoadResult {
  bool loaded = false;    // every row in and committed
  bool stopped = false;   // the run flag was cleared: nothing of the table kept
  std::int64_t rows = 0;  // rows the server took (0 after a rollback)
  std::string error;      // the server's or generator's reason when not loaded
};

// What a feed of CSV rows says when it ends: complete, or stopped or failed with its reason.
struct CopyFeed {
  bool complete = false;
  bool stopped = false;
  std::string error;
};

// Loads the CSV rows the feed writes (COPY's csv format: an unquoted empty field is NULL)
// into the named columns of table inside one transaction; an incomplete feed, an exception
// from it or a row the server refuses rolls the whole table back, and so does running
// answering false before the commit (a stop that came after the last row was fed).
BulkLoadResult CopyCsvToPostgres(const PgLogin& login, const std::string& table,
                                 const std::vector<std::string>& columns,
                                 const std::function<CopyFeed(ByteSink&)>& feed,
                                 const std::function<bool()>& running = {});

// The format set an export with env renders dates with.
const FormatSet& RunFormatSet(const ExportEnvironment& env);

// Loads `rows` generated rows of the profile into table (its columns named by the profile's
// Name cells), inside one transaction: any failing row rolls the whole table back. Dates and
// times go as "yyyy-mm-dd" and "hh:nn:ss" (WithServerDates), whatever the server's DateStyle.
BulkLoadResult CopyProfileToPostgres(const PgLogin& login, const std::string& table,
                                     const DataProfile& profile, std::int64_t rows,
                                     Progress& progress, const ExportEnvironment& env = {},
                                     const std::function<bool()>& running = {});

}  // namespace qz
