#pragma once
// Every output layout is one writer behind one interface; one registry lists them for the
// wizard and the command line. RunExport is the common frame: header lines, N rows built
// column by column from GetDataCell, closing lines, progress and the run flag.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "export/data_cell.h"
#include "export/export_settings.h"
#include "export/reduce_number.h"
#include "platform/byte_sink.h"
#include "platform/messages.h"
#include "platform/progress.h"
#include "platform/prompter.h"
#include "profile/data_profile.h"

namespace qz {

// What a writer is made from.
struct WriterInput {
  const DataProfile& profile;
  const std::vector<ExportColumn>& columns;
  const ExportSettings& settings;
  ReduceChars chars;
};

class ExportWriter {
 public:
  virtual ~ExportWriter() = default;
  // The name that prefixes its error texts ("CSVExport").
  virtual const char* Name() const = 0;
  // Lines in front of the rows (headers, document start).
  virtual void Begin(ByteSink& sink) {}
  // One output row; values holds one text per column in display order.
  virtual void WriteRow(ByteSink& sink, std::int64_t row, std::span<const std::string> values) = 0;
  // Lines after the rows; also written after a stop by the user.
  virtual void Finish(ByteSink& sink) {}
  // What the person should know about the rows written (values the layout had to change);
  // empty when nothing.
  virtual std::string Warning() const { return {}; }
};

struct LayoutInfo {
  ExportLayout layout;
  const char* key;          // command-line name: delimited, csv, fixed, sql, xml, jsonl
  const char* writer_name;  // DelimExport, CSVExport, FixWide, SQLExport, XMLExport, ...
  std::function<std::unique_ptr<ExportWriter>(const WriterInput&)> create;
};

// Every layout, in the order of the wizard's "Export Data as".
const std::vector<LayoutInfo>& ExportLayouts();
const LayoutInfo& LayoutOf(ExportLayout layout);
// nullptr for an unknown key.
const LayoutInfo* LayoutByKey(const std::string& key);

// The characters the number reductions keep, from the active format set.
ReduceChars ReduceCharsOf(const FormatSet& formats);

struct ExportResult {
  bool written = false;                  // every row written and the file in place
  bool stopped = false;                  // the run flag was cleared (user, or a failing generator)
  std::int64_t rows = 0;                 // rows written
  std::string error;                     // writer name + " " + error text, when an error escaped
  bool sink_failed = false;              // the bytes could not be written out (disk full)
  std::string open_error;                // why the file could not be created
  std::vector<std::string> cell_errors;  // "GetDataCell " + text
  bool not_started = false;  // a step before the rows failed (error says why): nothing written
  std::string warning;       // the writer's Warning(), also added to the error log
};

// What the frame draws on besides the profile and settings.
struct ExportEnvironment {
  // The run's parts; an unset one is the process's own (the one start-up set up).
  const GeneratorRegistry* registry = nullptr;  // over the context's; nullptr: the context's
  std::optional<GenerationContext> context;     // nullopt: DefaultGenerationContext()
  ErrorLog* log = nullptr;                      // nullptr: TheErrorLog()
  const ColumnSources* sources = nullptr;       // nullptr: TheColumnSources()
  // Called with the rows written so far whenever progress is reported (the record counter).
  std::function<void(std::int64_t rows)> on_rows;
  // Asks the column sources' questions before the rows (the text objects' shortage);
  // nullptr: answered No.
  Prompter* prompter = nullptr;
  // The files the run reads (the profile): refused as the target, as are the registered
  // input files of the profile's column sources.
  std::vector<std::string> input_files;
  // The slice written: rows first_row to last_row of the run of settings.rows rows (last_row
  // 0: to its end), the same rows the whole run writes there. The lines in front of the rows
  // come only with row 1, the closing lines only with the run's last row, so slices written
  // one after the other make the whole run's file.
  std::int64_t first_row = 1;
  std::int64_t last_row = 0;
};

// Writes settings.rows rows of the profile in the chosen layout to sink. Sets the run flag at
// the start and clears it at the end. The sink is flushed, not committed.
ExportResult RunExport(const DataProfile& profile, const ExportSettings& settings, ByteSink& sink,
                       Progress& progress, const ExportEnvironment& env = {});

// The same into a file through a FileSink: a regular file is replaced only at the end; a
// stopped run or a failing generator keeps the rows written, a failing disk keeps the previous
// file. When the target cannot be opened or is refused, written is false, error is empty and
// open_error says why (the window shows it, then "Error when exporting data to file").
ExportResult ExportToFile(const DataProfile& profile, const ExportSettings& settings,
                          const std::string& path, Progress& progress,
                          const ExportEnvironment& env = {});

// The boxes a person sees after a run: the stop warning with the rows kept in file, the
// writer's error, the GetDataCell errors, "Error when exporting data to file" when the file
// was not written for another reason than the stop, and the writer's warning.
void ShowExportResult(Prompter& prompter, const ExportResult& result, const std::string& file = {});

inline constexpr const char* kNotWrittenMessage = "Error when exporting data to file";

// Writer factories (one file each).
std::unique_ptr<ExportWriter> MakeDelimWriter(const WriterInput& in, bool csv);
std::unique_ptr<ExportWriter> MakeFixWideWriter(const WriterInput& in);
std::unique_ptr<ExportWriter> MakeSqlWriter(const WriterInput& in);
std::unique_ptr<ExportWriter> MakeXmlWriter(const WriterInput& in);
std::unique_ptr<ExportWriter> MakeJsonlWriter(const WriterInput& in);

// The fixed-width warning: each field whose values were cut, with how many ("Values longer
// than their Width were cut: Code 12, Day 3"); empty when none was.
std::string CutValuesMessage(const std::vector<FixedField>& table,
                             const std::vector<std::int64_t>& cuts);

// Appends text to sink with every quote character doubled (no quote: unchanged).
void AppendEscaped(ByteSink& sink, std::string_view text, std::string_view quote);

}  // namespace qz
