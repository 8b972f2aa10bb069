#pragma once
// Database subcommands of quintara-cli: a schema's tables, a table's field facts and the
// profile a table gives.
#include <cstdint>

#include "cli/cli_app.h"
#include "database/db_connection.h"
#include "profile/data_profile.h"

namespace qz {

// db tables CONN, db columns CONN TABLE, db profile CONN TABLE -o FILE.qzo
void AddDbCommands(CliApp& cli);
// db export CONN TABLE --layout xml|text|sql -o FILE, and --all --folder DIR: adds the
// subcommand to db and returns it with what runs it.
std::pair<CLI::App*, CommandRunner> AddDbExportCommand(CLI::App& db);
// db fill CONN [--table T ...] [--rows N | --rows T=N ...] [--profile-folder DIR] ...
std::pair<CLI::App*, CommandRunner> AddDbFillCommand(CLI::App& db);
// db compare CONN TABLE_A TABLE_B [--tolerance T]: adds the subcommand to db.
std::pair<CLI::App*, CommandRunner> AddDbCompareCommand(CLI::App& db);
// db profile --learn: what it reads and how.
struct LearnArgs {
  bool learn = false;
  std::int64_t sample = 0;  // rows of a server-drawn sample; 0 reads them all
  bool keep_values = false;
  std::string report;  // "" writes PROFILE.txt
};
// Learns table's rows into the rows CreateProfile made and writes the report beside
// profile_path (or to a.report). Returns the exit status.
int LearnIntoProfile(CliContext& ctx, DbConnection& db, const std::string& table,
                     DataProfile& profile, const LearnArgs& a, const std::string& profile_path);
// A password on the command line is seen by every user of the machine (ps, /proc) and kept
// in the shell's history: refused, never used.
inline constexpr const char* kPasswordOnCommandLine =
    "The connection string holds a password: give it through QUINTARA_DB_PASSWORD or "
    "--password-stdin, never on the command line";
// Throws std::runtime_error(kPasswordOnCommandLine) when the command line's connection string
// holds a password item.
void RefusePasswordOnCommandLine(const std::string& connection);
// The login's password: a line of standard input with password_stdin (read once), else
// QUINTARA_DB_PASSWORD; empty when neither gives one.
std::string CommandLinePassword(bool password_stdin);
// CONN as the database commands take it: an ODBC connection string or an SQLite file; a
// login without its password takes it from CommandLinePassword. A password written into CONN
// is refused (std::runtime_error).
std::string ConnectionFrom(const std::string& arg, bool password_stdin = false);

}  // namespace qz
