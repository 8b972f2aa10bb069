#pragma once
// Runs an outside program (a bulk loader) as a child process from its argument list, with no
// shell between: its output and error text merged and read as they come, its input given and
// closed, a stop request or a timeout ending it.
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "bulkcopy/bulk_commands.h"

namespace qz {

class Progress;

struct RunOptions {
  std::string working_folder;                       // empty: the current folder
  std::map<std::string, std::string> environment;   // added to the program's environment
  std::chrono::milliseconds timeout{0};             // 0: no limit
  std::function<void(std::string_view)> on_output;  // each piece of output as it arrives
};

struct RunResult {
  bool started = false;    // false: the program could not be started (error says why)
  bool cancelled = false;  // ended by a stop request
  bool timed_out = false;  // ended by the timeout
  int exit_code = -1;      // the program's own exit code when it ended by itself
  std::string output;      // everything it wrote, standard output and error merged
  std::string error;       // why the run failed, empty when the program ended by itself

  bool Succeeded() const { return started && !cancelled && !timed_out && exit_code == 0; }
};

// Runs the command and waits for it while letting progress pump; clearing progress's run
// flag ends the child. Never throws for the child's failures.
RunResult RunCommand(const CommandLine& command, const RunOptions& options, Progress& progress);

}  // namespace qz
