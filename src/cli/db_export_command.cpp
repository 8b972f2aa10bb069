// quintara-cli db export: a table's rows as persisted-recordset XML, delimited text or an
// INSERT script, written by the same writers as the DataObjects window's exports.
#include <filesystem>
#include <map>
#include <memory>

#include "cli/db_commands.h"
#include "cli/terminal_progress.h"
#include "database/db_connection.h"
#include "database/table_export.h"
#include "platform/regional.h"
#include "platform/scripted_prompter.h"
#include "platform/settings_store.h"
#include "settings/format_sets.h"
#include "settings/settings.h"

namespace qz {

namespace {

// Everything db export parses. The defaults give XML, comma-separated text with double-quote
// delimiters and a header, and a script command line every 50 rows.
struct ExportArgs {
  std::string connection;
  std::vector<std::string> tables;
  std::string layout = "xml";
  std::string output;
  std::string folder;
  bool all = false;
  bool system_tables = false;
  bool password_stdin = false;
  std::string separator = "comma";
  std::string delimiter = "double";
  bool no_header = false;
  bool buffered = false;
  std::string terminator;
  std::string command;
  int every = 50;
  std::string date_order;
  std::string date_separator;
};

// The regional forms of the window: the system's short date order and the active format
// set of the settings, unless the flags say otherwise.
TableValueFormat ValueFormatFrom(const ExportArgs& a, SettingsStore& store) {
  // Loads the format set named by the stored load key into the active set before
  // CurrentTableValueFormat is read.
  LoadActiveFormatSet(store, ReadStoredSettings(store).load_key, ActiveFormatSet());
  TableValueFormat f = CurrentTableValueFormat();
  // A --date-order value takes the place of the system's short date format; either one goes
  // through DateOrderOfFormat.
  f.order = DateOrderOfFormat(a.date_order.empty() ? SystemRegional().Read().short_date_format
                                                   : a.date_order);
  // Only the first character of --date-separator is used; when it is empty, the format set's
  // separator stays.
  if (!a.date_separator.empty()) f.formats.date_separator = a.date_separator[0];
  return f;
}

int RunExport(CliContext& ctx, const ExportArgs& a) {
  // The keys match the options' IsMember checks and their defaults, so the at() calls below find
  // every parsed value.
  static const std::map<std::string, TableLayout> kLayouts = {
      {"xml", TableLayout::Xml}, {"text", TableLayout::Text}, {"sql", TableLayout::Sql}};
  static const std::map<std::string, char> kSeparators = {
      {"comma", ','}, {"colon", ':'}, {"tilde", '~'}, {"tab", '\t'}};
  static const std::map<std::string, std::string> kDelimiters = {
      {"double", "\""}, {"single", "'"}, {"none", ""}};
  TableExportOptions o;
  o.layout = kLayouts.at(a.layout);
  // The header line is written unless --no-header was given.
  o.text = {kSeparators.at(a.separator), kDelimiters.at(a.delimiter), !a.no_header};
  o.script.terminator = a.terminator;
  // A script command line is written only when --command gave non-empty text.
  o.script.insert_command = !a.command.empty();
  o.script.command = a.command;
  o.script.every = a.every;
  o.values = ValueFormatFrom(a, *ctx.store);
  // Rows are streamed by default; --buffered turns streaming off.
  o.streaming = !a.buffered;

  DbConnection db;
  try {
    db.Open(ConnectionFrom(a.connection, a.password_stdin));
  } catch (const DbError& e) {
    PrintMessage(ctx.err, e.what());
    return 1;
  }
  // Set only after opening, because it depends on the connected server's DBMS name.
  o.values.backslash_escapes = ServerUsesBackslashEscapes(db.DbmsName());
  std::vector<std::string> tables = a.tables;
  // --all replaces any named tables with the database's own list.
  if (a.all) tables = db.Tables(a.system_tables);
  const bool folder_mode = !a.folder.empty();
  // create_directories also makes missing parents and leaves an existing folder as it is; a
  // failure throws out through the runner.
  if (folder_mode) std::filesystem::create_directories(a.folder);

  InterruptGuard interrupt;
  ScriptedPrompter prompter;
  TerminalProgress progress(ctx.err);
  progress.Start();
  // In folder mode the target is the folder and each table gets its own file; otherwise all tables
  // go one after another into the output file.
  TableRunReport report = ExportTables(db, tables, o, folder_mode ? a.folder : a.output,
                                       folder_mode, prompter, progress);
  progress.Done();
  for (const PromptRecord& shown : prompter.shown) PrintMessage(ctx.err, shown.text);
  for (const auto& [table, reason] : report.skipped) PrintMessage(ctx.err, table + ": " + reason);
  // A stop gives 130 after an interrupt, else 1. Any skipped table makes the status 1 even when
  // the other tables were exported.
  if (report.stopped) return InterruptGuard::Interrupted() ? 130 : 1;
  return report.skipped.empty() ? 0 : 1;
}

}  // namespace

std::pair<CLI::App*, CommandRunner> AddDbExportCommand(CLI::App& db) {
  auto a = std::make_shared<ExportArgs>();
  CLI::App* cmd =
      db.add_subcommand("export", "Export tables' rows as XML, delimited text or an INSERT script");
  cmd->add_option("CONN", a->connection,
                  "ODBC connection string, or an SQLite database file (a login's password comes "
                  "from QUINTARA_DB_PASSWORD or --password-stdin, never from here)")
      ->required();
  cmd->add_flag("--password-stdin", a->password_stdin,
                "Read the login's password from standard input");
  cmd->add_option("TABLE", a->tables, "Table(s) to export");
  cmd->add_option("--layout", a->layout, "xml, text or sql")
      ->check(CLI::IsMember({"xml", "text", "sql"}));
  CLI::Option* out =
      cmd->add_option("-o,--output", a->output, "The file (tables follow one another in it)");
  CLI::Option* folder = cmd->add_option("--folder", a->folder, "A folder: one file per table");
  // Giving both -o and --folder is refused by the parser.
  out->excludes(folder);
  cmd->add_flag("--all", a->all, "Every table of the database (with --folder)");
  cmd->add_flag("--system", a->system_tables, "With --all: the system tables too");
  cmd->add_option("--separator", a->separator, "Text: comma, colon, tilde or tab")
      ->check(CLI::IsMember({"comma", "colon", "tilde", "tab"}));
  cmd->add_option("--delimiter", a->delimiter, "Text: double, single or none")
      ->check(CLI::IsMember({"double", "single", "none"}));
  cmd->add_flag("--no-header", a->no_header, "Text: no header line");
  cmd->add_option("--terminator", a->terminator, "SQL: the text that ends each statement (e.g. ;)");
  cmd->add_option("--command", a->command,
                  "SQL: a command line written after every n rows (e.g. GO)");
  cmd->add_option("--every", a->every, "SQL: rows between command lines (5 to 1000)")
      ->check(CLI::Range(5, 1000));
  cmd->add_flag("--buffered", a->buffered,
                "Read the rows through the one connection as its driver gives them (the "
                "default streams them through a second connection of their own)");
  cmd->add_option("--date-order", a->date_order,
                  "Short date order: dmy, mdy or ymd (default: the system's)")
      ->check(CLI::IsMember({"dmy", "mdy", "ymd"}));
  cmd->add_option("--date-separator", a->date_separator,
                  "Short date separator (default: the format set's)");
  // Runs when export was parsed. A ValidationError reaches CliApp::Run as a parse error and ends
  // with CLI11's usage status.
  cmd->callback([a] {
    if (a->output.empty() && a->folder.empty())
      throw CLI::ValidationError("export", "-o FILE or --folder DIR is required");
    if (a->tables.empty() && !a->all)
      throw CLI::ValidationError("export", "name a TABLE or give --all");
  });
  // The runner keeps the shared ExportArgs alive for as long as the runner is held.
  return {cmd, [a](CliContext& ctx) { return RunExport(ctx, *a); }};
}

}  // namespace qz
