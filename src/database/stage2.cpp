/*
 * Stages each waiting automation object. Its record count comes from Auto.#Recs or from ask_rows,
 * its profile is loaded and checked for completeness, and the direct export writes its
 * tab-separated source, after which the object points at that source and is marked ready. RunFiles
 * gathers the run's inputs and records which object owns which source, so that no two objects
 * claim one file. Any Stage2Stop ends the run, and its message is shown through the prompter.
 * completed is set only when the loop gets past every object.
 */
#include "database/stage2.h"

#include <filesystem>
#include <map>

#include "database/table_export.h"
#include "export/export_writer.h"
#include "profile/completeness.h"
#include "profile/profile_file.h"

namespace qz {

// Tab-separated with no text delimiter and no header row; rows is the record count handed to the
// export.
ExportSettings AutomationExportSettings(std::int64_t rows) {
  ExportSettings s;
  s.layout = ExportLayout::Delimited;
  s.separator = "\t";
  s.text_delimiter = "";
  s.header = false;
  s.automation = true;
  s.rows = rows;
  return s;
}

// An empty folder means the current directory at the time of the call.
std::string SourcePathFor(const std::string& folder, const std::string& object) {
  std::filesystem::path dir =
      folder.empty() ? std::filesystem::current_path() : std::filesystem::path(folder);
  // The object is a table's name from the database: it names a file in the folder, no more.
  return (dir / (TableFileStem(object) + ".qzs")).string();
}

namespace {

struct Stage2Stop : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A path as the file it names, so that two spellings of one file compare equal.
std::string FileKey(const std::string& path) {
  // weakly_canonical resolves the part of the path that exists; on error the lexical normal form
  // is used, so "a/./b.qzs" and "a/b.qzs" still meet as one key.
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
  return (ec ? std::filesystem::path(path).lexically_normal() : p).string();
}

// The files the run reads or has written, each with the object it belongs to; a source is
// never written over one of them.
class RunFiles {
 public:
  RunFiles(const std::vector<AutoObject>& objects, const Stage2Environment& env)
      : inputs_(env.input_files) {
    for (const AutoObject& o : objects) {
      if (!o.profile.empty()) inputs_.push_back(o.profile);
      // Only objects already past waiting start out owning their source; waiting objects claim
      // theirs later, through Take in StageOne.
      if (o.id != kIdWaiting && o.HasSource()) {
        inputs_.push_back(o.source);
        owner_.emplace(FileKey(o.source), o.object);
      }
    }
  }
  // Throws the stop when path belongs to another object of the run; else takes it for o.
  void Take(const std::string& path, const AutoObject& o) {
    // emplace leaves an existing entry untouched and reports fresh as false, so the second object
    // to claim a file stops the run before anything is written.
    auto [at, fresh] = owner_.emplace(FileKey(path), o.object);
    if (!fresh)
      throw Stage2Stop("The source " + path + " of " + o.object + " holds the object " +
                       at->second + " of this run");
  }
  const std::vector<std::string>& Inputs() const { return inputs_; }

 private:
  std::vector<std::string> inputs_;
  std::map<std::string, std::string> owner_;
};

void StageOne(AutoObject& o, DataProfile& profile, Stage2Environment& env, RunFiles& files) {
  // The count from o.recs wins; ask_rows is asked only when o.recs gives none, and a nullopt from
  // both stops the run with the cancel message.
  std::optional<std::int64_t> rows = GivenRecordCount(o.recs);
  if (!rows && env.ask_rows) rows = env.ask_rows(o);
  if (!rows) throw Stage2Stop("User cancelled Automation");
  std::string error;
  // A profile that fails to load and a profile with zero rows stop the run alike.
  if (!LoadProfileFile(o.profile, profile, &error) || profile.RowCount() == 0)
    throw Stage2Stop("Invalid ProfileGrid Rows");
  CellMarks marks;
  const CompletenessCode code =
      ProfileCompleteness(profile, env.regional, marks, CompletenessFor::Export);
  if (code != CompletenessCode::Complete) {
    env.prompter.Fail(CompletenessMessage(code).text);
    throw Stage2Stop("Stage 2 Automation Error in DirectIO");
  }
  const std::string path = SourcePathFor(env.output_folder, o.object);
  // The path is claimed before the export runs, so a clash stops the run without touching the
  // file.
  files.Take(path, o);
  ExportEnvironment export_env;
  // The export receives the input list RunFiles built from the environment and the objects.
  export_env.input_files = files.Inputs();
  ExportResult result =
      ExportToFile(profile, AutomationExportSettings(*rows), path, env.progress, export_env);
  if (!result.written) {
    ShowExportResult(env.prompter, result);
    throw Stage2Stop("Stage 2 Automation Error in DirectIO");
  }
  // The object is switched to its source and marked ready only after the export reports that the
  // file was written.
  o.source = path;
  o.id = kIdReady;
  o.loaded = 1;
}

}  // namespace

Stage2Result RunStage2(std::vector<AutoObject>& objects, DataProfile& profile,
                       Stage2Environment& env) {
  Stage2Result result;
  // The profile grid is cleared before the run only when it holds rows.
  if (profile.RowCount() > 0 && env.new_layout) env.new_layout();
  try {
    RunFiles files(objects, env);
    for (std::size_t i = 0; i < objects.size(); ++i) {
      AutoObject& o = objects[i];
      // running is read only between objects, so a stop requested during an export takes effect at
      // the next object.
      if (env.running && !*env.running) throw Stage2Stop("User cancelled Automation");
      std::error_code ec;
      // This check runs for every object, ready or not, so a missing profile file stops the run
      // even for an object that needs no staging.
      if (!std::filesystem::exists(o.profile, ec))
        throw Stage2Stop(o.profile + " automation file not found");
      if (o.id != kIdWaiting) continue;
      StageOne(o, profile, env, files);
      bool more = false;
      // more becomes true when any later object is still waiting, so Confirm mode asks only when
      // another object is left to stage; answering No returns with no error and completed false.
      for (std::size_t k = i + 1; k < objects.size(); ++k)
        more = more || objects[k].id == kIdWaiting;
      if (env.mode == AutomateMode::Confirm && more &&
          !env.prompter.AskYesNo("Process next object?\r\nClick No to abort!"))
        return result;
    }
  } catch (const Stage2Stop& e) {
    result.error = e.what();
    // Every stop is shown through Fail, so the result's error is already on screen when the caller
    // gets it.
    env.prompter.Fail(result.error);
    return result;
  }
  env.prompter.Inform("Commence Data Pumping");
  // The grid is cleared again after success, which removes the last profile that StageOne loaded.
  if (env.new_layout) env.new_layout();
  result.completed = true;
  return result;
}

}  // namespace qz
