// quintara-cli pump --bulk copy|load-data: generated rows of a profile loaded into a
// PostgreSQL table with COPY (no file between) or into a MariaDB table with LOAD DATA (from a
// temporary CSV file beside the system's temporary files, removed after).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "bulkcopy/mariadb_load.h"
#include "bulkcopy/pg_copy.h"
#include "cli/bulk_pump.h"
#include "cli/cli_app.h"
#include "cli/db_commands.h"
#include "cli/terminal_progress.h"
#include "database/connection_string.h"
#include "database/server_dates.h"
#include "export/data_cell.h"
#include "profile/data_profile.h"

namespace qz {

namespace {

// False once Ctrl+C, SIGTERM or SIGHUP asked the run to stop: the load then keeps nothing.
bool StillWanted() {
  return !InterruptGuard::Interrupted();
}

// Writes the rows to a private temporary CSV file and loads it with LOAD DATA.
BulkLoadResult LoadThroughFile(const PumpFlags& f, const std::string& password,
                               const DataProfile& profile, Progress& progress,
                               const ExportEnvironment& env) {
  BulkLoadResult r;
  std::error_code ec;
  const auto folder = std::filesystem::temp_directory_path(ec);
  std::string path = (folder / "quintara-load-XXXXXX").string();
  const int fd = mkstemp(path.data());  // created 0600: the rows are nobody else's
  if (fd < 0) {
    r.error = "Cannot create a temporary file for the load";
    return r;
  }
  close(fd);
  ExportSettings settings;
  settings.layout = ExportLayout::Csv;
  settings.header = false;
  settings.rows = f.rows;
  // LOAD DATA reads dates as "yyyy-mm-dd" only, whatever the profile writes.
  const auto sent = WithServerDates(profile, RunFormatSet(env));
  const ExportResult exported = ExportToFile(*sent, settings, path, progress, env);
  if (!exported.written) {
    r.stopped = exported.stopped;
    r.error = !exported.error.empty()         ? exported.error
              : !exported.cell_errors.empty() ? exported.cell_errors.front()
              : exported.stopped              ? std::string("The load was stopped.")
              : !exported.open_error.empty()  ? exported.open_error
                                              : std::string("The rows were not written.");
  } else {
    MariaDbLogin login = MariaDbLoginFromConnectionString(f.connection);
    login.password = password;
    LoadDataFile file{path, {}, 0, StillWanted};
    for (const auto& c : ExportColumns(profile)) file.columns.push_back(c.name);
    r = LoadDataIntoMariaDb(login, f.table, file);
  }
  std::filesystem::remove(path, ec);
  return r;
}

}  // namespace

int RunBulkPump(const PumpFlags& f, CliContext& ctx) {
  InterruptGuard interrupt;
  auto profile = std::make_unique<DataProfile>();
  if (!LoadCliProfile(f.profile, *profile, ctx.err)) return 1;
  // The password never comes on the command line: standard input, else QUINTARA_DB_PASSWORD
  // (as for the db commands), else libpq's own PGPASSWORD and ~/.pgpass.
  if (HasPassword(f.connection)) {
    PrintMessage(ctx.err, kPasswordOnCommandLine);
    return 1;
  }
  const std::string password = CommandLinePassword(f.password_stdin);
  TerminalProgress progress(ctx.err, f.rows);
  ExportEnvironment env;
  env.on_rows = [&progress](std::int64_t rows) { progress.SetRows(rows); };
  const std::size_t log_before = LogMark();
  BulkLoadResult r;
  if (f.bulk == "copy") {
    PgLogin login = PgLoginFromConnectionString(f.connection);
    login.password = password;
    r = CopyProfileToPostgres(login, f.table, *profile, f.rows, progress, env, StillWanted);
  } else {
    r = LoadThroughFile(f, password, *profile, progress, env);
  }
  progress.Done();
  PrintLogSince(ctx.err, log_before);
  if (!r.loaded) {
    PrintMessage(ctx.err, r.error.empty() ? std::string("The load failed.") : r.error);
    PrintMessage(ctx.err, "Nothing was loaded into " + f.table + ".");
    return InterruptGuard::Interrupted() ? 130 : 1;
  }
  ctx.out << r.rows << " rows loaded into " << f.table << "\n";
  return 0;
}

void AddPumpCommands(CliApp& cli) {
  auto f = std::make_shared<PumpFlags>();
  CLI::App* p = cli.AddCommand(
      "pump",
      "Load generated rows of a profile into a database table. The same as: db pump CONN "
      "--table T --profile P --rows N --bulk copy|load-data (this older spelling is kept for "
      "existing scripts)",
      [f](CliContext& ctx) { return RunBulkPump(*f, ctx); });
  p->add_option("PROFILE", f->profile, "Profile file (.qzd or .qzo)")->required();
  p->add_option("--bulk", f->bulk,
                "Bulk loader: copy (PostgreSQL COPY) or load-data (MariaDB LOAD DATA)")
      ->required()
      ->check(CLI::IsMember({"copy", "load-data"}));
  p->add_option("--connection", f->connection,
                "ODBC connection string: Server, Port, Database and UID are taken, never PWD")
      ->required();
  p->add_option("--table", f->table, "Target table; its columns are the profile's Names")
      ->required();
  p->add_option("--rows", f->rows, "Number of rows (1 to 2147483646)")
      ->required()
      ->transform(Decimal())
      ->check(CLI::Range(std::int64_t{1}, std::int64_t{2147483646}));
  p->add_flag("--password-stdin", f->password_stdin,
              "Read the password from standard input (else QUINTARA_DB_PASSWORD)");
}

}  // namespace qz
