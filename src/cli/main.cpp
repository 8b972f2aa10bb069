// quintara-cli: the headless command line.
#include <filesystem>
#include <system_error>

#include "app/help_topics.h"
#include "cli/cli_app.h"
#include "export/file_scan_columns.h"
#include "export/name_columns.h"
#include "generation/file_scan.h"
#include "textobjects/text_object_load.h"

int main(int argc, char** argv) {
  std::error_code ec;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  qz::UseNameData(qz::DataFolder(ec ? std::string(".") : program.parent_path().string()));
  qz::UseTextObjects();
  qz::UseFileScan(
      [](qz::MessageKind, const std::string& text) { qz::PrintMessage(std::cerr, text); });
  qz::CliApp cli;
  qz::RegisterCommands(cli);
  return cli.Run(argc, argv);
}
