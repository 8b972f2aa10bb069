#pragma once
// Owning wrappers of ODBC handles and the turning of ODBC diagnostics into the text a
// person reads. Everything else in the database layer goes through these.
#include <sql.h>
#include <sqlext.h>

#include <stdexcept>
#include <string>

namespace qz {

// A failure reported by the driver manager or a driver; what() is the provider's message.
class DbError : public std::runtime_error {
 public:
  DbError(const std::string& message, std::string sql_state = {})
      : std::runtime_error(message), sql_state_(std::move(sql_state)) {}
  const std::string& SqlState() const { return sql_state_; }

 private:
  std::string sql_state_;
};

// One ODBC handle of a kind, freed when the wrapper goes. Move-only.
class OdbcHandle {
 public:
  OdbcHandle() = default;
  // Allocates a handle of type under parent (SQL_NULL_HANDLE for an environment).
  OdbcHandle(SQLSMALLINT type, SQLHANDLE parent);
  ~OdbcHandle() { Reset(); }
  OdbcHandle(OdbcHandle&& other) noexcept;
  OdbcHandle& operator=(OdbcHandle&& other) noexcept;
  OdbcHandle(const OdbcHandle&) = delete;
  OdbcHandle& operator=(const OdbcHandle&) = delete;

  SQLHANDLE Get() const { return handle_; }
  SQLSMALLINT Type() const { return type_; }
  explicit operator bool() const { return handle_ != SQL_NULL_HANDLE; }
  void Reset();

 private:
  SQLSMALLINT type_ = 0;
  SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

// The diagnostic records of a handle joined into one message ("[state] text" lines).
std::string DiagnosticText(SQLSMALLINT type, SQLHANDLE handle, std::string* first_state = nullptr);
// Throws DbError with the handle's diagnostics when rc is not a success; what names the
// action when the driver gave no diagnostics.
void Check(SQLRETURN rc, const OdbcHandle& handle, const char* what);

// A process-wide ODBC 3 environment.
SQLHENV OdbcEnvironment();

}  // namespace qz
