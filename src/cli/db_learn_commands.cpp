// quintara-cli db compare, and the learning side of db profile: both read tables through
// the statistics of one streamed pass.
#include <memory>

#include "cli/db_commands.h"
#include "cli/terminal_progress.h"
#include "database/db_connection.h"
#include "database/learn_profile.h"
#include "database/table_stats.h"
#include "platform/byte_sink.h"
#include "profile/profile_file.h"

namespace qz {

namespace {

// Filled by the options of AddDbCompareCommand and read by RunCompare. The tolerance is
// range-checked to 0..1 by the option, not here.
struct CompareArgs {
  std::string connection;
  std::string table_a;
  std::string table_b;
  double tolerance = 0.05;
  bool password_stdin = false;
};

// Both tables are read with one shared progress display. Returns 130 when the progress was
// stopped, 1 when any column is outside the tolerance, and 0 otherwise, including when no columns
// are compared.
int RunCompare(CliContext& ctx, const CompareArgs& a) {
  DbConnection db;
  db.Open(ConnectionFrom(a.connection, a.password_stdin));
  TerminalProgress progress(ctx.err);
  progress.Start();
  const TableStats first = ReadTableStats(db, a.table_a, 0, &progress);
  const TableStats second =
      progress.Running() ? ReadTableStats(db, a.table_b, 0, &progress) : TableStats{};
  progress.Done();
  if (!progress.Running()) return 130;
  const auto rows = CompareTables(first, second, a.tolerance);
  ctx.out << a.table_a << ": " << first.rows << " rows, " << a.table_b << ": " << second.rows
          << " rows, tolerance " << a.tolerance << "\n"
          << ComparisonTable(rows);
  // The first column outside the tolerance decides the exit code, and only after the full table
  // has been printed.
  for (const ColumnComparison& c : rows)
    if (!c.within) return 1;
  return 0;
}

}  // namespace

// The arguments are shared between the option bindings and the returned runner so they outlive
// this call. The caller receives the subcommand and the runner as a pair.
std::pair<CLI::App*, CommandRunner> AddDbCompareCommand(CLI::App& db) {
  auto args = std::make_shared<CompareArgs>();
  CLI::App* compare = db.add_subcommand(
      "compare",
      "Compare two tables column by column: null %, min/max, distinct values and the largest "
      "difference of their value distributions (exit 0 when every column is within "
      "--tolerance)");
  compare
      ->add_option("CONN", args->connection,
                   "ODBC connection string, or an SQLite database file (a login's password "
                   "comes from QUINTARA_DB_PASSWORD or --password-stdin)")
      ->required();
  compare->add_flag("--password-stdin", args->password_stdin,
                    "Read the login's password from standard input");
  compare->add_option("TABLE_A", args->table_a, "The first table")->required();
  compare->add_option("TABLE_B", args->table_b, "The second table")->required();
  compare
      ->add_option("--tolerance", args->tolerance,
                   "Largest distance and null-share difference a column may have (0 to 1, "
                   "default 0.05)")
      ->check(CLI::Range(0.0, 1.0));
  return {compare, [args](CliContext& ctx) { return RunCompare(ctx, *args); }};
}

// Reads the table's statistics, sampling with a.sample, then applies learned rules to the profile
// the caller passes in. Writes a report and returns 0, or 130 if the read was stopped.
int LearnIntoProfile(CliContext& ctx, DbConnection& db, const std::string& table,
                     DataProfile& profile, const LearnArgs& a, const std::string& profile_path) {
  TerminalProgress progress(ctx.err);
  progress.Start();
  const TableStats stats = ReadTableStats(db, table, a.sample, &progress);
  progress.Done();
  if (!progress.Running()) return 130;
  // Unique is learned only where the table itself promises it: a primary key or a unique
  // index on the one column.
  std::vector<std::string> unique_columns;
  for (const IndexInfo& index : db.Indexes(table))
    if ((index.primary || index.unique) && index.fields.size() == 1)
      unique_columns.push_back(index.fields.front());
  // A one-column primary key is added from PrimaryKey as well, so the same column name can appear
  // both from here and from the index loop.
  for (const std::string& key : db.PrimaryKey(table))
    if (db.PrimaryKey(table).size() == 1) unique_columns.push_back(key);
  LearnOptions options;
  options.keep_values = a.keep_values;
  const ProfileFileHeader header = CurrentProfileHeader();
  // Separators from the current profile header override the LearnOptions defaults only when they
  // are non-empty.
  if (!header.date_separator.empty()) options.date_separator = header.date_separator;
  if (!header.time_separator.empty()) options.time_separator = header.time_separator;
  if (!header.decimal_separator.empty()) options.decimal_separator = header.decimal_separator;
  const auto rules = ApplyLearnedRules(profile, stats, unique_columns, options);
  // Without --report the report sits beside the profile: for example "orders.qzo" gives
  // "orders.qzo.txt".
  const std::string report_path = a.report.empty() ? profile_path + ".txt" : a.report;
  FileSink report(report_path, std::vector<std::string>{profile_path, db.DatabaseFile()});
  report.Append(LearnReport(stats, rules, options));
  // The report text is appended first and only takes effect through Commit.
  report.Commit();
  return 0;
}

}  // namespace qz
