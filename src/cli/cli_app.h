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

// What every subcommand gets: the global options, already applied, and the streams.
struct CliContext {
  std::optional<std::uint32_t> seed;  // --seed: the random source starts from it
  std::string settings_file;          // --settings (or QUINTARA_SETTINGS)
  std::ostream& out = std::cout;
  std::ostream& err = std::cerr;
};

using CommandRunner = std::function<int(CliContext&)>;

class CliApp {
 public:
  CliApp();
  // Adds a subcommand; run is called with the context when it was chosen.
  CLI::App* AddCommand(const std::string& name, const std::string& description,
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

// Each subsystem's commands (one function a file, called from RegisterCommands).
void AddTypesCommand(CliApp& cli);
void RegisterCommands(CliApp& cli);

}  // namespace qz
