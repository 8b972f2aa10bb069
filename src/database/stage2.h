#pragma once
// Stage 2: for every automation object waiting for data, its profile is loaded and the direct
// export writes its automation source (.qzs: the data-file header, tab-separated values,
// no quotes); the object then points at the source and is ready for pumping.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/automation.h"
#include "export/export_settings.h"
#include "platform/progress.h"
#include "platform/prompter.h"
#include "platform/regional.h"
#include "profile/data_profile.h"

namespace qz {

struct Stage2Environment {
  Prompter& prompter;
  Progress& progress;
  RegionalChars regional;
  std::string output_folder;  // "" : the current folder
  AutomateMode mode = AutomateMode::Auto;
  // The record count of an object whose Auto.#Recs gives none; nullopt stops Stage 2.
  std::function<std::optional<std::int64_t>(const AutoObject&)> ask_rows;
  // The main window's new-layout command (clears the profile grid).
  std::function<void()> new_layout;
  // Cleared to stop between objects ("Stop Staging data?").
  const bool* running = nullptr;
  // The files the run reads besides the objects' profiles and sources (the SQLite database
  // pumped into, the container): never written as a source.
  std::vector<std::string> input_files{};
};

struct Stage2Result {
  bool completed = false;  // every object staged and the pumping set-up may follow
  std::string error;       // the stop message, shown already
};

// The export settings of an automation source.
ExportSettings AutomationExportSettings(std::int64_t rows);
// The source file of an object: TableFileStem(object) + ".qzs" in the folder (or the current
// folder).
std::string SourcePathFor(const std::string& folder, const std::string& object);

// Runs Stage 2 over the objects, loading each profile into profile. An object whose source
// file is another object's of the run (names that differ only in characters a file name cannot
// hold, one table listed twice, a source bound by hand) stops Stage 2 before it is written, and
// no input of the run is ever a source.
Stage2Result RunStage2(std::vector<AutoObject>& objects, DataProfile& profile,
                       Stage2Environment& env);

}  // namespace qz
