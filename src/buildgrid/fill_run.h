#pragma once
// The fill run of a build: column after column into the build store, in display order, with
// the column bar, the run flag and the low-memory test after every column. UI-free: the
// build window and quintara-cli both drive it.
#include <functional>
#include <optional>

#include "buildgrid/build_store.h"
#include "generation/row_kind_dispatch.h"
#include "generation/value_generator.h"
#include "platform/error_log.h"
#include "platform/messages.h"
#include "platform/progress.h"
#include "platform/prompter.h"
#include "platform/system_facts.h"
#include "profile/data_profile.h"
#include "profile/memory_check.h"

namespace qz {

// What a fill run draws on besides the profile, the store and the progress.
struct FillRunEnv {
  Prompter* prompter = nullptr;        // the low-memory question and the stopped message
  const SystemFacts* facts = nullptr;  // memory status; nullptr skips the memory test
  MemorySettings memory;
  char thousands = ',';  // grouping of the memory amount
  // Loads the text-object sources when a row has the type TextObject; false on failure.
  // Unset: the column sources prepare the run.
  std::function<bool()> load_text_objects;
  // The mouse is released around the low-memory question and confined again after Ignore.
  std::function<void()> release_mouse;
  std::function<void()> confine_mouse;
  // Called before the stopped message (the desktop restores a minimised application).
  std::function<void()> on_stop;
  // The run's parts; an unset one is the process's own (the one start-up set up).
  std::optional<GenerationContext> context;  // nullopt: DefaultGenerationContext()
  ErrorLog* log = nullptr;                   // nullptr: TheErrorLog()
  const ColumnSources* sources = nullptr;    // nullptr: TheColumnSources()
};

struct FillRunResult {
  int columns_made = 0;              // columns 1..columns_made were made (fully or until a failure)
  bool stopped = false;              // Cancel, Abort on low memory, or a failing generator
  bool text_objects_failed = false;  // a column source's preparation (the text objects' load)
};

// Sets the column bar to 0, makes columns 1..P of rows 1..n (P = the profile's row count)
// and clears the run flag at the end. The caller sets the run flag when it shows the progress
// (a stop asked for before the first column then still counts). A stopped run keeps the columns
// already made and shows the stopped message once. An error escaping a generator is logged
// and ends the run as stopped.
// Before the first column the column sources prepare the run (they show their own messages);
// a failed preparation makes nothing.

FillRunResult RunFill(const DataProfile& profile, int n, BuildStore& store, Progress& progress,
                      const FillRunEnv& env);

}  // namespace qz
