#pragma once
// MariaDB's bulk load: LOAD DATA LOCAL INFILE of a CSV file through the client library, one
// transaction per table; a row the server had to change or refuse rolls the table back.
#include <functional>
#include <string>
#include <vector>

#include "bulkcopy/pg_copy.h"

namespace qz {

// Where to connect; the password is asked for at run time and never stored.
struct MariaDbLogin {
  std::string host = "127.0.0.1";
  unsigned port = 3306;
  std::string database;
  std::string user;
  std::string password;
};

// Host, port, database and user from an ODBC connection string, never the password.
MariaDbLogin MariaDbLoginFromConnectionString(const std::string& odbc);

// The file's layout: the CSV layout's (comma, double quotes, CR LF), after skip_lines
// header lines.
struct LoadDataFile {
  std::string path;
  std::vector<std::string> columns;  // target columns in the file's order
  int skip_lines = 0;
  // Asked while the file goes to the server and before the commit; false stops the load and
  // nothing of it is kept (the result says stopped). Empty: the load runs to its end.
  std::function<bool()> running{};
};

BulkLoadResult LoadDataIntoMariaDb(const MariaDbLogin& login, const std::string& table,
                                   const LoadDataFile& file);

}  // namespace qz
