/*
 * Runs a build's fill: it prepares the column sources, then generates each profile row into its
 * column of the store, updating progress and checking memory after each column. Environment parts
 * left unset fall back to the process's own context, log and sources. An escaped generator error,
 * Abort on low memory or Cancel ends the loop with the stopped message.
 */
#include "buildgrid/fill_run.h"

#include "buildgrid/generate_column.h"
#include "platform/error_log.h"
#include "profile/data_types.h"

namespace qz {

namespace {
// The env's text-object loader when it has one, else the column sources' preparation.
bool PrepareSources(const DataProfile& profile, int n, Progress& progress, const FillRunEnv& env,
                    const ColumnSources& sources, ErrorLog& log) {
  // When a loader is set, it runs only if some row has the text-object type.
  if (env.load_text_objects)
    return !profile.ContainsType(TypeName(TSelectTypez::TextObject)) || env.load_text_objects();
  std::string error;
  return sources.Prepare({profile, n, RunKind::Build, env.prompter, progress, log}, error);
}

// Logs an error that escaped the generator of the column, under the kind of its type.
void LogEscapedError(const DataProfile& profile, int column, const char* what, ErrorLog& log) {
  auto type = TypeFromName(profile.Text(Col::Type, profile.DataRowAt(column)));
  // An unknown type name is logged under ExternalFile.
  ErrorKind kind = type ? ErrorKindOfType(*type) : ErrorKind::ExternalFile;
  log.Add(kind, what);
}
}  // namespace

FillRunResult RunFill(const DataProfile& profile, int n, BuildStore& store, Progress& progress,
                      const FillRunEnv& env) {
  FillRunResult result;
  const GenerationContext ctx = env.context ? *env.context : DefaultGenerationContext();
  ErrorLog& log = env.log ? *env.log : TheErrorLog();
  const ColumnSources& sources = env.sources ? *env.sources : TheColumnSources();
  int columns = profile.RowCount();
  progress.SetColumnBar(0);
  store.SetBounds(columns, n);
  // Bounds are set before preparation, so a failed preparation still leaves them at columns by n.
  if (!PrepareSources(profile, n, progress, env, sources, log)) {
    if (env.prompter) env.prompter->Beep();
    result.text_objects_failed = true;
    progress.Stop();
    return result;
  }
  bool ignore_memory = false;
  for (int a = 1; a <= columns; ++a) {
    if (n > 0) {
      try {
        MakeColumn(profile, a, n, store, progress, ctx, log, sources);
      } catch (const std::exception& e) {
        LogEscapedError(profile, a, e.what(), log);
        // Stopping the progress makes the check below end the run as stopped.
        progress.Stop();
      }
    }
    result.columns_made = a;
    // For column 3 of 8 the bar shows 37 percent. A profile with no rows never enters this loop.
    progress.SetColumnBar(a * 100 / columns);
    progress.Pump();
    if (!ignore_memory && progress.Running() && env.facts && IsMemoryLow(*env.facts, env.memory)) {
      if (env.release_mouse) env.release_mouse();
      // Without a prompter the answer is Abort, and after Ignore the memory is not checked again.
      Answer answer = env.prompter
                          ? AskLowMemory(*env.facts, env.memory, *env.prompter, env.thousands)
                          : Answer::Abort;
      if (answer == Answer::Abort) {
        progress.Stop();
      } else {
        ignore_memory = true;
        if (env.confine_mouse) env.confine_mouse();
      }
    }
    if (!progress.Running()) {
      if (env.on_stop) env.on_stop();
      result.stopped = true;
      if (env.prompter) env.prompter->Warn(kStoppedCreatingData);
      break;
    }
  }
  progress.Stop();
  return result;
}

}  // namespace qz
