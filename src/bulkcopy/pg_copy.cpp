/*
 * Drives PostgreSQL's COPY FROM STDIN through libpq. CopyCsvToPostgres connects in the WIN1252
 * client encoding, begins a transaction and starts COPY on the quoted table and columns. It then
 * gives the feed a CopySink whose buffered bytes go to the server as COPY data. After the copy
 * ends it reads the server's results and asks running once more. It then either rolls back, or
 * moves the columns' sequences forward and commits. CopyProfileToPostgres supplies one such feed:
 * the profile's CSV export without a title line, with dates in server form.
 */
#include "bulkcopy/pg_copy.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>

#include "database/column_roles.h"
#include "database/connection_string.h"
#include "database/server_dates.h"
#include "export/data_cell.h"
#include "platform/byte_sink.h"
#include "platform/code_page.h"

namespace qz {

namespace {

// Makes every return path of CopyCsvToPostgres close the connection with PQfinish.
struct ConnCloser {
  void operator()(PGconn* c) const { PQfinish(c); }
};
using Conn = std::unique_ptr<PGconn, ConnCloser>;

std::string ServerError(PGconn* conn) {
  std::string text = PQerrorMessage(conn);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Runs a statement without rows; false with error set on failure.
bool Exec(PGconn* conn, const std::string& sql, std::string& error) {
  PGresult* r = PQexec(conn, sql.c_str());
  const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  if (!ok) error = ServerError(conn);
  PQclear(r);
  return ok;
}

std::string Identifier(PGconn* conn, const std::string& name) {
  char* quoted = PQescapeIdentifier(conn, name.data(), name.size());
  // The runtime_error thrown here is not caught where CopyCsvToPostgres quotes its table and
  // columns, so it leaves that function; Conn still closes the connection.
  if (!quoted) throw std::runtime_error(ServerError(conn));
  std::string out = quoted;
  PQfreemem(quoted);
  return out;
}

// The sink's bytes go to the server as COPY data.
class CopySink : public ByteSink {
 public:
  explicit CopySink(PGconn* conn) : ByteSink(1 << 16), conn_(conn) {}

 protected:
  void WriteOut(const char* data, std::size_t size) override {
    // Any return other than 1 throws SinkWriteError, which the try around the feed in
    // CopyCsvToPostgres turns into an incomplete feed.
    if (PQputCopyData(conn_, data, static_cast<int>(size)) != 1)
      throw SinkWriteError(ServerError(conn_));
  }

 private:
  PGconn* conn_;
};

// Moves every sequence behind a loaded column past the highest value the load wrote, so the
// application's next insert gets a free key; false with error set on failure.
bool CatchUpSequences(PGconn* conn, const std::string& table,
                      const std::vector<std::string>& column_names, std::string& error) {
  const std::string quoted_table = Identifier(conn, table);
  for (const std::string& name : column_names) {
    // The quoted table and the raw column name go as parameters $1 and $2; a non-NULL first cell
    // of the answer names the column's sequence.
    const char* names[] = {quoted_table.c_str(), name.c_str()};
    PGresult* r = PQexecParams(conn, PostgresSequenceSql("$1", "$2").c_str(), 2, nullptr, names,
                               nullptr, nullptr, 0);
    bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
    const std::string sequence = ok && !PQgetisnull(r, 0, 0) ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    // A column without a sequence leaves sequence empty and ok true, so it is skipped without
    // error.
    if (ok && !sequence.empty()) {
      const char* params[] = {sequence.c_str()};
      r = PQexecParams(
          conn, PostgresSequenceCatchUpSql(quoted_table, Identifier(conn, name), "$1").c_str(), 1,
          nullptr, params, nullptr, nullptr, 0);
      ok = PQresultStatus(r) == PGRES_TUPLES_OK;
      PQclear(r);
    }
    // The first failing column ends the loop, with the connection's message as the error.
    if (!ok) {
      error = ServerError(conn);
      return false;
    }
  }
  return true;
}

}  // namespace

const FormatSet& RunFormatSet(const ExportEnvironment& env) {
  // Without a context the active format set is used.
  return env.context ? env.context->formats : ActiveFormatSet();
}

PgLogin PgLoginFromConnectionString(const std::string& odbc) {
  const ServerLogin items = ServerLoginOf(odbc);
  PgLogin login;
  if (!items.host.empty()) login.host = items.host;
  if (!items.port.empty()) login.port = items.port;
  login.database = items.database;
  login.user = items.user;
  return login;
}

BulkLoadResult CopyCsvToPostgres(const PgLogin& login, const std::string& table_name,
                                 const std::vector<std::string>& given_names,
                                 const std::function<CopyFeed(ByteSink&)>& feed,
                                 const std::function<bool()>& running) {
  BulkLoadResult result;
  // The session speaks Windows-1252: names that come as UTF-8 (from the ODBC catalog or the
  // command line) are sent in that form too.
  const std::string table = Cp1252Name(table_name);
  std::vector<std::string> column_names;
  for (const std::string& name : given_names) column_names.push_back(Cp1252Name(name));
  const char* keys[] = {"host", "port", "dbname", "user", "password", "client_encoding", nullptr};
  const char* values[] = {login.host.c_str(),
                          login.port.c_str(),
                          login.database.c_str(),
                          login.user.c_str(),
                          login.password.c_str(),
                          "WIN1252",
                          nullptr};
  // keys and values pair up by index and both end in nullptr; expand_dbname 0 takes dbname as a
  // plain name.
  Conn conn(PQconnectdbParams(keys, values, 0));
  if (PQstatus(conn.get()) != CONNECTION_OK) {
    result.error = ServerError(conn.get());
    return result;
  }
  std::string columns;
  for (const auto& name : column_names)
    columns += (columns.empty() ? "" : ", ") + Identifier(conn.get(), name);
  // BEGIN comes first so the rows and the sequence moves are committed or rolled back together.
  if (!Exec(conn.get(), "BEGIN", result.error)) return result;
  const std::string copy =
      "COPY " + Identifier(conn.get(), table) + " (" + columns + ") FROM STDIN WITH (FORMAT csv)";
  PGresult* started = PQexec(conn.get(), copy.c_str());
  const bool copying = PQresultStatus(started) == PGRES_COPY_IN;
  PQclear(started);
  // When COPY does not enter COPY_IN, for example because of an unknown table, the transaction is
  // rolled back and the server's message returned.
  if (!copying) {
    result.error = ServerError(conn.get());
    std::string ignored;
    Exec(conn.get(), "ROLLBACK", ignored);
    return result;
  }

  CopySink sink(conn.get());
  CopyFeed fed;
  try {
    fed = feed(sink);
    // Only a complete feed is flushed; the buffered rest of a stopped or failing feed is never
    // sent, since the copy is ended with an error anyway.
    if (fed.complete) sink.Flush();
  } catch (const std::exception& e) {
    fed.complete = false;
    fed.error = e.what();
  }
  // A non-null message makes the server fail the COPY, so none of its rows are kept.
  PQputCopyEnd(conn.get(), fed.complete ? nullptr : "load stopped");
  std::int64_t taken = 0;
  bool server_ok = true;
  // Results are drained until libpq returns null; a COMMAND_OK result's PQcmdTuples gives the
  // count as text ("1500" becomes 1500), and only the first server error is kept.
  while (PGresult* r = PQgetResult(conn.get())) {
    if (PQresultStatus(r) == PGRES_COMMAND_OK) {
      taken = std::strtoll(PQcmdTuples(r), nullptr, 10);
    } else {
      server_ok = false;
      if (result.error.empty()) result.error = ServerError(conn.get());
    }
    PQclear(r);
  }
  // One last check after the server has taken every row turns a stop that came after the final row
  // into a rollback; an empty running skips it.
  if (fed.complete && server_ok && running && !running()) {
    fed.complete = false;
    fed.stopped = true;
  }
  if (!fed.complete || !server_ok) {
    std::string ignored;
    Exec(conn.get(), "ROLLBACK", ignored);
    result.stopped = fed.stopped;
    // The feed's own reason wins over the server's message, and "The load was stopped." is used
    // only when neither exists and the feed was stopped.
    if (!fed.error.empty())
      result.error = fed.error;
    else if (result.error.empty() && fed.stopped)
      result.error = "The load was stopped.";
    return result;
  }
  // Sequences move inside the transaction before COMMIT; if either step fails the error it left
  // stays and everything is rolled back.
  if (!CatchUpSequences(conn.get(), table, column_names, result.error) ||
      !Exec(conn.get(), "COMMIT", result.error)) {
    std::string ignored;
    Exec(conn.get(), "ROLLBACK", ignored);
    return result;
  }
  result.loaded = true;
  // rows stays 0 on every failure path, since only this path sets it.
  result.rows = taken;
  return result;
}

BulkLoadResult CopyProfileToPostgres(const PgLogin& login, const std::string& table,
                                     const DataProfile& profile, std::int64_t rows,
                                     Progress& progress, const ExportEnvironment& env,
                                     const std::function<bool()>& running) {
  std::vector<std::string> columns;
  // The column names come in ExportColumns order.
  for (const auto& c : ExportColumns(profile)) columns.push_back(c.name);
  const auto sent = WithServerDates(profile, RunFormatSet(env));
  // The CSV layout without its title line is COPY's csv format: empty fields are NULL.
  const auto feed = [&](ByteSink& sink) {
    ExportSettings settings;
    settings.layout = ExportLayout::Csv;
    settings.header = false;
    settings.rows = rows;
    const ExportResult exported = RunExport(*sent, settings, sink, progress, env);
    CopyFeed fed;
    // The feed is complete only if the export wrote, reported no error and had no cell errors; the
    // first cell error becomes the reason.
    fed.complete = exported.written && exported.error.empty() && exported.cell_errors.empty();
    fed.stopped = exported.stopped;
    if (!exported.error.empty())
      fed.error = exported.error;
    else if (!exported.cell_errors.empty())
      fed.error = exported.cell_errors.front();
    return fed;
  };
  return CopyCsvToPostgres(login, table, columns, feed, running);
}

}  // namespace qz
