// quintara-cli check and make: the build run without a window.
#include "cli/build_commands.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "buildgrid/build_settings.h"
#include "buildgrid/build_store.h"
#include "buildgrid/fill_run.h"
#include "buildgrid/store_text.h"
#include "cli/terminal_progress.h"
#include "cli/text_object_options.h"
#include "export/grid_export.h"
#include "export/office_export.h"
#include "platform/byte_sink.h"
#include "platform/regional.h"
#include "platform/scratch_file.h"
#include "platform/settings_store.h"
#include "platform/system_facts.h"
#include "profile/completeness.h"
#include "profile/data_profile.h"
#include "profile/profile_file.h"
#include "settings/format_set.h"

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
      case Buttons::YesNoDefaultNo:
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

struct MakeOptions {
  std::string profile;
  int rows = 0;
  std::string output;
  bool yes = false;
  std::string layout;  // empty: tab-separated text; text, fixed or sql: the grid's exports
  std::string table;   // the SQL script's table (the profile's file name when empty)
  bool restart_text_objects = false;
};

// The grid export of the layout into sink, as the build window's exports write it with their
// first choices (comma, double quote, headings, "Text Only"; fixed widths from the profile).
// Returns what was left out of a workbook ("" when nothing was).
std::string WriteGridLayout(const MakeOptions& o, const DataProfile& profile,
                            const BuildStore& store, ByteSink& sink, Progress& progress) {
  const int columns = profile.RowCount();
  if (o.layout == "sql") {
    GridSqlSettings s;
    s.table = o.table.empty() ? std::filesystem::path(o.profile).stem().string() : o.table;
    s.terminator = ";";
    const auto cols = GridSqlColumns(profile);
    auto writer = MakeGridSqlWriter(profile, cols, s, ReduceCharsOf(ActiveFormatSet()));
    WriteGridRows(store, columns, o.rows, *writer, sink, progress);
    return {};
  }
  GridTextSettings s;
  const auto cols = ExportColumns(profile);
  if (o.layout == "xlsx" || o.layout == "docx") {
    // The office writers take a file name: they write a scratch file of ours, whose bytes go
    // to the target only when the package is whole and the run was not stopped.
    progress.Start();  // the writers stop when the run flag is cleared (Ctrl+C)
    ScratchFile scratch;
    if (scratch.Path().empty()) throw std::runtime_error("Cannot write " + o.output);
    const OfficeResult r =
        o.layout == "xlsx"
            ? WriteGridXlsx(store, cols, o.rows, scratch.Path(), SheetTarget{}, progress,
                            ReduceCharsOf(ActiveFormatSet()))
            : WriteGridDocx(store, cols, o.rows, scratch.Path(), DocxOptions{}, progress);
    if (!r.error.empty()) throw std::runtime_error(r.error);
    if (!InterruptGuard::Interrupted()) AppendFileBytes(sink, scratch.Path());
    if (r.cells_cut > 0)
      return std::string(kNotAllExported) + " " + std::to_string(r.cells_cut) +
             " texts longer than a cell's " + std::to_string(kMaxCellChars) +
             " characters were cut.";
    return {};
  }
  if (o.layout == "fixed") {
    s.fixed = true;
    for (const auto& c : cols) s.widths.push_back(c.width);
  }
  s.grouping.thousands = SystemRegional().Read().thousands;
  auto writer = MakeGridTextWriter(cols, s);
  WriteGridRows(store, columns, o.rows, *writer, sink, progress);
  return {};
}

// Make: the checks, the fill, then the text. The target is opened before the work, so a
// refused target ends the command at once; a fill that did not finish writes nothing.
int RunMakeCommand(const MakeOptions& o, CliContext& ctx) {
  // From the start: a stop asked for while loading ends the fill at once.
  InterruptGuard interrupt;
  auto owned = std::make_unique<DataProfile>();
  DataProfile& profile = *owned;
  if (!LoadCliProfile(o.profile, profile, ctx.err)) return 1;
  UseProfileTextObjects(o.profile, ctx.settings_file, o.restart_text_objects);
  CliPrompter prompter(ctx.err, o.yes);
  RegionalChars regional = SystemRegional().Read();
  CellMarks marks;
  if (!CheckBeforeBuild(profile, regional, marks, prompter)) return 1;
  BuildSettings build_settings(ReadStoredSettings(*ctx.store));
  HostSystemFacts facts;
  FillRunEnv env;
  env.prompter = &prompter;
  env.facts = &facts;
  env.memory = build_settings.memory;
  env.thousands = regional.thousands;
  std::unique_ptr<FileSink> sink;
  try {
    sink = std::make_unique<FileSink>(o.output, ProfileRunInputs(o.profile, profile));
  } catch (const std::exception& e) {
    PrintMessage(ctx.err, e.what());
    return 1;
  }
  // The command's own grid: nothing else in the process reads it.
  BuildStore store;
  TerminalProgress progress(ctx.err);
  progress.Start();
  std::size_t log_before = LogMark();
  FillRunResult result = RunFill(profile, o.rows, store, progress, env);
  progress.Done();
  PrintLogSince(ctx.err, log_before);
  if (result.stopped || result.text_objects_failed) {
    // Half-made columns are no output: the old file stays.
    sink->Discard();
    PrintMessage(ctx.err, "Stopped at column " + std::to_string(result.columns_made) + " of " +
                              std::to_string(profile.RowCount()) + "; nothing written to " +
                              o.output);
    return InterruptGuard::Interrupted() ? 130 : 1;
  }
  try {
    std::string left_out;
    if (o.layout.empty())
      WriteStoreText(store, profile, o.rows, *sink);
    else
      left_out = WriteGridLayout(o, profile, store, *sink, progress);
    if (InterruptGuard::Interrupted()) {
      // Stopped while writing: the old file stays, as after a stopped fill.
      sink->Discard();
      PrintMessage(ctx.err, "Stopped; nothing written to " + o.output);
      return 130;
    }
    sink->Commit();
    if (!left_out.empty()) PrintMessage(ctx.err, left_out);
  } catch (const std::exception& e) {
    PrintMessage(ctx.err, e.what());
    return 1;
  }
  return 0;
}

}  // namespace

void AddBuildCommands(CliApp& cli) {
  static std::string check_profile;
  CLI::App* check = cli.AddCommand(
      "check", "Check a profile as Make does; exit 0 when complete", [](CliContext& ctx) {
        // The profile is large (2500 cells); keep it off the stack.
        auto owned = std::make_unique<DataProfile>();
        DataProfile& profile = *owned;
        if (!LoadCliProfile(check_profile, profile, ctx.err)) return 1;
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
      cli.AddCommand("make",
                     "Make rows into the build store and write them as tab-separated text (a "
                     "tab or line break inside a value is written as a space, so each row "
                     "stays one line)",
                     [](CliContext& ctx) { return RunMakeCommand(make_options, ctx); });
  make->add_option("profile", make_options.profile, "Profile file (.qzd or .qzo)")->required();
  make->add_option("--rows", make_options.rows, "Number of rows (0 to 100000)")
      ->required()
      ->transform(Decimal())
      ->check(CLI::Range(0, kMaxBuildRows));
  make->add_option("-o,--output", make_options.output, "Output text file (- for standard output)")
      ->required();
  make->add_option(
          "--layout", make_options.layout,
          "Write the rows as the build window's exports do: text, fixed, sql, xlsx or docx")
      ->check(CLI::IsMember({"text", "fixed", "sql", "xlsx", "docx"}));
  make->add_option("--table", make_options.table, "Table name of the sql layout");
  make->add_flag("--yes", make_options.yes,
                 "Answer Yes to questions (duplicate names) and Ignore to low memory");
  make->add_flag("--restart-text-objects", make_options.restart_text_objects,
                 "Text objects start again after their last value (default: the setting)");
}

}  // namespace qz
