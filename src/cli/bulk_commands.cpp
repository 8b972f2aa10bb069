/*
 * Prints the command line that the bcp or SQL*Loader settings build, masking the password, for
 * `quintara-cli bulk command`. AddBulkCommands registers the subcommand and binds its arguments
 * into one static BulkCommandOptions. When that subcommand was chosen, RunBulkCommand loads the
 * stored settings from the context's settings file, lays the --set pairs over them through
 * ApplyValues, and can take the password from standard input. It then prints the built command's
 * display form. The exit status is 2 for a bad --set pair, 1 when no command results, else 0.
 */
#include "bulkcopy/bulk_commands.h"

#include <iostream>

#include "bulkcopy/bulk_settings.h"
#include "cli/cli_app.h"
#include "platform/settings_store.h"

namespace qz {

namespace {

struct BulkCommandOptions {
  std::string program;              // "bcp" or "sqlldr"
  std::vector<std::string> values;  // NAME=VALUE by stored names
  bool password_stdin = false;
};

// Applies NAME=VALUE pairs through setter; false (with a message) at the first bad one.
template <class S, class Setter>
bool ApplyValues(S& s, const std::vector<std::string>& values, Setter setter, std::ostream& err) {
  for (const auto& pair : values) {
    const auto eq = pair.find('=');
    // A pair without '=' fails before the setter is called, and its whole text is named in the
    // message. Only the first '=' splits, so for "UserID=a=b" the setter gets "UserID" and "a=b".
    if (eq == std::string::npos || !setter(s, pair.substr(0, eq), pair.substr(eq + 1))) {
      PrintMessage(err, "Not a setting or not its kind of value: " + pair.substr(0, eq));
      return false;
    }
  }
  return true;
}

std::string PasswordFromInput() {
  std::string line;
  std::getline(std::cin, line);
  // Drops a trailing carriage return, so a line ended by "\r\n" leaves no '\r' in the password.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

int RunBulkCommand(const BulkCommandOptions& o, CliContext& ctx) {
  SettingsStore store(ctx.settings_file);
  if (o.program == "bcp") {
    BcpSettings s;
    LoadBcpSettings(store, s);
    if (!ApplyValues(s, o.values, SetBcpValue, ctx.err)) return 2;
    // Read after the --set pairs are applied, so the line from standard input replaces whatever
    // password the settings held at that point.
    if (o.password_stdin) s.password = PasswordFromInput();
    std::string message;
    const auto cl = BuildBcpCommand(s, message);
    if (!cl) {
      PrintMessage(ctx.err, message);
      return 1;
    }
    ctx.out << cl->Display() << "\n";
    return 0;
  }
  OracleSettings s;
  LoadOracleSettings(store, s);
  if (!ApplyValues(s, o.values, SetOracleValue, ctx.err)) return 2;
  // The line is joined to whatever UserName() returns with '/', and the result replaces user_id.
  if (o.password_stdin) s.user_id = s.UserName() + "/" + PasswordFromInput();
  const auto cl = BuildSqlLoaderCommand(s);
  if (!cl) {
    PrintMessage(ctx.err, "SQL*Loader settings are not valid; no command results.");
    return 1;
  }
  ctx.out << cl->Display() << "\n";
  return 0;
}

}  // namespace

void AddBulkCommands(CliApp& cli) {
  // Static because CLI11 writes the parsed values through references that must outlive this
  // function; the runner lambda reads the same object.
  static BulkCommandOptions options;
  CLI::App* bulk = cli.App().add_subcommand("bulk", "Bulk copy programs (bcp, SQL*Loader)");
  bulk->require_subcommand(1);
  CLI::App* command = cli.AddCommand(
      bulk, "command",
      "Print the bcp or SQL*Loader command the settings dialog builds, password masked",
      [](CliContext& ctx) { return RunBulkCommand(options, ctx); });
  command->add_option("program", options.program, "bcp or sqlldr")
      ->required()
      ->check(CLI::IsMember({"bcp", "sqlldr"}));
  command->add_option("--set", options.values,
                      "NAME=VALUE by the stored setting names (Servername=db1, Direction=0, "
                      "UserID=scott ...), over the stored settings");
  command->add_flag("--password-stdin", options.password_stdin,
                    "Read the password from the first line of standard input");
}

}  // namespace qz
