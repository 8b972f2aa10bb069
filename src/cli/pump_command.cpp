/*
 * Runs the pump subcommand. ObjectsFrom builds automation objects from a container file, or from
 * --table with --profile or --source. RunPumpCommand opens the database, runs stage 2 only when
 * some object is waiting, then pumps every object and prints one status line per object plus the
 * counters. PrintingPrompter echoes each box to stderr. Exit codes: 2 for missing objects, 1 for
 * an open or stage failure or any error or exception count, and 130 when the run is interrupted or
 * cancelled.
 */
#include "cli/pump_command.h"

#include <memory>

#include "cli/terminal_progress.h"
#include "database/automation.h"
#include "database/connection_string.h"
#include "database/pumping.h"
#include "database/stage2.h"
#include "platform/regional.h"
#include "platform/scripted_prompter.h"
#include "profile/data_profile.h"

namespace qz {

namespace {

// Every box goes to stderr as it is shown; questions take their default answers.
class PrintingPrompter : public ScriptedPrompter {
 public:
  explicit PrintingPrompter(std::ostream& err) : err_(err) {}
  // Each box is printed first, then answered with the scripted answer of the base class.
  Answer Message(MessageKind kind, const std::string& text, Buttons buttons,
                 const std::string& caption) override {
    PrintMessage(err_, text);
    return ScriptedPrompter::Message(kind, text, buttons, caption);
  }

 private:
  std::ostream& err_;
};

std::vector<AutoObject> ObjectsFrom(const PumpArgs& a, std::string& error) {
  if (!a.container.empty()) {
    // If the container fails to load, an empty list is returned with the error set by
    // LoadContainerFile. A container with no objects leaves the error empty, which produces the
    // "holds no automation objects" message.
    auto c = LoadContainerFile(a.container, &error);
    return c ? c->objects : std::vector<AutoObject>{};
  }
  if (a.table.empty()) {
    error = "--table is required without --container";
    return {};
  }
  AutoObject o;
  o.object = a.table;
  o.profile = a.profile;
  if (!a.source.empty()) {
    o.source = a.source;
    // A given source marks the object kIdReady. Without a source, a profile is required.
    o.id = kIdReady;
  } else if (a.profile.empty()) {
    error = "--profile or --source is required";
    return {};
  }
  // recs is set only for a positive --rows; otherwise it keeps whatever default AutoObject gives
  // it.
  if (a.rows > 0) o.recs = std::to_string(a.rows);
  return {o};
}

}  // namespace

int RunPumpCommand(const PumpArgs& a, const std::string& connection, CliContext& ctx) {
  InterruptGuard interrupt;
  std::string error;
  std::vector<AutoObject> objects = ObjectsFrom(a, error);
  if (objects.empty()) {
    PrintMessage(ctx.err, error.empty() ? "The container holds no automation objects" : error);
    return 2;
  }
  // A source given without a profile is checked against the table alone.
  for (AutoObject& o : objects)
    if (o.profile.empty() && o.HasSource()) o.profile = o.source;
  DbConnection db;
  try {
    db.Open(connection);
  } catch (const DbError& e) {
    PrintMessage(ctx.err, e.what());
    return 1;
  }
  PrintingPrompter prompter(ctx.err);
  const RegionalChars regional = SystemRegional().Read();
  {
    TerminalProgress progress(ctx.err, a.rows);
    progress.Start();
    auto profile = std::make_unique<DataProfile>();
    Stage2Environment stage{prompter,
                            progress,
                            regional,
                            a.folder,
                            AutomateMode::Auto,
                            [&](const AutoObject& o) -> std::optional<std::int64_t> {
                              // The stage asks this callback for a row count per object. Below 2
                              // it prints the requirement and returns nullopt.
                              if (a.rows >= 2) return a.rows;
                              PrintMessage(ctx.err,
                                           "--rows (2 or more) is required for " + o.object);
                              return std::nullopt;
                            },
                            {},
                            nullptr};
    // The database pumped into and the container are read by the run: never a source.
    for (const std::string& input : {db.DatabaseFile(), a.container})
      if (!input.empty()) stage.input_files.push_back(input);
    bool waiting = false;
    // Stage 2 runs only if some object is still kIdWaiting. The enclosing block ends the stage's
    // progress before the pump's own progress begins.
    for (const AutoObject& o : objects) waiting = waiting || o.id == kIdWaiting;
    if (waiting) {
      Stage2Result staged = RunStage2(objects, *profile, stage);
      progress.Done();
      if (!staged.completed) return InterruptGuard::Interrupted() ? 130 : 1;
    }
  }
  TerminalProgress progress(ctx.err, 0);
  PumpEnvironment env{prompter, progress};
  env.chars = PumpCharsOf(regional);
  env.batch_rows = a.batch;
  PumpState state;
  RunPump(objects, db, env, state);
  progress.Done();
  for (const PumpStatusRow& r : state.rows)
    ctx.out << r.object << '\t' << r.status << '\t' << r.records << '\n';
  ctx.out << "Errors " << state.counters.errors << ", Exceptions " << state.counters.exceptions
          << ", Object Records " << state.counters.object_records << ", Total Records "
          << state.counters.total_records << '\n';
  if (state.cancelled) return 130;
  // Any error or exception counted by the pump gives exit 1, even when every object printed a
  // status.
  return state.counters.errors || state.counters.exceptions ? 1 : 0;
}

}  // namespace qz
