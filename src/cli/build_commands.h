#pragma once
// quintara-cli check and make: the checks before a build and the build run without a window.
#include "cli/cli_app.h"

namespace qz {

void AddBuildCommands(CliApp& cli);

}  // namespace qz
