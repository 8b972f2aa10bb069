/*
 * Builds the quintara-cli command line with CLI11 and runs the subcommand that was chosen. The
 * constructor declares the global --seed and --settings options. AddCommand records each
 * subcommand with its runner. Run parses, points the process's settings store and random source at
 * the global options, and then calls the runner of the parsed recorded subcommand.
 * RegisterCommands must be called before Run so the commands exist at parse time. The helpers here
 * print messages on one line, load profiles with their error text, normalise decimal numbers and
 * replay new error-log lines.
 */
#include "cli/cli_app.h"

#include <cstdlib>

#include "cli/build_commands.h"
#include "cli/crypto_commands.h"
#include "cli/db_commands.h"
#include "cli/export_commands.h"
#include "cli/profile_commands.h"
#include "generation/random_source.h"
#include "platform/error_log.h"
#include "platform/settings_store.h"
#include "platform/system_facts.h"
#include "profile/data_types.h"
#include "profile/profile_file.h"
#include "settings/settings.h"

namespace qz {

CliApp::CliApp() : app_("Quintara: test data for database developers and testers", "quintara-cli") {
  app_.set_version_flag("--version", std::string("quintara-cli ") + QUINTARA_VERSION);
  app_.add_option("--seed", seed_, "Start the random source from this seed instead of the clock")
      ->transform(Decimal());
  app_.add_option("--settings", settings_, "Settings file to use");
  app_.require_subcommand(1);
  // With fallthrough, an option a subcommand does not know is matched by this parent, so --seed
  // and --settings may also come after the subcommand name.
  app_.fallthrough();
}

CLI::App* CliApp::AddCommand(const std::string& name, const std::string& description,
                             CommandRunner run) {
  return AddCommand(&app_, name, description, std::move(run));
}

CLI::App* CliApp::AddCommand(CLI::App* parent, const std::string& name,
                             const std::string& description, CommandRunner run) {
  CLI::App* sub = parent->add_subcommand(name, description);
  commands_.emplace_back(sub, std::move(run));
  return sub;
}

int CliApp::Run(int argc, char** argv) {
  try {
    app_.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help and --version as parse errors too; exit prints the help, version or
    // error and returns the matching status.
    return app_.exit(e);
  }
  CliContext ctx;
  ctx.seed = seed_;
  ctx.settings_file = SettingsStore::ResolvePath(settings_);
  // The one store of the process: whatever reads settings below reads this file.
  SetSettingsStorePath(ctx.settings_file);
  ctx.store = &TheSettingsStore();
  // A given seed makes runs repeatable; without one the host's UTC time seeds the source.
  if (seed_)
    TheRandom().SetSeed(*seed_);
  else
    TheRandom().SeedFromClock(HostSystemFacts().UtcNow());
  // Tried in registration order. A group such as bulk is not in this list itself, but its child
  // added through AddCommand is, and is found here when parsed.
  for (auto& [sub, run] : commands_) {
    if (!sub->parsed()) continue;
    try {
      // A runner's exception becomes one prefixed line and status 1 instead of ending the process.
      return run(ctx);
    } catch (const std::exception& e) {
      ctx.err << "quintara-cli: " << e.what() << "\n";
      return 1;
    }
  }
  // Reached only when no recorded subcommand was parsed.
  return 1;
}

std::string OneLine(std::string text) {
  // Each pass searches from the start, and every "\r\n" pair becomes one space, while a lone '\n'
  // or '\r' stays. For example, "a\r\nb" gives "a b".
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, " ");
  return text;
}

void PrintMessage(std::ostream& err, const std::string& text) {
  err << "quintara-cli: " << OneLine(text) << "\n";
}

bool LoadCliProfile(const std::string& path, DataProfile& profile, std::ostream& err) {
  std::string error, cause;
  if (LoadProfileFile(path, profile, &error, &cause)) return true;
  // The cause, when known, comes first as a prefixed message; the error text follows without the
  // prefix.
  if (!cause.empty()) PrintMessage(err, cause);
  err << error << "\n";
  return false;
}

const CLI::Validator& Decimal() {
  // Built once and shared by every option that transforms through it.
  static const CLI::Validator decimal(
      [](std::string& value) -> std::string {
        // A leading '-' counts as a sign only when something follows it. A lone "-" is then
        // refused by the digit loop, and an empty value by the size check.
        std::size_t digits = value.size() > 1 && value[0] == '-' ? 1 : 0;
        if (value.size() == digits) return "expected a decimal number";
        for (std::size_t i = digits; i < value.size(); ++i)
          if (value[i] < '0' || value[i] > '9') return "expected a decimal number: " + value;
        // Leading zeros would make the converter read octal.
        std::size_t first = value.find_first_not_of('0', digits);
        // When the value is all zeros the last zero is kept. Traces: "000" gives "0", "010" gives
        // "10", "-007" gives "-7".
        if (first == std::string::npos) first = value.size() - 1;
        value.erase(digits, first - digits);
        return {};
      },
      "DECIMAL");
  return decimal;
}

std::size_t LogMark() {
  return TheErrorLog().Lines().size();
}

void PrintLogSince(std::ostream& err, std::size_t from) {
  const auto& lines = TheErrorLog().Lines();
  // Prints from `from` to the log's current end, so a mark taken before a run yields only the
  // lines added since.
  for (std::size_t i = from; i < lines.size(); ++i) PrintMessage(err, lines[i]);
}

void AddTypesCommand(CliApp& cli) {
  cli.AddCommand("types", "List the data types with their ordinals", [](CliContext& ctx) {
    // Prints ordinals 0 to kTypeCount-1, each as ordinal, name and dialog caption separated by
    // tabs.
    for (int i = 0; i < kTypeCount; ++i) {
      const TypeInfo& t = TypeInfoOf(static_cast<TSelectTypez>(i));
      ctx.out << i << "\t" << t.name << "\t" << t.dialog_caption << "\n";
    }
    return 0;
  });
}

void RegisterCommands(CliApp& cli) {
  AddTypesCommand(cli);
  AddProfileCommands(cli);
  AddBuildCommands(cli);
  AddExportCommands(cli);
  AddDbCommands(cli);
  AddCryptoCommands(cli);
  AddBulkCommands(cli);
  AddPumpCommands(cli);
}

}  // namespace qz
