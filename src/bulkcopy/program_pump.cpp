/*
 * Turns the bulk copy settings into a bcp or SQL*Loader command and runs it through RunCommand,
 * copying output, exit code and error into a ProgramRun. The settings are taken by value, so each
 * object's table and files change only a copy.
 */
#include "bulkcopy/program_pump.h"

#include <filesystem>

#include "bulkcopy/process_runner.h"

namespace qz {

namespace {

ProgramRun Run(const std::optional<CommandLine>& command, const std::string& invalid,
               Progress& progress) {
  ProgramRun run;
  // When the settings build no command, the program is never started and the run carries only the
  // given message.
  if (!command) {
    run.error = invalid;
    return run;
  }
  RunOptions options;
  // The program runs in its own folder, where it finds its message files.
  options.working_folder = std::filesystem::path(command->program).parent_path().string();
  const RunResult r = RunCommand(*command, options, progress);
  run.output = r.output;
  run.exit_code = r.exit_code;
  run.error = r.error;
  return run;
}

}  // namespace

ProgramRun RunBcpForObject(BcpSettings settings, const std::string& table,
                           const std::string& data_file, const std::string& format_file,
                           Progress& progress) {
  settings.table = table;
  settings.data_file = data_file;
  settings.format_file = format_file;
  // The direction is always In, whatever the dialog left; the builder's message, when it refuses,
  // follows the "SQL Server-BCP: " prefix.
  settings.direction = BcpDirection::In;
  std::string message;
  const auto command = BuildBcpCommand(settings, message);
  return Run(command, "SQL Server-BCP: " + message, progress);
}

ProgramRun RunSqlLoaderForObject(OracleSettings settings, const std::string& data_file,
                                 Progress& progress) {
  settings.data_file = data_file;
  return Run(BuildSqlLoaderCommand(settings), "SQL*Loader: invalid settings", progress);
}

}  // namespace qz
