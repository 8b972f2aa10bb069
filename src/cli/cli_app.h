#pragma once
// quintara-cli: subcommands over the core operations, for scripts, pipelines and benchmarks.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace qz {

class DataProfile;
class SettingsStore;

// What every subcommand gets: the global options, already applied, and the streams.
struct CliContext {
  std::optional<std::uint32_t> seed;  // --seed: the random source starts from it
  std::string settings_file;          // --settings (or QUINTARA_SETTINGS)
  SettingsStore* store = nullptr;     // the process's one store, on settings_file
  std::ostream& out = std::cout;
  std::ostream& err = std::cerr;
};

using CommandRunner = std::function<int(CliContext&)>;

class CliApp {
 public:
  CliApp();
  // Adds a subcommand; run is called with the context when it was chosen.
  CLI::App* AddCommand(const std::string& name, const std::string& description, CommandRunner run);
  // The same below a command group (e.g. "bulk command").
  CLI::App* AddCommand(CLI::App* parent, const std::string& name, const std::string& description,
                       CommandRunner run);
  // Parses and runs; returns the exit status.
  int Run(int argc, char** argv);
  CLI::App& App() { return app_; }

 private:
  CLI::App app_;
  std::optional<std::uint32_t> seed_;
  std::string settings_;
  std::vector<std::pair<CLI::App*, CommandRunner>> commands_;
};

// A message box's text on one line: each "\r\n" becomes a space.
std::string OneLine(std::string text);
// A message where a person would see a box: "quintara-cli: " + the text on one line, on err.
void PrintMessage(std::ostream& err, const std::string& text);
// Loads a profile file; on failure prints why the file could not be read (when it could not)
// as a message and then "Error reading data profile.", and returns false.
bool LoadCliProfile(const std::string& path, DataProfile& profile, std::ostream& err);
// Numbers on the command line are decimal: "010" is ten, "0x10" and "1e3" are refused.
const CLI::Validator& Decimal();
// The error log's lines from index `from` on, each as a message (a failing generator's cause).
void PrintLogSince(std::ostream& err, std::size_t from);
// How many lines the error log holds now: pass it to PrintLogSince after a run.
std::size_t LogMark();

// Each subsystem's commands (one function a file, called from RegisterCommands).
void AddTypesCommand(CliApp& cli);
void AddBulkCommands(CliApp& cli);
void AddPumpCommands(CliApp& cli);
void RegisterCommands(CliApp& cli);

}  // namespace qz
