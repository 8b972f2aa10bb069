#pragma once
// The PostgreSQL and MariaDB test servers that scripts/dbservers runs, as the integration
// tests reach them (the same environment names and defaults as the script).
#include <cstdlib>
#include <string>

#include "database/shop_schema.h"

namespace qz::test {

inline std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

inline std::string Password() {
  return Env("QUINTARA_DB_PASSWORD", "quintara-test-login");
}

struct Server {
  const char* label;
  Dialect dialect;
  std::string (*connection)();  // without the password
};

inline std::string PostgresConnection() {
  // Booleans as SQL_BIT rather than the driver's default of text.
  return "Driver={PostgreSQL ANSI};Server=127.0.0.1;Port=" + Env("QUINTARA_PG_PORT", "55432") +
         ";Database=" + Env("QUINTARA_DB_NAME", "quintara_test") +
         ";UID=" + Env("QUINTARA_DB_USER", "quintara") + ";BoolsAsChar=0";
}

inline std::string MariaDbConnection() {
  return "Driver={MariaDB Unicode};Server=127.0.0.1;Port=" + Env("QUINTARA_MY_PORT", "33307") +
         ";Database=" + Env("QUINTARA_DB_NAME", "quintara_test") +
         ";UID=" + Env("QUINTARA_DB_USER", "quintara");
}

inline const Server kServers[] = {{"PostgreSQL", Dialect::PostgreSQL, &PostgresConnection},
                                  {"MariaDB", Dialect::MariaDB, &MariaDbConnection}};

// The server's own command-line client running a script file; its output and errors.
inline std::string ClientCommand(Dialect dialect, const std::string& script) {
  if (dialect == Dialect::PostgreSQL)
    return "PGPASSWORD='" + Password() + "' psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p " +
           Env("QUINTARA_PG_PORT", "55432") + " -U " + Env("QUINTARA_DB_USER", "quintara") +
           " -d " + Env("QUINTARA_DB_NAME", "quintara_test") + " -f '" + script + "' 2>&1";
  return "MYSQL_PWD='" + Password() + "' mariadb -h 127.0.0.1 -P " +
         Env("QUINTARA_MY_PORT", "33307") + " -u " + Env("QUINTARA_DB_USER", "quintara") + " " +
         Env("QUINTARA_DB_NAME", "quintara_test") + " < '" + script + "' 2>&1";
}

}  // namespace qz::test
