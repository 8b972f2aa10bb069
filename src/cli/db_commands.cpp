/*
 * Registers the db command group of quintara-cli and the helpers that turn a CONN argument into a
 * connection string. AddDbCommands binds the tables, columns, profile and pump children to one
 * shared DbArgs. It registers a single runner for db, which finds the parsed child in the subs
 * list or, for export, in the more list. Each child gets its connection through ConnectionFrom.
 * ConnectionFrom wraps an SQLite file path, refuses a password written into CONN, and adds a
 * password from standard input or QUINTARA_DB_PASSWORD when the string names a user.
 */
#include "cli/db_commands.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "cli/bulk_pump.h"
#include "cli/pump_command.h"
#include "database/ado_types.h"
#include "database/connection_string.h"
#include "database/create_profile.h"
#include "database/data_object_tree.h"
#include "database/db_connection.h"
#include "platform/byte_sink.h"
#include "platform/scripted_prompter.h"
#include "profile/profile_file.h"

namespace qz {

namespace {

struct DbArgs {
  std::string connection;
  std::string table;
  std::string output;
  bool system_tables = false;
  bool password_stdin = false;
  // The pump child's own flags; Pump passes them to RunPumpCommand, or BulkPump checks and copies
  // them into PumpFlags.
  PumpArgs pump;
  std::string bulk;  // db pump --bulk: the server's own loader instead of Stage 2
};

}  // namespace

// CONN is an ODBC connection string, or the path of an SQLite database file. A login
// without its password takes it from QUINTARA_DB_PASSWORD, so it never has to appear on a
// command line.
void RefusePasswordOnCommandLine(const std::string& connection) {
  // The raw argument is checked, so any password item refuses the whole command before anything is
  // connected.
  if (HasPassword(connection)) throw std::runtime_error(kPasswordOnCommandLine);
}

std::string CommandLinePassword(bool password_stdin) {
  if (password_stdin) {
    // Static so every call in the process returns the same line: the first call reads standard
    // input, and later calls reuse that line instead of reading another.
    static std::optional<std::string> line;  // standard input gives it once
    if (!line) {
      line.emplace();
      std::getline(std::cin, *line);
      // Drops a trailing '\r' left by a "\r\n" line ending.
      if (!line->empty() && line->back() == '\r') line->pop_back();
    }
    return *line;
  }
  const char* password = std::getenv("QUINTARA_DB_PASSWORD");
  // An unset variable gives an empty string, which ConnectionFrom treats as no password.
  return password ? password : "";
}

std::string ConnectionFrom(const std::string& arg, bool password_stdin) {
  std::string conn = arg;
  // A CONN without '=' that names an existing regular file is taken as an SQLite database, and
  // only other arguments go through the password refusal. For example, "test.db" (when it exists)
  // becomes an SQLite connection string, while "Server=db1;UID=scott" is checked and kept.
  if (arg.find('=') == std::string::npos && std::filesystem::is_regular_file(arg))
    conn = SqliteConnectionString(arg);
  else
    RefusePasswordOnCommandLine(arg);
  // Called before the user check, so with --password-stdin a line is consumed even when the string
  // names no user.
  const std::string password = CommandLinePassword(password_stdin);
  // Added only when the password is non-empty and the string names a user; otherwise conn is
  // returned unchanged.
  if (!password.empty() && HasUser(conn)) conn = AddPassword(conn, password);
  return conn;
}

namespace {

void OpenOrThrow(DbConnection& db, const DbArgs& a) {
  // Nothing thrown by ConnectionFrom or Open is caught here; it leaves through the runner.
  db.Open(ConnectionFrom(a.connection, a.password_stdin));
}

int Tables(CliContext& ctx, const DbArgs& a) {
  DbConnection db;
  OpenOrThrow(db, a);
  for (const std::string& t : db.Tables(a.system_tables)) ctx.out << t << "\n";
  return 0;
}

std::string DatatypeText(const TMyRec& r) {
  static const char* const roles[] = {"DateTimes-", "Dates-", "Times-"};
  // DateKind 0, 1 or 2 picks "DateTimes-", "Dates-" or "Times-" as a prefix; any other value gives
  // the bare ADO type name.
  std::string prefix = r.DateKind >= 0 && r.DateKind <= 2 ? roles[r.DateKind] : "";
  return prefix + AdoTypeName(r.AdoType);
}

int Columns(CliContext& ctx, const DbArgs& a) {
  DbConnection db;
  OpenOrThrow(db, a);
  // Starts with no fields; ReadFieldObjects fills table.fields, each with its record reached
  // through rec.
  TableNode table{a.table, {}};
  ReadFieldObjects(db, table);
  // Ten columns, in the same order as the values written for each field below.
  ctx.out << "Fieldname\tDatatype\tSize\tPrecision\tPosition\tHas Default\tDefault\tCatalog\t"
             "Nullable\tCan Modify\n";
  for (const FieldNode& f : table.fields) {
    const TMyRec& r = *f.rec;
    ctx.out << f.name << '\t' << DatatypeText(r) << '\t' << r.Size << '\t' << r.Precision << '\t'
            << r.Position << '\t' << r.HasDefault << '\t' << r.DefaultValue << '\t' << r.Catalog
            << '\t' << (r.Nullable ? "True" : "False") << '\t' << (r.CanModify ? "True" : "False")
            << '\n';
  }
  return 0;
}

int Profile(CliContext& ctx, const DbArgs& a) {
  DbConnection db;
  OpenOrThrow(db, a);
  DataObjectTree tree;
  // The tree holds only this one table, under a root named from the data source, and CreateProfile
  // is asked for that table.
  tree.root = RootNameFor(db.DataSource());
  tree.tables.push_back({a.table, {}});
  try {
    ReadFieldObjects(db, tree.tables.front());
  } catch (const DbError& e) {
    PrintMessage(ctx.err, "Error when opening " + a.table + ": " + e.what());
    return 1;
  }
  auto profile = std::make_unique<DataProfile>();
  // Records what CreateProfile asks to show; those texts are printed afterwards whether or not a
  // profile was made.
  ScriptedPrompter prompter;
  bool made = CreateProfile(*profile, tree, a.table, prompter, nullptr, {});
  for (const PromptRecord& shown : prompter.shown) PrintMessage(ctx.err, shown.text);
  if (!made) return 1;
  std::string error;
  try {
    // Checked after the profile is built and before saving. When the output path is refused
    // against the database's own file, the message goes to err, status is 1, and nothing is saved.
    RefuseInputAsTarget(a.output, db.DatabaseFile());
  } catch (const std::exception& e) {
    PrintMessage(ctx.err, e.what());
    return 1;
  }
  if (!SaveProfileFile(a.output, *profile, &error)) {
    PrintMessage(ctx.err, error);
    return 1;
  }
  return 0;
}

// With --bulk the rows go through COPY or LOAD DATA: one profile into one table.
int BulkPump(CliContext& ctx, const DbArgs& a) {
  // The --rows option only normalises decimals, so its range is checked here. For example, --rows
  // 0 or --rows 2147483647 gives status 2.
  if (a.pump.table.empty() || a.pump.profile.empty() || a.pump.rows < 1 ||
      a.pump.rows > 2147483646) {
    PrintMessage(ctx.err, "--bulk needs --table, --profile and --rows (1 to 2147483646)");
    return 2;
  }
  if (!a.pump.source.empty() || !a.pump.container.empty()) {
    PrintMessage(ctx.err, "--bulk loads a profile's rows: it takes no --source or --container");
    return 2;
  }
  PumpFlags f;
  f.profile = a.pump.profile;
  f.bulk = a.bulk;
  f.connection = a.connection;  // the loader reads the password itself, never from the string
  f.table = a.pump.table;
  f.rows = a.pump.rows;
  f.password_stdin = a.password_stdin;
  return RunBulkPump(f, ctx);
}

int Pump(CliContext& ctx, const DbArgs& a) {
  // With --bulk the server's loader is used; otherwise Stage 2 runs on the connection built here.
  if (!a.bulk.empty()) return BulkPump(ctx, a);
  return RunPumpCommand(a.pump, ConnectionFrom(a.connection, a.password_stdin), ctx);
}

}  // namespace

void AddDbCommands(CliApp& cli) {
  // Shared so that the runner lambda and CLI11's bound references keep the same DbArgs alive after
  // this function returns.
  auto args = std::make_shared<DbArgs>();
  auto subs =
      std::make_shared<std::vector<std::pair<CLI::App*, int (*)(CliContext&, const DbArgs&)>>>();
  auto more = std::make_shared<std::vector<std::pair<CLI::App*, CommandRunner>>>();
  CLI::App* db = cli.AddCommand(
      "db", "Read a database's structure, derive profiles from tables and export tables",
      [args, subs, more](CliContext& ctx) {
        // db requires exactly one child, so at most one entry matches; pump, tables, columns and
        // profile are tried before export.
        for (auto& [sub, run] : *subs)
          if (sub->parsed()) return run(ctx, *args);
        for (auto& [sub, run] : *more)
          if (sub->parsed()) return run(ctx);
        return 1;
      });
  db->require_subcommand(1);
  const char* conn_help =
      "ODBC connection string, or an SQLite database file (a login's password comes from "
      "QUINTARA_DB_PASSWORD or --password-stdin, never from here)";
  const char* stdin_help = "Read the login's password from standard input";
  CLI::App* tables = db->add_subcommand("tables", "List the tables, one a line");
  // Every child binds CONN and --password-stdin to the same DbArgs fields, and only the one child
  // that runs reads them.
  tables->add_option("CONN", args->connection, conn_help)->required();
  tables->add_flag("--password-stdin", args->password_stdin, stdin_help);
  tables->add_flag("--system", args->system_tables, "Include the system tables");
  CLI::App* columns = db->add_subcommand("columns", "A table's field facts, tab-separated");
  columns->add_option("CONN", args->connection, conn_help)->required();
  columns->add_flag("--password-stdin", args->password_stdin, stdin_help);
  columns->add_option("TABLE", args->table, "Table name")->required();
  CLI::App* profile = db->add_subcommand("profile", "Write the profile a table gives (.qzo)");
  profile->add_option("CONN", args->connection, conn_help)->required();
  profile->add_flag("--password-stdin", args->password_stdin, stdin_help);
  profile->add_option("TABLE", args->table, "Table name")->required();
  profile->add_option("-o,--output", args->output, "Profile file to write")->required();
  CLI::App* pump = db->add_subcommand(
      "pump",
      "Stage 2 and pumping: generated rows into tables, checked and converted; with --bulk "
      "through the server's own loader (COPY, LOAD DATA)");
  pump->add_option("CONN", args->connection, conn_help)->required();
  pump->add_flag("--password-stdin", args->password_stdin, stdin_help);
  pump->add_option("--table", args->pump.table, "Table to fill");
  pump->add_option("--profile", args->pump.profile, "Profile of the table's rows (.qzo)");
  // The 2-or-more minimum for Stage 2 is not checked in this file; BulkPump checks the --bulk
  // range.
  pump->add_option("--rows", args->pump.rows,
                   "Rows to make (2 or more in Stage 2, 1 or more with --bulk)")
      ->transform(Decimal());
  pump->add_option("--source", args->pump.source, "Pump an existing automation source (.qzs)");
  pump->add_option("--container", args->pump.container,
                   "Run Stage 2 and pumping for every object of an automation container (.qza)");
  pump->add_option("--folder", args->pump.folder, "Folder of the sources Stage 2 writes");
  pump->add_option("--batch", args->pump.batch, "Rows sent to the server at a time (default 1000)")
      ->transform(Decimal());
  pump->add_option("--bulk", args->bulk,
                   "Load through the server's own loader instead: copy (PostgreSQL COPY) or "
                   "load-data (MariaDB LOAD DATA); needs --table, --profile and --rows")
      ->check(CLI::IsMember({"copy", "load-data"}));
  subs->push_back({pump, &Pump});
  subs->push_back({tables, &Tables});
  subs->push_back({columns, &Columns});
  subs->push_back({profile, &Profile});
  // Export keeps its own ExportArgs, so its runner goes into more rather than subs.
  more->push_back(AddDbExportCommand(*db));
}

}  // namespace qz
