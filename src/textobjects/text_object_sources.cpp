// The hooks that make TextObject columns take their values from the text object cache: the
// build run's loader and filler, the direct export's preparation and cell source.
#include <memory>

#include "buildgrid/fill_run.h"
#include "buildgrid/generate_column.h"
#include "export/data_cell.h"
#include "platform/prompter.h"
#include "profile/data_types.h"
#include "settings/settings.h"
#include "textobjects/text_object_load.h"
#include "textobjects/text_object_settings.h"

namespace qz {

namespace {

bool HasTextObjects(const DataProfile& profile) {
  return profile.ContainsType(TypeName(TSelectTypez::TextObject));
}

void ShowMessages(const TextObjectLoadReport& report, Prompter* prompter) {
  if (!prompter) return;
  for (const auto& m : report.messages) prompter->Fail(m);
}

bool LoadForBuild(const DataProfile& profile, int n, Progress& progress, Prompter* prompter,
                  ErrorLog& log) {
  TextObjectLoadReport report = LoadTextObjects(profile, n, TheTextObjectCache(), progress, log);
  if (report.ok) return true;
  ShowMessages(report, prompter);
  if (prompter) prompter->Fail(kErrorLoadingTextObjectsBuild);
  return false;
}

bool FillFromCache(const DataProfile& profile, int column, int data_row, const std::string&, int n,
                   BuildStore& store, Progress& progress, const FillContext& fill) {
  const TextObjectColumn* source = TheTextObjectCache().Find(profile.Text(Col::Format, data_row),
                                                             profile.Text(Col::Start, data_row));
  if (!source) {
    // Never an empty column that looks made: the run stops with the reason in the log.
    fill.log.Add(ErrorKind::Integer, TextObjectPath(profile.Text(Col::Format, data_row)) +
                                         " column " + profile.Text(Col::Start, data_row) +
                                         " was not loaded");
    progress.Stop();
    return false;
  }
  TextObjectValues values(*source, TheSettings().restart_text_object);
  progress.SetRowBar(0);
  for (int r = 1; r <= n; ++r) {
    store.SetCellText(column, r, values.Value(r));
    progress.SetRowBar(static_cast<int>(static_cast<std::int64_t>(r) * 100 / n));
    progress.Pump();
  }
  return true;
}

bool PrepareForExport(const DataProfile& profile, std::int64_t rows, Prompter* prompter,
                      Progress& progress, ErrorLog& log, std::string& error) {
  if (!HasTextObjects(profile)) return true;
  TextObjectLoadReport report = LoadTextObjects(profile, rows, TheTextObjectCache(), progress, log);
  if (!report.any_head && report.messages.empty() && prompter) prompter->Beep();
  if (!report.ok) {
    ShowMessages(report, prompter);
    error = kErrorLoadingTextObjects;
    // Without a person the loader's own message goes with it.
    if (!prompter && !report.messages.empty()) error += ": " + report.messages.front();
    return false;
  }
  if (TheSettings().restart_text_object) return true;
  for (const auto& source : report.sources) {
    if (source.rows >= rows) continue;
    // Asked once per run: the first short object speaks for all.
    if (prompter) prompter->Beep();
    if (!prompter ||
        !prompter->AskYesNo(TextObjectShortageQuestion(source.format, source.rows, rows))) {
      error = kInsufficientTextObjectRows;
      return false;
    }
    break;
  }
  return true;
}

class CacheSource : public CellSource {
 public:
  CacheSource(const TextObjectColumn& column, bool restart) : values_(column, restart) {}
  void Value(std::int64_t row, std::string& out) override { out.assign(values_.Value(row)); }

 private:
  TextObjectValues values_;
};

}  // namespace

void UseTextObjects() {
  SetTextObjectLoader(LoadForBuild);
  RegisterRowKindFiller(kTextObjectFiller, FillFromCache);
  RegisterExportPreparation(PrepareForExport);
  RegisterExportInputFiles(TextObjectFiles);
  RegisterCellSource(
      "TextObject", [](const ExportColumn& column, std::int64_t, const GenerationContext&) {
        const TextObjectColumn* source =
            TheTextObjectCache().Find(column.rule.format, column.rule.start);
        if (!source)
          throw std::runtime_error(TextObjectPath(column.rule.format) + " column " +
                                   column.rule.start + " was not loaded");
        return std::unique_ptr<CellSource>(
            std::make_unique<CacheSource>(*source, TheSettings().restart_text_object));
      });
}

}  // namespace qz
