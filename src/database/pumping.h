#pragma once
// Pumping: every automation object's source checked against its table and its rows inserted
// through the connection, with the counters, the status grid, the event log lines and the
// messages of the Data Pump page. UI-free: the window and the command line show its state.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "database/automation.h"
#include "database/data_objects.h"
#include "database/db_connection.h"
#include "database/event_log.h"
#include "database/pump_values.h"
#include "database/table_check.h"
#include "platform/progress.h"
#include "platform/prompter.h"

namespace qz {

struct PumpCounters {
  std::int64_t errors = 0;
  std::int64_t exceptions = 0;
  std::int64_t object_records = 0;
  std::int64_t total_records = 0;
};

struct PumpStatusRow {
  std::string object;
  std::string status;  // texts joined by ","
  std::int64_t records = 0;
};

enum class StatusMark { Neutral, Ok, Failed };
// Success when the status holds "OK", failure when it holds "#", otherwise neutral.
StatusMark MarkOf(const std::string& status);
// Appends a text to a status cell ("," between texts).
void AppendStatus(std::string& status, const std::string& text);

// The result of a bulk program run (exit code and what it printed).
struct ProgramRun {
  int exit_code = 0;
  std::string output;
  std::string error;  // why the program did not run (invalid settings, not started, stopped)
};

// The outcome of a native load of one object (nothing kept unless loaded).
struct NativeLoadRun {
  bool loaded = false;
  std::int64_t rows = 0;
  std::string error;
};

struct PumpEnvironment {
  Prompter& prompter;
  Progress& progress;
  EventLog* log = nullptr;
  PumpType type = PumpType::DatabaseDirect;
  PumpChars chars{};
  std::size_t batch_rows = 1000;
  // Runs bcp for (table, data file, format file); empty: bcp is not available here.
  std::function<ProgramRun(const std::string&, const std::string&, const std::string&)> run_bcp{};
  // Runs SQL*Loader for (table, data file); empty: SQL*Loader is not available here.
  std::function<ProgramRun(const std::string&, const std::string&)> run_sqlldr{};
  // Loads (table, its fields, source) with the server's own bulk interface ("PostgreSQL COPY",
  // "MariaDB LOAD DATA") in one transaction; empty: the load is not available here.
  std::function<NativeLoadRun(const std::string&, const std::vector<PumpField>&,
                              const std::string&)>
      native_load{};
  // The field objects the user set: a column whose object says Skip gets no value.
  const DataObjectTree* tree = nullptr;
  // Told whenever a counter or the status grid changes (throttled by the caller).
  std::function<void()> changed{};
};

// The state a run shows: counters and status rows.
struct PumpState {
  PumpCounters counters;
  std::vector<PumpStatusRow> rows;
  bool cancelled = false;
};

// Inserts the rows of one source into a table (Database Direct), one transaction for the
// object. Values go to the taking fields in order, each converted by its field class; a
// conversion or server failure rolls the object back and throws std::runtime_error naming
// the row, the field and the text. A cleared run flag stops after the current batch and
// commits the rows done. Returns the rows kept.
struct SourcePumpResult {
  std::int64_t rows = 0;
  bool cancelled = false;
  bool open_failed = false;
  // Values the server took but changed ("Row n: message"; the first ones kept, all counted).
  std::vector<std::string> warnings;
  std::int64_t warning_count = 0;
};
SourcePumpResult PumpSourceIntoTable(DbConnection& db, const std::string& table,
                                     const std::vector<PumpField>& fields,
                                     const std::string& source_path, PumpEnvironment& env,
                                     const std::function<void(std::int64_t)>& on_rows);

// Whether the server reads the texts it is sent as UTF-8 (PostgreSQL's client encoding,
// MariaDB's client character set, SQLite always).
bool ServerTakesUtf8(DbConnection& db);

// The whole run over every object, in order ("&Pump").
void RunPump(const std::vector<AutoObject>& objects, DbConnection& db, PumpEnvironment& env,
             PumpState& state);

inline constexpr const char* kUnknownDatatypeMessage = "Unknown datatype found, not data inserted.";

}  // namespace qz
