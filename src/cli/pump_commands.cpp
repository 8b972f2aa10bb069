// quintara-cli pump --bulk copy: generated rows of a profile loaded into a PostgreSQL table
// with COPY, no file between.
#include <iostream>
#include <memory>

#include "bulkcopy/pg_copy.h"
#include "cli/cli_app.h"
#include "cli/terminal_progress.h"
#include "profile/data_profile.h"

namespace qz {

namespace {

struct PumpFlags {
  std::string profile;
  std::string bulk;
  std::string connection;
  std::string table;
  std::int64_t rows = 0;
  bool password_stdin = false;
};

int RunPumpCommand(const PumpFlags& f, CliContext& ctx) {
  InterruptGuard interrupt;
  auto profile = std::make_unique<DataProfile>();
  if (!LoadCliProfile(f.profile, *profile, ctx.err)) return 1;
  PgLogin login = PgLoginFromConnectionString(f.connection);
  // Without --password-stdin libpq looks in PGPASSWORD and ~/.pgpass itself.
  if (f.password_stdin) std::getline(std::cin, login.password);
  TerminalProgress progress(ctx.err, f.rows);
  ExportEnvironment env;
  env.on_rows = [&progress](std::int64_t rows) { progress.SetRows(rows); };
  const std::size_t log_before = LogMark();
  const BulkLoadResult r = CopyProfileToPostgres(login, f.table, *profile, f.rows, progress, env);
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

}  // namespace

void AddPumpCommands(CliApp& cli) {
  auto f = std::make_shared<PumpFlags>();
  CLI::App* p = cli.AddCommand("pump", "Load generated rows of a profile into a database table",
                               [f](CliContext& ctx) { return RunPumpCommand(*f, ctx); });
  p->add_option("PROFILE", f->profile, "Profile file (.qzd or .qzo)")->required();
  p->add_option("--bulk", f->bulk, "Bulk loader: copy (PostgreSQL COPY)")
      ->required()
      ->check(CLI::IsMember({"copy"}));
  p->add_option("--connection", f->connection,
                "ODBC connection string: Server, Port, Database and UID are taken, never PWD")
      ->required();
  p->add_option("--table", f->table, "Target table; its columns are the profile's Names")->required();
  p->add_option("--rows", f->rows, "Number of rows (1 to 2147483646)")
      ->required()
      ->transform(Decimal())
      ->check(CLI::Range(std::int64_t{1}, std::int64_t{2147483646}));
  p->add_flag("--password-stdin", f->password_stdin, "Read the password from standard input");
}

}  // namespace qz
