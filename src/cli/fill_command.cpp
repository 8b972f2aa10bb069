// quintara-cli db fill: a whole schema filled in the order its foreign keys ask for.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>

#include "cli/db_commands.h"
#include "cli/terminal_progress.h"
#include "database/fill_plan.h"
#include "database/schema_fill.h"
#include "database/schema_model.h"
#include "database/schema_profile.h"
#include "database/table_export.h"
#include "database/table_fill.h"
#include "generation/value_generator.h"
#include "profile/profile_file.h"

namespace qz {

namespace {

// The rows default {"1000"} means that without --rows every table gets 1000 rows.
struct FillArgs {
  std::string connection;
  std::vector<std::string> tables;
  std::vector<std::string> rows = {"1000"};
  std::string profile_folder;
  bool truncate = false;
  bool dry_run = false;
  double skew = 0;
  std::size_t batch = 1000;
};

// "--rows N" for every table, "--rows T=N" for one.
bool RowsPerTable(const std::vector<std::string>& specs, std::int64_t& all,
                  std::map<std::string, std::int64_t>& per, std::string& error) {
  // Specs are applied in order, so a later plain N replaces an earlier one. rfind splits at the
  // last '=': "orders=50" gives orders 50, and "a=b=5" gives table "a=b" with 5. An empty number,
  // trailing text or a negative count is refused; 0 is accepted.
  for (const std::string& s : specs) {
    const auto eq = s.rfind('=');
    const std::string number = eq == std::string::npos ? s : s.substr(eq + 1);
    char* end = nullptr;
    const long long n = std::strtoll(number.c_str(), &end, 10);
    if (number.empty() || *end || n < 0) {
      error = "--rows: '" + s + "' is not a row count";
      return false;
    }
    if (eq == std::string::npos)
      all = n;
    else
      per[s.substr(0, eq)] = n;
  }
  return true;
}

int RunFill(CliContext& ctx, const FillArgs& a) {
  InterruptGuard interrupt;
  std::int64_t all_rows = 1000;
  std::map<std::string, std::int64_t> per_table;
  std::string error;
  if (!RowsPerTable(a.rows, all_rows, per_table, error)) {
    PrintMessage(ctx.err, error);
    // Exit code 2 is kept for a malformed --rows; the other failures in this function use 1.
    return 2;
  }
  DbConnection db;
  Schema schema;
  // Failures to open the database or read the schema are reported as one message with exit 1.
  try {
    db.Open(ConnectionFrom(a.connection));
    schema = ReadSchema(db);
  } catch (const std::exception& e) {
    PrintMessage(ctx.err, e.what());
    return 1;
  }
  // Each named table must exist before planning starts.
  for (const std::string& t : a.tables)
    if (!schema.Find(t)) {
      PrintMessage(ctx.err, "No table " + t + " in the database");
      return 1;
    }
  const FillPlan plan = PlanFill(schema, a.tables);
  if (!plan.error.empty()) {
    PrintMessage(ctx.err, plan.error);
    return 1;
  }
  SchemaFillOptions options;
  options.rows = all_rows;
  options.table_rows = per_table;
  options.skew = a.skew;
  options.batch_rows = a.batch;
  options.truncate = a.truncate;

  // The profiles: derived from the schema, or the user's from the folder.
  std::vector<std::unique_ptr<TableFill>> fills;
  try {
    fills = DeriveSchemaFill(db, schema, plan, options);
  } catch (const std::exception& e) {
    PrintMessage(ctx.err, e.what());
    return 1;
  }
  // The profile path is the folder joined with the table's file stem plus ".qzo".
  auto profile_file = [&](const std::string& table) {
    return (std::filesystem::path(a.profile_folder) / (TableFileStem(table) + ".qzo")).string();
  };
  std::vector<std::string> problems;
  for (auto& fill : fills) {
    const std::string& name = fill->table->name;
    // An edited profile is used only on a real run and only if its file exists. A dry run ignores
    // existing files and overwrites them below.
    if (!a.dry_run && !a.profile_folder.empty() &&
        std::filesystem::is_regular_file(profile_file(name))) {
      DataProfile edited;
      if (!LoadCliProfile(profile_file(name), edited, ctx.err)) return 1;
      UseEditedProfile(*fill, edited);
    }
    // Problems are gathered for every table first, so the plan is printed in full before any of
    // them.
    for (std::string& p : FillProblems(*fill, options.RowsOf(name)))
      problems.push_back(std::move(p));
  }

  ctx.out << "Plan: " << plan.order.size() << " tables, parents first\n";
  for (const auto& f : fills) {
    ctx.out << f->table->name << "\t" << options.RowsOf(f->table->name) << " rows\n";
    for (const SchemaColumnFill& c : f->columns)
      ctx.out << "  " << DescribeColumnFill(*f, c) << "\n";
  }
  for (const DeferredKey& d : plan.deferred)
    ctx.out << "Second pass: " << d.table << " key " << d.key << " set once its parent is filled\n";
  for (const std::string& p : problems) PrintMessage(ctx.err, p);

  // A dry run saves only profiles that have rows and exits 1 if any problem was found; a real run
  // stops with 1 on any problem before a row is written.
  if (a.dry_run) {
    if (!a.profile_folder.empty()) {
      std::filesystem::create_directories(a.profile_folder);
      for (const auto& f : fills)
        if (f->profile.RowCount() > 0 &&
            !SaveProfileFile(profile_file(f->table->name), f->profile, &error)) {
          PrintMessage(ctx.err, error);
          return 1;
        }
    }
    return problems.empty() ? 0 : 1;
  }
  if (!problems.empty()) return 1;

  const auto started = std::chrono::steady_clock::now();
  // The progress starts with a total of 0.
  TerminalProgress progress(ctx.err, 0);
  progress.Start();
  const SchemaFillResult result =
      RunSchemaFill(db, plan, fills, options, DefaultGenerationContext(), progress);
  progress.Done();
  if (!result.error.empty()) PrintMessage(ctx.err, result.error);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::int64_t total = 0;
  for (const auto& [name, n] : result.rows) {
    total += n;
    ctx.out << name << "\t" << n << " rows\n";
  }
  ctx.out << "Total " << total << " rows in " << seconds << " s";
  // The rows-per-second figure is printed only when the elapsed time is positive, so a zero
  // duration is never divided by.
  if (seconds > 0) ctx.out << " (" << static_cast<std::int64_t>(total / seconds) << " rows/s)";
  ctx.out << "\n";
  // An interrupt returns 130 even when the result reports the fill as complete.
  if (InterruptGuard::Interrupted()) return 130;
  return result.complete ? 0 : 1;
}

}  // namespace

std::pair<CLI::App*, CommandRunner> AddDbFillCommand(CLI::App& db) {
  auto a = std::make_shared<FillArgs>();
  CLI::App* cmd = db.add_subcommand(
      "fill", "Fill every table of a schema, parents first, every key and CHECK kept");
  cmd->add_option("CONN", a->connection,
                  "ODBC connection string, or an SQLite database file (a login's password comes "
                  "from QUINTARA_DB_PASSWORD)")
      ->required();
  cmd->add_option("--table", a->tables, "Only these tables (their parents' rows are drawn on)");
  cmd->add_option("--rows", a->rows, "Rows per table: N for every table, T=N for one");
  cmd->add_option("--profile-folder", a->profile_folder,
                  "Profiles of the tables (TABLE.qzo): written by --dry-run, used when present");
  cmd->add_flag("--truncate", a->truncate, "Empty the tables first, children first");
  cmd->add_flag("--dry-run", a->dry_run,
                "Print the plan and every problem that can be known; write no row");
  cmd->add_option("--skew", a->skew, "Zipf exponent of foreign-key draws (0: every parent alike)");
  cmd->add_option("--batch", a->batch, "Rows sent to the server at a time (default 1000)")
      ->transform(Decimal());
  return {cmd, [a](CliContext& ctx) { return RunFill(ctx, *a); }};
}

}  // namespace qz
