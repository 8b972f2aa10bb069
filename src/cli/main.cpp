// quintara-cli: the headless command line.
#include <filesystem>
#include <system_error>

#include "app/help_topics.h"
#include "cli/cli_app.h"
#include "session/session.h"

int main(int argc, char** argv) {
  std::error_code ec;
  // /proc/self/exe names the running program on Linux. If reading it fails, the data folder is
  // taken relative to "." instead of the program's directory.
  const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  qz::SessionWiring wiring;
  wiring.data_folder = qz::DataFolder(ec ? std::string(".") : program.parent_path().string());
  wiring.scan_report = [](qz::MessageKind, const std::string& text) {
    qz::PrintMessage(std::cerr, text);
  };
  // The session is kept in a local so it stays alive until cli.Run returns.
  const auto session = qz::StartSession(wiring);
  qz::CliApp cli;
  qz::RegisterCommands(cli);
  return cli.Run(argc, argv);
}
