/*
 * Lists the ODBC driver descriptions by walking the driver manager's driver list in an ODBC 3
 * environment. A database layer counts as present when that list is not empty.
 */
#include "app/database_presence.h"

#include <sql.h>
#include <sqlext.h>

namespace qz {

std::vector<std::string> InstalledOdbcDrivers() {
  std::vector<std::string> drivers;
  SQLHENV env = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return drivers;
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLCHAR description[512];
  SQLCHAR attributes[1024];
  SQLSMALLINT description_length = 0, attributes_length = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  // The first call fetches from the start of the list and each later one fetches the next entry.
  // The loop ends on no data or an error. A description longer than the buffer comes back
  // truncated, and that still counts as success.
  while (SQL_SUCCEEDED(SQLDrivers(env, direction, description, sizeof description,
                                  &description_length, attributes, sizeof attributes,
                                  &attributes_length))) {
    drivers.emplace_back(reinterpret_cast<const char*>(description));
    direction = SQL_FETCH_NEXT;
  }
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return drivers;
}

bool DatabaseLayerPresent() { return !InstalledOdbcDrivers().empty(); }

}  // namespace qz
