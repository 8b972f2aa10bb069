#pragma once
// The exports of the build grid: the text file (delimited or fixed width) and the SQL INSERT
// script, written from the cells as they stand in the build store. Each is one writer behind
// the export writer interface, fed row by row by WriteGridRows; the build window and
// quintara-cli both run them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "buildgrid/build_store.h"
#include "export/export_writer.h"
#include "export/strip_grouping.h"
#include "platform/progress.h"
#include "platform/prompter.h"
#include "platform/system_facts.h"
#include "profile/memory_check.h"

namespace qz {

// "Delimited Fields".
enum class GridQuoting { None = 0, TextOnly = 1, AllFields = 2 };

// The text export's choices.
struct GridTextSettings {
  std::string separator = ",";  // one character or none
  std::string quote = "\"";     // one character or none
  bool header = true;           // "Column Names as first row"
  GridQuoting quoting = GridQuoting::TextOnly;
  bool fixed = false;
  std::vector<int> widths;  // fixed width: one per column, in display order
  GroupingChars grouping;   // for "None (CSV only)"
};

// The SQL script's choices.
struct GridSqlSettings {
  std::string field_quote;        // none, "'" or "\""
  std::string value_quote = "'";  // none, "'" or "\""
  std::string table;
  std::string terminator;
};

// "Text Only": whether values of this column go between quotes (single_column: the export has
// one column, where fewer types are quoted).
bool QuotedAsText(const ExportColumn& column, bool single_column);
// "None (CSV only)": whether StripGrouping applies (plain number columns; dates, times and
// scientific values keep their signs and separators).
bool StrippedAsNumber(const ExportColumn& column);

std::unique_ptr<ExportWriter> MakeGridTextWriter(const std::vector<ExportColumn>& columns,
                                                 const GridTextSettings& settings);
// The columns must outlive the writer.
std::unique_ptr<ExportWriter> MakeGridSqlWriter(const DataProfile& profile,
                                                const std::vector<ExportColumn>& columns,
                                                const GridSqlSettings& settings,
                                                const ReduceChars& chars);
// The grid's columns for the SQL writer: the value classes of the script (Scientific as text).
std::vector<ExportColumn> GridSqlColumns(const DataProfile& profile);

// The low-memory test of a grid export; without facts or prompter no test is made.
struct GridExportEnv {
  const SystemFacts* facts = nullptr;
  Prompter* prompter = nullptr;
  MemorySettings memory;
  char thousands = ',';
};

// The low-memory test over a grid export's rows: made once per 64 rows (the first and the
// last included) until Ignore is chosen. Continue is false once the user chose Abort.
class LowMemoryWatch {
 public:
  explicit LowMemoryWatch(const GridExportEnv& env) : env_(env) {}
  bool Continue(int row, int rows);

 private:
  const GridExportEnv& env_;
  bool ignore_ = false;
};

struct GridExportResult {
  std::int64_t rows = 0;  // rows written
  bool aborted = false;   // Abort to the low-memory question ("Not all data was exported!")
  std::string error;      // the file could not be created or written
};

inline constexpr const char* kNotAllExported = "Not all data was exported!";

// Begin, rows 1..rows of store columns 1..columns, Finish. The column bar shows the share of
// rows written; Abort to the low-memory question ends the rows (and warns).
GridExportResult WriteGridRows(const BuildStore& store, int columns, int rows, ExportWriter& writer,
                               ByteSink& sink, Progress& progress, const GridExportEnv& env = {});

// The same into a file, replaced only when the rows are written (rows written before an
// Abort stay). An error is logged with code 113 (saving to file).
GridExportResult ExportGridToFile(const BuildStore& store, int columns, int rows,
                                  ExportWriter& writer, const std::string& path, Progress& progress,
                                  const GridExportEnv& env = {});

}  // namespace qz
