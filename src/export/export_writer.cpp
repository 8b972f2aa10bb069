/*
 * Keeps the registry of layouts and the common export frame. RunExport first checks unique columns
 * and prepares the column sources, ending before any byte when either fails. It then builds the
 * layout's writer, writes the opening lines (into a dropped sink for a later slice), skips the
 * rows before the slice, and feeds rows through a RowPipeline with progress every 256 rows.
 * ExportToFile wraps RunExport in a FileSink, adding a compressing sink when needed, and discards
 * or commits the file from the result's flags. ShowExportResult turns a result into prompter
 * boxes.
 */
#include "export/export_writer.h"

#include <algorithm>
#include <cstring>

#include "export/compressed_sink.h"
#include "export/quote_doubling.h"
#include "export/row_pipeline.h"
#include "generation/field_attributes.h"
#include "platform/messages.h"
#include "platform/run_result.h"
#include "settings/format_set.h"

namespace qz {

const std::vector<LayoutInfo>& ExportLayouts() {
  static const std::vector<LayoutInfo> layouts = {
      {ExportLayout::Delimited, "delimited", "DelimExport",
       [](const WriterInput& in) { return MakeDelimWriter(in, false); }},
      {ExportLayout::Csv, "csv", "CSVExport",
       [](const WriterInput& in) { return MakeDelimWriter(in, true); }},
      {ExportLayout::FixedWidth, "fixed", "FixWide", MakeFixWideWriter},
      {ExportLayout::Sql, "sql", "SQLExport", MakeSqlWriter},
      {ExportLayout::Xml, "xml", "XMLExport", MakeXmlWriter},
      {ExportLayout::Jsonl, "jsonl", "JSONLExport", MakeJsonlWriter},
  };
  return layouts;
}

const LayoutInfo& LayoutOf(ExportLayout layout) {
  for (const auto& l : ExportLayouts())
    if (l.layout == layout) return l;
  // An unknown layout value falls back to the first entry, Delimited.
  return ExportLayouts().front();
}

const LayoutInfo* LayoutByKey(const std::string& key) {
  for (const auto& l : ExportLayouts())
    if (key == l.key) return &l;
  return nullptr;
}

ReduceChars ReduceCharsOf(const FormatSet& formats) {
  return {formats.decimal,   formats.date_separator, formats.time_separator,
          formats.thousands, formats.currency,       formats.am,
          formats.pm};
}

void AppendEscaped(ByteSink& sink, std::string_view text, std::string_view quote) {
  if (quote.empty()) {
    sink.Append(text);
    return;
  }
  // Reserves twice the text length, at least 8, which is room for the case where every character
  // is a quote; only quote's first character is doubled, so a"b with quote " is written as a""b
  // and the sink advances 4 bytes.
  char* out = sink.Reserve(std::max<std::size_t>(2 * text.size(), 8));
  sink.Advance(static_cast<std::size_t>(CopyDoublingQuotes(out, text, quote.front()) - out));
}

namespace {

constexpr std::int64_t kReportEvery = 256;  // rows between progress reports

void Report(Progress& progress, std::int64_t row, std::int64_t n, const ExportEnvironment& env) {
  // The row bar is a percentage: row 128 of 512 gives 25; n of 0 gives 0 rather than dividing by
  // zero.
  progress.SetRowBar(n > 0 ? static_cast<int>(row * 100 / n) : 0);
  progress.SetColumnBar(100);
  if (env.on_rows) env.on_rows(row);
  progress.Pump();
}

}  // namespace

ExportResult RunExport(const DataProfile& profile, const ExportSettings& settings, ByteSink& sink,
                       Progress& progress, const ExportEnvironment& env) {
  ExportResult result;
  const LayoutInfo& layout = LayoutOf(settings.layout);
  // Each unset part of env falls back to the process's own, and a given registry overrides the
  // context's.
  GenerationContext ctx = env.context ? *env.context : DefaultGenerationContext();
  if (env.registry) ctx.registry = env.registry;
  ErrorLog& log = env.log ? *env.log : TheErrorLog();
  const ColumnSources& sources = env.sources ? *env.sources : TheColumnSources();
  progress.SetRowBar(0);
  progress.SetColumnBar(0);
  progress.Start();
  {
    // Unique rows whose values are fewer than the rows asked end the run before a byte.
    std::string error;
    // Every unique-space problem is joined with newlines into one error; not_started makes
    // ExportToFile discard the file.
    for (const UniqueProblem& problem : CheckUniqueSpaces(profile, settings.rows, ctx, sources))
      error += (error.empty() ? "" : "\n") + problem.message;
    if (!error.empty()) {
      result.error = error;
      result.not_started = true;
      progress.Stop();
      return result;
    }
  }
  {
    std::string error;
    const SourceRun run{profile, settings.rows, RunKind::Export, env.prompter, progress, log};
    if (!sources.Prepare(run, error)) {
      result.error = error;
      result.not_started = true;
      progress.Stop();
      return result;
    }
  }
  std::unique_ptr<ExportWriter> writer;
  try {
    DataCellState state(profile, settings.rows, ctx, log, sources);
    WriterInput input{profile, state.Columns(), settings, ReduceCharsOf(ctx.formats)};
    writer = layout.create(input);
    // first is at least 1 and last is capped at settings.rows, with last_row 0 meaning the run's
    // end. With 1000 rows, first 201 and last 400 give n 200; first 900 and last 0 give n 101;
    // first beyond last gives n 0.
    const std::int64_t first = std::max<std::int64_t>(env.first_row, 1);
    const std::int64_t last =
        env.last_row > 0 ? std::min(env.last_row, settings.rows) : settings.rows;
    const std::int64_t n = std::max<std::int64_t>(last - first + 1, 0);
    if (first == 1) {
      writer->Begin(sink);
    } else {
      MemorySink dropped;  // a later slice: the writer is set up, its opening lines not kept
      writer->Begin(dropped);
    }
    // Advances the state past the rows before the slice, so the slice gets the values the whole
    // run would write there.
    state.PassRows(first - 1, progress);
    {
      RowPipeline pipeline(*writer, sink, state);
      // The loop also ends as soon as the run flag is cleared.
      for (std::int64_t k = 1; k <= n && progress.Running(); ++k) {
        const std::int64_t r = first - 1 + k;
        RowPipeline::RowSlot slot = pipeline.NextRow(r);
        // A value that could not be rendered ended the rows written.
        if (pipeline.RenderFailed()) break;
        state.DrawRow(r, slot.values, slot.drawn, progress);
        result.rows = k;
        if (k % kReportEvery == 0 || k == n) Report(progress, k, n, env);
        if (!progress.Running()) break;
      }
      // Close comes before RowsWritten and Failure are read; the count set inside the loop is then
      // replaced by what the pipeline actually wrote.
      pipeline.Close();
      result.rows = pipeline.RowsWritten();
      if (const auto& failure = pipeline.Failure()) state.ReportRenderFailure(*failure, progress);
      result.stopped = !progress.Running();
    }
    // A stopped XML document is still closed, so it stays a complete document; a slice
    // before the run's end leaves the closing lines to the last slice.
    if (last == settings.rows || result.stopped) writer->Finish(sink);
    // Flushed only; committing or discarding the file is left to the caller.
    sink.Flush();
    result.cell_errors = state.Errors();
    result.warning = writer->Warning();
    if (!result.warning.empty()) log.Add(ErrorKind::SettingFixedDisplayTextExport, result.warning);
    result.written = !result.stopped;
  } catch (const SinkWriteError& e) {
    result.error = std::string(layout.writer_name) + " " + e.what();
    result.sink_failed = true;
    result.written = false;
  } catch (const std::exception& e) {
    result.error = std::string(layout.writer_name) + " " + e.what();
    result.written = false;
    // A flush that fails here is ignored, so the first error stays the one reported.
    try {
      sink.Flush();
    } catch (const std::exception&) {
    }
  }
  progress.Stop();
  return result;
}

ExportResult ExportToFile(const DataProfile& profile, const ExportSettings& settings,
                          const std::string& path, Progress& progress,
                          const ExportEnvironment& env) {
  std::unique_ptr<FileSink> sink;
  try {
    // The env's files and every column source's input files are handed to the FileSink together
    // with the target path.
    std::vector<std::string> inputs = env.input_files;
    const ColumnSources& sources = env.sources ? *env.sources : TheColumnSources();
    for (std::string& file : sources.InputFiles(profile)) inputs.push_back(std::move(file));
    sink = std::make_unique<FileSink>(path, inputs);
  } catch (const std::exception& e) {
    ExportResult result;  // not created: the caller's "Error when exporting data to file"
    result.open_error = e.what();
    return result;
  }
  // A .gz or .zst target gets the rows compressed on their way to the file sink.
  std::unique_ptr<CompressingSink> packer;
  try {
    packer = MakeCompressingSink(CompressionOf(path), *sink);
  } catch (const std::exception& e) {
    // With no compressor available, the file already opened is discarded before returning.
    sink->Discard();
    ExportResult result;
    result.open_error = e.what();
    return result;
  }
  ExportResult result =
      RunExport(profile, settings, packer ? static_cast<ByteSink&>(*packer) : *sink, progress, env);
  // End runs only when the rows reached the sink; if it fails, sink_failed is set and the file is
  // discarded below.
  if (packer && !result.sink_failed && !result.not_started) {
    try {
      packer->End();
    } catch (const std::exception& e) {
      result.written = false;
      result.sink_failed = true;
      // An earlier error is kept in preference to the End failure.
      if (result.error.empty())
        result.error = std::string(LayoutOf(settings.layout).writer_name) + " " + e.what();
    }
  }
  if (result.sink_failed || result.not_started) {
    sink->Discard();
    return result;
  }
  try {
    // The rows written stay, also after a stop or a failing value.
    sink->Commit();
  } catch (const std::exception& e) {
    result.written = false;
    if (result.error.empty())
      result.error = std::string(LayoutOf(settings.layout).writer_name) + " " + e.what();
  }
  return result;
}

void ShowExportResult(Prompter& prompter, const ExportResult& result, const std::string& file) {
  // A stop is one box that says what was kept, not a stop and a failure.
  if (result.stopped) prompter.Warn(StoppedRunText(result.rows, file));
  if (!result.error.empty()) prompter.Fail(result.error);
  if (!result.open_error.empty()) prompter.Fail(result.open_error);  // why, before the verdict
  for (const auto& e : result.cell_errors) prompter.Fail(e);
  // A run that was only stopped leaves written false but gets no "not written" box; a stop
  // together with an error still gets one.
  const bool only_stopped = result.stopped && result.error.empty() && result.open_error.empty();
  if (!result.written && !only_stopped) prompter.Fail(kNotWrittenMessage);
  if (!result.warning.empty()) prompter.Warn(result.warning);
}

}  // namespace qz
