#pragma once
// Direct-export subcommands of quintara-cli: export and crc.
#include "cli/cli_app.h"

namespace qz {

// export PROFILE -o FILE --rows N --layout ...: the wizard's choices as flags.
// crc FILE: the file's CRC-32 as eight hexadecimal digits.
void AddExportCommands(CliApp& cli);

}  // namespace qz
