#pragma once
// Database subcommands of quintara-cli: a schema's tables, a table's field facts and the
// profile a table gives.
#include "cli/cli_app.h"

namespace qz {

// db tables CONN, db columns CONN TABLE, db profile CONN TABLE -o FILE.qzo
void AddDbCommands(CliApp& cli);
// db export CONN TABLE --layout xml|text|sql -o FILE, and --all --folder DIR: adds the
// subcommand to db and returns it with what runs it.
std::pair<CLI::App*, CommandRunner> AddDbExportCommand(CLI::App& db);
// db fill CONN [--table T ...] [--rows N | --rows T=N ...] [--profile-folder DIR] ...
std::pair<CLI::App*, CommandRunner> AddDbFillCommand(CLI::App& db);
// CONN as the database commands take it: an ODBC connection string or an SQLite file; a
// login without its password takes it from QUINTARA_DB_PASSWORD.
std::string ConnectionFrom(const std::string& arg);

}  // namespace qz
