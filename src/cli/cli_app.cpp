#include "cli/cli_app.h"

#include <cstdlib>

#include "cli/build_commands.h"
#include "cli/export_commands.h"
#include "cli/profile_commands.h"
#include "generation/random_source.h"
#include "platform/settings_store.h"
#include "settings/settings.h"
#include "platform/system_facts.h"
#include "profile/data_types.h"

namespace qz {

CliApp::CliApp() : app_("Quintara: test data for database developers and testers", "quintara-cli") {
  app_.set_version_flag("--version", std::string("quintara-cli ") + QUINTARA_VERSION);
  app_.add_option("--seed", seed_, "Start the random source from this seed instead of the clock");
  app_.add_option("--settings", settings_, "Settings file to use");
  app_.require_subcommand(1);
  app_.fallthrough();
}

CLI::App* CliApp::AddCommand(const std::string& name, const std::string& description,
                             CommandRunner run) {
  CLI::App* sub = app_.add_subcommand(name, description);
  commands_.emplace_back(sub, std::move(run));
  return sub;
}

int CliApp::Run(int argc, char** argv) {
  try {
    app_.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app_.exit(e);
  }
  CliContext ctx;
  ctx.seed = seed_;
  ctx.settings_file = SettingsStore::ResolvePath(settings_);
  // The one store of the process: whatever reads settings below reads this file.
  SetSettingsStorePath(ctx.settings_file);
  if (seed_) TheRandom().SetSeed(*seed_);
  else TheRandom().SeedFromClock(HostSystemFacts().UtcNow());
  for (auto& [sub, run] : commands_) {
    if (!sub->parsed()) continue;
    try {
      return run(ctx);
    } catch (const std::exception& e) {
      ctx.err << "quintara-cli: " << e.what() << "\n";
      return 1;
    }
  }
  return 1;
}

std::string OneLine(std::string text) {
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, " ");
  return text;
}

void PrintMessage(std::ostream& err, const std::string& text) {
  err << "quintara-cli: " << OneLine(text) << "\n";
}

void AddTypesCommand(CliApp& cli) {
  cli.AddCommand("types", "List the data types with their ordinals", [](CliContext& ctx) {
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
}

}  // namespace qz
