// quintara-cli check and make: the build run without a window.
#include "cli/build_commands.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "buildgrid/build_settings.h"
#include "cli/terminal_progress.h"
#include "buildgrid/build_store.h"
#include "buildgrid/fill_run.h"
#include "buildgrid/store_text.h"
#include "platform/regional.h"
#include "platform/settings_store.h"
#include "platform/system_facts.h"
#include "profile/completeness.h"
#include "profile/data_profile.h"
#include "profile/profile_file.h"

namespace qz {

namespace {

// Where a person would be asked, the CLI prints the text on stderr and answers from --yes:
// Yes / Ignore with it, No / Abort without it.
class CliPrompter : public Prompter {
 public:
  CliPrompter(std::ostream& err, bool yes) : err_(err), yes_(yes) {}
  Answer Message(MessageKind, const std::string& text, Buttons buttons,
                 const std::string&) override {
    PrintMessage(err_, text);
    switch (buttons) {
      case Buttons::YesNo:
        return yes_ ? Answer::Yes : Answer::No;
      case Buttons::AbortIgnore:
        return yes_ ? Answer::Ignore : Answer::Abort;
      case Buttons::OkCancel:
        return yes_ ? Answer::Ok : Answer::Cancel;
      case Buttons::Ok:
        break;
    }
    return Answer::Ok;
  }
  std::optional<std::string> Input(const std::string&, const std::string&,
                                   const std::string&) override {
    return std::nullopt;
  }
  int Choice(const std::string&, const std::string&, const std::vector<std::string>&,
             const std::vector<std::string>&) override {
    return 0;
  }
  std::optional<std::string> OpenFile(const std::string&, const std::vector<FileFilter>&,
                                      const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> SaveFile(const std::string&, const std::vector<FileFilter>&,
                                      const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override {
    return std::nullopt;
  }

 private:
  std::ostream& err_;
  bool yes_;
};

bool LoadProfile(const std::string& path, DataProfile& profile, CliContext& ctx) {
  std::string error;
  if (LoadProfileFile(path, profile, &error)) return true;
  ctx.err << error << "\n";
  return false;
}

struct MakeOptions {
  std::string profile;
  int rows = 0;
  std::string output;
  bool yes = false;
};

}  // namespace

void AddBuildCommands(CliApp& cli) {
  static std::string check_profile;
  CLI::App* check = cli.AddCommand(
      "check", "Check a profile as Make does; exit 0 when complete", [](CliContext& ctx) {
        // The profile is large (2500 cells); keep it off the stack.
        auto owned = std::make_unique<DataProfile>();
        DataProfile& profile = *owned;
        if (!LoadProfile(check_profile, profile, ctx)) return 1;
        CellMarks marks;
        CompletenessCode code = ProfileCompleteness(profile, SystemRegional().Read(), marks);
        if (code != CompletenessCode::Complete) {
          ctx.out << OneLine(CompletenessMessage(code).text) << "\n";
          return 1;
        }
        if (profile.HasDuplicateNames()) {
          ctx.out << kDuplicateNamesQuestion << "\n";
          return 1;
        }
        ctx.out << "complete\n";
        return 0;
      });
  check->add_option("profile", check_profile, "Profile file (.qzd or .qzo)")->required();

  static MakeOptions make_options;
  CLI::App* make =
      cli.AddCommand("make", "Make rows into the build store and write them as tab-separated text",
                     [](CliContext& ctx) {
                       MakeOptions& o = make_options;
                       auto owned = std::make_unique<DataProfile>();
                       DataProfile& profile = *owned;
                       if (!LoadProfile(o.profile, profile, ctx)) return 1;
                       CliPrompter prompter(ctx.err, o.yes);
                       RegionalChars regional = SystemRegional().Read();
                       CellMarks marks;
                       if (!CheckBeforeBuild(profile, regional, marks, prompter)) return 1;
                       BuildSettings build_settings(ReadStoredSettings(TheSettingsStore()));
                       HostSystemFacts facts;
                       FillRunEnv env;
                       env.prompter = &prompter;
                       env.facts = &facts;
                       env.memory = build_settings.memory;
                       env.thousands = regional.thousands;
                       BuildStore& store = TheBuildStore();
                       TerminalProgress progress(ctx.err);
                       progress.Start();
                       FillRunResult result;
                       {
                         InterruptGuard interrupt;
                         result = RunFill(profile, o.rows, store, progress, env);
                       }
                       progress.Done();
                       std::string error = WriteStoreTextFile(store, profile, o.rows, o.output);
                       if (!error.empty()) {
                         ctx.err << "quintara-cli: " << error << "\n";
                         return 1;
                       }
                       return result.stopped || result.text_objects_failed ? 1 : 0;
                     });
  make->add_option("profile", make_options.profile, "Profile file (.qzd or .qzo)")->required();
  make->add_option("--rows", make_options.rows, "Number of rows (0 to 100000)")
      ->required()
      ->check(CLI::Range(0, kMaxBuildRows));
  make->add_option("-o,--output", make_options.output, "Output text file")->required();
  make->add_flag("--yes", make_options.yes,
                 "Answer Yes to questions (duplicate names) and Ignore to low memory");
}

}  // namespace qz
