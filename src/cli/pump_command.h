#pragma once
// quintara-cli db pump: Stage 2 and pumping from a shell.
#include <cstdint>
#include <string>

#include "cli/cli_app.h"

namespace qz {

struct PumpArgs {
  std::string connection;  // the CONN argument, resolved by the caller
  std::string table;
  std::string profile;
  std::string source;
  std::string container;
  std::string folder;  // where Stage 2 writes its sources
  std::int64_t rows = 0;
  std::size_t batch = 1000;
};

// Runs the command on an opened connection string; returns the exit status.
int RunPumpCommand(const PumpArgs& args, const std::string& connection, CliContext& ctx);

}  // namespace qz
