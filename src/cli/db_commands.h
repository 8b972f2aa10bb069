#pragma once
// Database subcommands of quintara-cli: a schema's tables, a table's field facts and the
// profile a table gives.
#include "cli/cli_app.h"

namespace qz {

// db tables CONN, db columns CONN TABLE, db profile CONN TABLE -o FILE.qzo
void AddDbCommands(CliApp& cli);

}  // namespace qz
