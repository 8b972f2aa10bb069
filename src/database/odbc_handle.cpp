/*
 * Wraps ODBC handles so that each OdbcHandle owns one allocated handle and frees it in Reset.
 * Failed calls become DbError exceptions that carry the driver's diagnostic records.
 * OdbcEnvironment holds the one shared environment handle.
 */
#include "database/odbc_handle.h"

#include <mutex>
#include <utility>

namespace qz {

OdbcHandle::OdbcHandle(SQLSMALLINT type, SQLHANDLE parent) : type_(type) {
  SQLHANDLE h = SQL_NULL_HANDLE;
  SQLRETURN rc = SQLAllocHandle(type, parent, &h);
  // The new handle is unusable after a failure, so diagnostics are read from the parent, taken as
  // ENV for a connection and as DBC otherwise; with no parent the text is a fixed message.
  if (!SQL_SUCCEEDED(rc)) {
    std::string text =
        parent != SQL_NULL_HANDLE
            ? DiagnosticText(type == SQL_HANDLE_DBC ? SQL_HANDLE_ENV : SQL_HANDLE_DBC, parent)
            : std::string();
    throw DbError(text.empty() ? "The ODBC driver manager could not allocate a handle" : text);
  }
  handle_ = h;
}

OdbcHandle::OdbcHandle(OdbcHandle&& other) noexcept
    : type_(other.type_), handle_(std::exchange(other.handle_, SQLHANDLE{})) {}

OdbcHandle& OdbcHandle::operator=(OdbcHandle&& other) noexcept {
  if (this != &other) {
    // The handle held before is freed first, and self-assignment is skipped so a handle never
    // frees itself.
    Reset();
    type_ = other.type_;
    handle_ = std::exchange(other.handle_, SQLHANDLE{});
  }
  return *this;
}

void OdbcHandle::Reset() {
  if (handle_ != SQL_NULL_HANDLE) SQLFreeHandle(type_, handle_);
  handle_ = SQL_NULL_HANDLE;
}

std::string DiagnosticText(SQLSMALLINT type, SQLHANDLE handle, std::string* first_state) {
  std::string text;
  // Reads records 1, 2 and onwards until SQLGetDiagRec stops succeeding, joining them as "[state]
  // message" with CRLF between.
  for (SQLSMALLINT i = 1;; ++i) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRec(type, handle, i, state, &native, message, sizeof message, &length);
    if (!SQL_SUCCEEDED(rc)) break;
    if (i == 1 && first_state) *first_state = reinterpret_cast<const char*>(state);
    if (!text.empty()) text += "\r\n";
    text += "[";
    text += reinterpret_cast<const char*>(state);
    text += "] ";
    text += reinterpret_cast<const char*>(message);
  }
  return text;
}

void Check(SQLRETURN rc, const OdbcHandle& handle, const char* what) {
  // SQL_NO_DATA is not treated as an error, so callers can test for it themselves.
  if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) return;
  std::string state;
  std::string text = DiagnosticText(handle.Type(), handle.Get(), &state);
  if (text.empty()) text = std::string(what) + " failed";
  throw DbError(text, state);
}

SQLHENV OdbcEnvironment() {
  static OdbcHandle env;
  static std::once_flag once;
  // call_once allocates the environment and sets ODBC 3 behaviour on the first call only; later
  // calls from any thread get the same handle.
  std::call_once(once, [] {
    env = OdbcHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
    SQLSetEnvAttr(env.Get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  });
  return env.Get();
}

}  // namespace qz
