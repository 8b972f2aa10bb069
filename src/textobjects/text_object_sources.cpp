/*
 * Supplies the values of TextObject profile columns from a shared TextObjectCache. Prepare runs
 * once per build or export and loads every object of the profile into the cache. A build then
 * reads them back through FillColumn, and an export through MakeCells, both looking an object up
 * by its Format and Start. A load failure, or an object too short for the rows wanted, ends the
 * run with a message to the prompter or a reason in error. The RestartTextObject setting is read
 * at each call and passed on to TextObjectValues.
 */
#include "textobjects/text_object_sources.h"

#include <memory>
#include <stdexcept>

#include "buildgrid/build_store.h"
#include "platform/prompter.h"
#include "profile/data_types.h"
#include "textobjects/text_object_load.h"
#include "textobjects/text_object_settings.h"

namespace qz {

namespace {

bool HasTextObjects(const DataProfile& profile) {
  return profile.ContainsType(TypeName(TSelectTypez::TextObject));
}

// With no prompter the loader's messages are not shown here.
void ShowMessages(const TextObjectLoadReport& report, Prompter* prompter) {
  if (!prompter) return;
  for (const auto& m : report.messages) prompter->Fail(m);
}

// Wraps one export column's TextObjectValues, so every call to Value reads the next requested row
// from the cache.
class CacheSource : public CellSource {
 public:
  CacheSource(const TextObjectColumn& column, bool restart) : values_(column, restart) {}
  void Value(std::int64_t row, std::string& out) override { out.assign(values_.Value(row)); }

 private:
  TextObjectValues values_;
};

}  // namespace

TextObjectColumns::TextObjectColumns(TextObjectCache& cache, const Settings& settings)
    : cache_(cache), settings_(settings) {}

bool TextObjectColumns::Prepare(const SourceRun& run, std::string& error) {
  // A profile without TextObject rows loads nothing and passes.
  if (!HasTextObjects(run.profile)) return true;
  TextObjectLoadReport report =
      LoadTextObjects(run.profile, run.rows, cache_, run.progress, run.log);
  return run.kind == RunKind::Build ? FinishBuildLoad(report, run.prompter)
                                    : FinishExportLoad(report, run, error);
}

bool TextObjectColumns::FinishBuildLoad(const TextObjectLoadReport& report,
                                        Prompter* prompter) const {
  if (report.ok) return true;
  ShowMessages(report, prompter);
  if (prompter) prompter->Fail(kErrorLoadingTextObjectsBuild);
  return false;
}

bool TextObjectColumns::FinishExportLoad(const TextObjectLoadReport& report, const SourceRun& run,
                                         std::string& error) const {
  Prompter* prompter = run.prompter;
  // The beep fires when the load found no head row and gave no message, and only when someone is
  // there to hear it.
  if (!report.any_head && report.messages.empty() && prompter) prompter->Beep();
  if (!report.ok) {
    ShowMessages(report, prompter);
    error = kErrorLoadingTextObjects;
    // Without a person the loader's own message goes with it.
    if (!prompter && !report.messages.empty()) error += ": " + report.messages.front();
    return false;
  }
  if (settings_.restart_text_object) return true;
  for (const auto& source : report.sources) {
    // Only an object holding fewer rows than the run asks for leads to the question.
    if (source.rows >= run.rows) continue;
    // Asked once per run: the first short object speaks for all.
    if (prompter) prompter->Beep();
    // Without a prompter a short object always fails the export, because nobody can answer the
    // question.
    if (!prompter ||
        !prompter->AskYesNo(TextObjectShortageQuestion(source.format, source.rows, run.rows))) {
      error = kInsufficientTextObjectRows;
      return false;
    }
    // A single "yes" accepts every other short object as well.
    break;
  }
  return true;
}

std::vector<std::string> TextObjectColumns::InputFiles(const DataProfile& profile) const {
  return TextObjectFiles(profile);
}

bool TextObjectColumns::FillColumn(const ColumnFill& fill) {
  const DataProfile& profile = fill.profile;
  const int data_row = fill.data_row;
  // The object is keyed by the data row's Format and Start cells, the same key that MakeCells
  // uses.
  const TextObjectColumn* source =
      cache_.Find(profile.Text(Col::Format, data_row), profile.Text(Col::Start, data_row));
  if (!source) {
    // Never an empty column that looks made: the run stops with the reason in the log.
    fill.log.Add(ErrorKind::Integer, TextObjectPath(profile.Text(Col::Format, data_row)) +
                                         " column " + profile.Text(Col::Start, data_row) +
                                         " was not loaded");
    // Stopping the progress ends the whole build, not only this column.
    fill.progress.Stop();
    return false;
  }
  TextObjectValues values(*source, settings_.restart_text_object);
  fill.progress.SetRowBar(0);
  for (int r = 1; r <= fill.n; ++r) {
    fill.store.SetCellText(fill.column, r, values.Value(r));
    // The product is computed in 64 bits so r * 100 cannot overflow; for example, r = 3 and n = 4
    // give 75. When n is 0 the loop does not run, so there is no division by zero.
    fill.progress.SetRowBar(static_cast<int>(static_cast<std::int64_t>(r) * 100 / fill.n));
    fill.progress.Pump();
  }
  return true;
}

std::unique_ptr<CellSource> TextObjectColumns::MakeCells(const ExportColumn& column, std::int64_t,
                                                         const GenerationContext&) {
  const TextObjectColumn* source = cache_.Find(column.rule.format, column.rule.start);
  // Unlike FillColumn, an export reports a missing object by throwing.
  if (!source)
    throw std::runtime_error(TextObjectPath(column.rule.format) + " column " + column.rule.start +
                             " was not loaded");
  return std::make_unique<CacheSource>(*source, settings_.restart_text_object);
}

void UseTextObjects(ColumnSources& sources, TextObjectCache& cache, const Settings& settings) {
  // One shared instance serves every TextObject column, and each one holds references to cache and
  // settings.
  sources.Register(TypeName(TSelectTypez::TextObject),
                   std::make_shared<TextObjectColumns>(cache, settings));
}

}  // namespace qz
