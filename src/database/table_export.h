#pragma once
// The exports of a connected database's own tables: ADO's persisted-recordset XML, delimited
// text and SQL INSERT scripts. Each writer streams the rows of an open cursor into a byte
// sink, one row at a time, and stops after the current row when the run flag is cleared.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "database/table_cursor.h"
#include "database/table_values.h"
#include "platform/byte_sink.h"
#include "platform/progress.h"
#include "platform/prompter.h"

namespace qz {

enum class TableLayout { Xml, Text, Sql };

// The text export's separator ("," ":" "~" or tab), delimiter ("\"", "'" or "") and header.
struct TextExportChoices {
  char separator = ',';
  std::string delimiter = "\"";
  bool header = true;
};

// The INSERT script's line terminator and the command written after every n-th row.
struct ScriptChoices {
  std::string terminator;
  bool insert_command = false;
  std::string command = "GO";
  int every = 50;  // 5 .. 1000
};

struct TableExportOptions {
  TableLayout layout = TableLayout::Xml;
  TextExportChoices text;
  ScriptChoices script;
  TableValueFormat values;
  bool system_tables = false;
  // Rows come through a second connection that streams them (see RowConnection); off, they
  // come through the main connection as its driver gives them.
  bool streaming = true;
  // Told the name of each file before it is written ("Writing object: " lines).
  std::function<void(const std::string& file)> on_file;
};

// Writes the schema and the rows; returns the rows written.
std::int64_t WriteTableXml(TableCursor& cursor, ByteSink& sink, std::int64_t row_count,
                           Progress& progress);
// Writes the header line (when chosen) and one line per row; returns the rows written.
std::int64_t WriteTableText(TableCursor& cursor, ByteSink& sink, const TextExportChoices& choices,
                            const TableValueFormat& format, std::int64_t row_count,
                            Progress& progress);
// Writes two lines per row, names quoted for db's server; returns the rows written.
std::int64_t WriteInsertScript(DbConnection& db, TableCursor& cursor, ByteSink& sink,
                               const ScriptChoices& choices, const TableValueFormat& format,
                               std::int64_t row_count, Progress& progress);

// A table's name as the name of a file in a folder: path separators and NUL become "_", and
// "." or ".." get a "_" in front, so that a name from the database never leaves the folder.
std::string TableFileStem(const std::string& table);
// The file a table gets in a folder: TableFileStem(table) + ".xml", ".txt" or ".SQL".
std::string TableFileName(const std::string& folder, const std::string& table, TableLayout layout);

// What a run over several tables did.
struct TableRunReport {
  std::vector<std::string> files;                            // files written
  std::vector<std::pair<std::string, std::string>> skipped;  // table, reason
  std::int64_t rows = 0;
  bool stopped = false;
  bool streamed = false;  // the rows came through a streaming second connection
};

// Exports tables into one file (folder_mode false: several tables follow one another in it)
// or each into its own file in a folder. A table without rows gets the warning
// table + " has " + n + " records." and no output in the text and script layouts; a table
// that fails is skipped and listed with its reason, the run goes on; a script file that
// cannot be created shows "Error opening SQL file.". Each file is written
// beside its target and put in place only when complete.
TableRunReport ExportTables(DbConnection& db, const std::vector<std::string>& tables,
                            const TableExportOptions& options, const std::string& target,
                            bool folder_mode, Prompter& prompter, Progress& progress);

// The list shown after a run that skipped tables ("" when none was skipped).
std::string SkippedTablesText(const TableRunReport& report);

}  // namespace qz
