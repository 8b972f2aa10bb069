#include "database/stage2.h"

#include <filesystem>

#include "database/table_export.h"
#include "export/export_writer.h"
#include "profile/completeness.h"
#include "profile/profile_file.h"

namespace qz {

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

void StageOne(AutoObject& o, DataProfile& profile, Stage2Environment& env) {
  std::optional<std::int64_t> rows = GivenRecordCount(o.recs);
  if (!rows && env.ask_rows) rows = env.ask_rows(o);
  if (!rows) throw Stage2Stop("User cancelled Automation");
  std::string error;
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
  ExportEnvironment export_env;
  export_env.input_files = {o.profile};
  ExportResult result =
      ExportToFile(profile, AutomationExportSettings(*rows), path, env.progress, export_env);
  if (!result.written) {
    ShowExportResult(env.prompter, result);
    throw Stage2Stop("Stage 2 Automation Error in DirectIO");
  }
  o.source = path;
  o.id = kIdReady;
  o.loaded = 1;
}

}  // namespace

Stage2Result RunStage2(std::vector<AutoObject>& objects, DataProfile& profile,
                       Stage2Environment& env) {
  Stage2Result result;
  if (profile.RowCount() > 0 && env.new_layout) env.new_layout();
  try {
    for (std::size_t i = 0; i < objects.size(); ++i) {
      AutoObject& o = objects[i];
      if (env.running && !*env.running) throw Stage2Stop("User cancelled Automation");
      std::error_code ec;
      if (!std::filesystem::exists(o.profile, ec))
        throw Stage2Stop(o.profile + " automation file not found");
      if (o.id != kIdWaiting) continue;
      StageOne(o, profile, env);
      bool more = false;
      for (std::size_t k = i + 1; k < objects.size(); ++k)
        more = more || objects[k].id == kIdWaiting;
      if (env.mode == AutomateMode::Confirm && more &&
          !env.prompter.AskYesNo("Process next object?\r\nClick No to abort!"))
        return result;
    }
  } catch (const Stage2Stop& e) {
    result.error = e.what();
    env.prompter.Fail(result.error);
    return result;
  }
  env.prompter.Inform("Commence Data Pumping");
  if (env.new_layout) env.new_layout();
  result.completed = true;
  return result;
}

}  // namespace qz
