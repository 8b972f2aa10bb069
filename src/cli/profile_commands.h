#pragma once
// Profile subcommands of quintara-cli.
#include "cli/cli_app.h"

namespace qz {

// show PROFILE: the profile's rows, one per line, the ten cells tab-separated.
void AddProfileCommands(CliApp& cli);

}  // namespace qz
