#pragma once
// quintara-cli crypto: writes a crypto key table, the same bytes as the crypto window's save.
#include "cli/cli_app.h"

namespace qz {

void AddCryptoCommands(CliApp& cli);

}  // namespace qz
