// quintara-cli: the headless command line.
#include "cli/cli_app.h"

int main(int argc, char** argv) {
  qz::CliApp cli;
  qz::RegisterCommands(cli);
  return cli.Run(argc, argv);
}
