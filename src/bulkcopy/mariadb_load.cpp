#include "bulkcopy/mariadb_load.h"

#include <mysql.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "database/connection_string.h"
#include "platform/code_page.h"

namespace qz {

namespace {

struct MysqlCloser {
  void operator()(MYSQL* m) const { mysql_close(m); }
};
using Mysql = std::unique_ptr<MYSQL, MysqlCloser>;

std::string QuotedName(const std::string& name) {
  std::string out = "`";
  for (char c : name) out += c == '`' ? std::string("``") : std::string(1, c);
  return out + "`";
}

std::string QuotedText(MYSQL* m, const std::string& text) {
  std::string out(text.size() * 2 + 1, '\0');
  out.resize(mysql_real_escape_string(m, out.data(), text.data(), text.size()));
  return "'" + out + "'";
}

bool Exec(MYSQL* m, const std::string& sql, std::string& error) {
  if (mysql_real_query(m, sql.data(), sql.size()) == 0) {
    if (MYSQL_RES* r = mysql_store_result(m)) mysql_free_result(r);
    return true;
  }
  error = mysql_error(m);
  return false;
}

// The first warning the last statement left, for the message.
std::string FirstWarning(MYSQL* m) {
  std::string text = "The server changed or refused rows while loading";
  if (mysql_query(m, "SHOW WARNINGS LIMIT 1") != 0) return text;
  MYSQL_RES* r = mysql_store_result(m);
  if (!r) return text;
  if (MYSQL_ROW row = mysql_fetch_row(r); row && row[2]) text = row[2];
  mysql_free_result(r);
  return text;
}

constexpr const char* kStoppedMessage = "The load was stopped.";

// The file LOAD DATA LOCAL sends, read by the load itself so that a stop asked for while the
// rows go to the server ends the statement there.
struct LocalFile {
  const LoadDataFile* load = nullptr;
  std::FILE* file = nullptr;
  bool stopped = false;
  std::string error;
};

extern "C" int LocalFileInit(void** state, const char* name, void* user) {
  auto* f = static_cast<LocalFile*>(user);
  *state = f;
  // Only the file this statement named is sent, whatever the server asks for.
  if (name == nullptr || f->load->path != name) {
    f->error = "The server asked for another file";
    return 1;
  }
  f->file = std::fopen(name, "rb");
  if (!f->file) f->error = "Cannot open " + f->load->path;
  return f->file ? 0 : 1;
}

extern "C" int LocalFileRead(void* state, char* buffer, unsigned int size) {
  auto* f = static_cast<LocalFile*>(state);
  if (f->load->running && !f->load->running()) {
    f->stopped = true;
    f->error = kStoppedMessage;
    return -1;
  }
  const std::size_t got = std::fread(buffer, 1, size, f->file);
  if (got == 0 && std::ferror(f->file)) {
    f->error = "Cannot read " + f->load->path;
    return -1;
  }
  return static_cast<int>(got);
}

extern "C" void LocalFileEnd(void* state) {
  auto* f = static_cast<LocalFile*>(state);
  if (f && f->file) std::fclose(f->file);
  if (f) f->file = nullptr;
}

extern "C" int LocalFileError(void* state, char* message, unsigned int size) {
  auto* f = static_cast<LocalFile*>(state);
  std::snprintf(message, size, "%s", f && !f->error.empty() ? f->error.c_str() : "Load failed");
  return 2000;  // the client library's unknown error
}

}  // namespace

MariaDbLogin MariaDbLoginFromConnectionString(const std::string& odbc) {
  const ServerLogin items = ServerLoginOf(odbc);
  MariaDbLogin login;
  if (!items.host.empty()) login.host = items.host;
  if (!items.port.empty())
    login.port = static_cast<unsigned>(std::strtoul(items.port.c_str(), nullptr, 10));
  login.database = items.database;
  login.user = items.user;
  return login;
}

BulkLoadResult LoadDataIntoMariaDb(const MariaDbLogin& login, const std::string& table,
                                   const LoadDataFile& file) {
  BulkLoadResult result;
  Mysql m(mysql_init(nullptr));
  if (!m) {
    result.error = "Out of memory";
    return result;
  }
  // Only this statement's own file is sent: the client library asks for the name it sent.
  unsigned int local = 1;
  mysql_optionsv(m.get(), MYSQL_OPT_LOCAL_INFILE, &local);
  mysql_optionsv(m.get(), MYSQL_SET_CHARSET_NAME, "latin1");
  if (!mysql_real_connect(m.get(), login.host.c_str(), login.user.c_str(), login.password.c_str(),
                          login.database.c_str(), login.port, nullptr, 0)) {
    result.error = mysql_error(m.get());
    return result;
  }
  std::string columns;
  // The session speaks latin1 (Windows-1252): names that come as UTF-8 are sent in that form.
  for (const auto& c : file.columns)
    columns += (columns.empty() ? "" : ", ") + QuotedName(Cp1252Name(c));
  const std::string load =
      "LOAD DATA LOCAL INFILE " + QuotedText(m.get(), file.path) + " INTO TABLE " +
      QuotedName(Cp1252Name(table)) +
      " CHARACTER SET latin1 FIELDS TERMINATED BY ',' OPTIONALLY ENCLOSED BY '\"'"
      " ESCAPED BY '' LINES TERMINATED BY '\\r\\n' IGNORE " +
      std::to_string(file.skip_lines) + " LINES (" + columns + ")";
  LocalFile sender;
  sender.load = &file;
  mysql_set_local_infile_handler(m.get(), LocalFileInit, LocalFileRead, LocalFileEnd,
                                 LocalFileError, &sender);
  std::string ignored;
  if (!Exec(m.get(), "START TRANSACTION", result.error)) return result;
  const bool loaded = Exec(m.get(), load, result.error);
  // A stop while the server worked on the rows comes too late to end the statement: the
  // transaction still goes back.
  if (sender.stopped || (file.running && !file.running())) {
    Exec(m.get(), "ROLLBACK", ignored);
    result.stopped = true;
    result.error = kStoppedMessage;
    return result;
  }
  if (!loaded) {
    if (!sender.error.empty()) result.error = sender.error;
    Exec(m.get(), "ROLLBACK", ignored);
    return result;
  }
  const auto taken = static_cast<std::int64_t>(mysql_affected_rows(m.get()));
  // With LOCAL the server turns bad values into warnings and goes on; a warning means a row
  // did not arrive as written, so the table goes back as it was.
  if (mysql_warning_count(m.get()) > 0) {
    result.error = FirstWarning(m.get());
    Exec(m.get(), "ROLLBACK", ignored);
    return result;
  }
  if (!Exec(m.get(), "COMMIT", result.error)) return result;
  result.loaded = true;
  result.rows = taken;
  return result;
}

}  // namespace qz
