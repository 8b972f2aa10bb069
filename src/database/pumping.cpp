/*
 * Loads automation source files into database tables. RunPump walks the objects in order, checks
 * each profile file and source header, and hands each object to PumpOneObject. That function
 * rereads the table's fields, checks them against the source, and then runs every loader that the
 * pump type selects: the direct ODBC pump through a BatchInserter, bcp, a native load, and
 * SQL*Loader. Status texts, counters and progress are shared through PumpState and
 * PumpEnvironment. An exception rolls back the direct pump and ends the whole run at that object.
 */
#include "database/pumping.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#include "database/batch_insert.h"
#include "database/column_roles.h"
#include "platform/code_page.h"
#include "profile/automation_source.h"

namespace qz {

namespace {

// Takes the field name from the PumpField so callers can pass the field whole.
[[noreturn]] void ConversionFailure(std::int64_t row, const PumpField& f, std::string_view text,
                                    BindKind kind) {
  ThrowConversionFailure(row, f.name, text, kind);
}

// Sets one converted value; throws the conversion failure. Texts are 8-bit (Windows-1252);
// a server that takes UTF-8 (utf8) gets them converted. scratch holds converted texts.
void BindValue(BatchInserter& ins, std::size_t col, BindKind kind, std::string_view text,
               const PumpChars& chars, std::int64_t row, const PumpField& f, bool utf8,
               std::string& scratch) {
  // An empty value of a number, date or flag is a value left out (a row's Null %): NULL. A
  // text keeps its empty value, as it always has.
  if (text.empty() && kind != BindKind::Text) {
    ins.SetNull(col);
    return;
  }
  switch (kind) {
    case BindKind::Text:
      // Text is passed through unchanged unless the server takes UTF-8 and HasHighBytes reports
      // bytes that need converting. scratch is reused from value to value.
      if (utf8 && HasHighBytes(text)) {
        scratch.clear();
        AppendCp1252AsUtf8(scratch, text);
        ins.SetText(col, scratch);
      } else {
        ins.SetText(col, text);
      }
      return;
    case BindKind::Int64: {
      auto v = ParseInteger(text);
      if (!v) ConversionFailure(row, f, text, kind);
      ins.SetInt(col, *v);
      return;
    }
    case BindKind::Double: {
      auto v = ParseDouble(text, chars.decimal);
      if (!v) ConversionFailure(row, f, text, kind);
      ins.SetDouble(col, *v);
      return;
    }
    case BindKind::Decimal: {
      // Decimals are bound as text in plain "-123.45" form, so no digit goes through a double.
      if (!ParseDecimalTo(text, chars.decimal, scratch)) ConversionFailure(row, f, text, kind);
      ins.SetText(col, scratch);
      return;
    }
    case BindKind::Bit: {
      Tristate t = ParseBoolean(text);
      // A Null word such as "N/A" in a flag column stores NULL, not false.
      if (t == Tristate::Null)
        ins.SetNull(col);
      else
        ins.SetBit(col, t == Tristate::True);
      return;
    }
    case BindKind::Date:
    case BindKind::Timestamp: {
      // Timestamp columns accept a time after the date, but Date columns reject any blank. The
      // field's date_pattern chooses between reading by pattern and guessing the order.
      auto v = ParseSourceDate(text, f.date_pattern, chars, kind == BindKind::Timestamp);
      if (!v) ConversionFailure(row, f, text, kind);
      ins.SetTimestamp(col, *v);
      return;
    }
    case BindKind::Time: {
      auto v = ParseSourceTime(text, f.date_pattern, chars);
      if (!v) ConversionFailure(row, f, text, kind);
      ins.SetTime(col, *v);
      return;
    }
    // A None column gets no Set call for the row.
    case BindKind::None:
      return;
  }
}

// This is raised before binding, so the row never reaches the inserter.
[[noreturn]] void ThrowNulRefused(std::int64_t row, const std::string& field) {
  throw std::runtime_error("Row " + std::to_string(row) + ", field " + field +
                           ": the text holds a NUL character, which PostgreSQL cannot store");
}

void Log(EventLog* log, const std::string& text) {
  if (log) log->Add(text);
}

// Said once per object: a column of an unknown type gets no value.
void WarnOfUnknownFields(const std::vector<PumpField>& fields, PumpEnvironment& env) {
  // Stops at the first Unknown field, so the message shows once however many such fields there
  // are.
  for (const PumpField& f : fields)
    if (f.cls == FieldClass::Unknown) {
      env.prompter.Fail(kUnknownDatatypeMessage);
      Log(env.log, "Unknown datatype found.");
      return;
    }
}

}  // namespace

// Decides by DBMS name whether Text values need converting from Windows-1252 to UTF-8. SQLite
// always does. For PostgreSQL and MySQL or MariaDB the client encoding is queried, and a value is
// UTF-8 when it starts with "UTF8" in any case, so "utf8mb4" counts. Any other server, a failing
// query, an empty result or a NULL value counts as not UTF-8.
bool ServerTakesUtf8(DbConnection& db) {
  const std::string dbms = db.DbmsName();
  // SQLite keeps text as UTF-8 (or converts from it to the UTF-16 a database may hold).
  if (dbms.find("SQLite") != std::string::npos) return true;
  std::string encoding;
  try {
    if (dbms.find("PostgreSQL") != std::string::npos)
      encoding = db.Query("SHOW client_encoding").rows.at(0).at(0).value_or("");
    else if (dbms.find("MySQL") != std::string::npos || dbms.find("MariaDB") != std::string::npos)
      encoding = db.Query("SELECT @@character_set_client").rows.at(0).at(0).value_or("");
  } catch (const std::exception&) {
    return false;
  }
  for (char& c : encoding) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return encoding.rfind("UTF8", 0) == 0;
}

// "OK" anywhere wins over '#'. For example, "Pump...,OK" is Ok, "Pump...,# bcp exit code 1" is
// Failed, and "Pump..." alone is Neutral.
StatusMark MarkOf(const std::string& status) {
  if (status.find("OK") != std::string::npos) return StatusMark::Ok;
  if (status.find('#') != std::string::npos) return StatusMark::Failed;
  return StatusMark::Neutral;
}

// Status parts are joined with commas, with no comma before the first part.
void AppendStatus(std::string& status, const std::string& text) {
  if (!status.empty()) status += ",";
  status += text;
}

// Pumps one source into one table through a BatchInserter, committed once at the end. An open
// failure is reported through the prompter and returned as open_failed, not thrown. Conversion and
// insert failures roll back and rethrow. on_rows is called after every row with the count so far.
SourcePumpResult PumpSourceIntoTable(DbConnection& db, const std::string& table,
                                     const std::vector<PumpField>& fields,
                                     const std::string& source_path, PumpEnvironment& env,
                                     const std::function<void(std::int64_t)>& on_rows) {
  SourcePumpResult result;
  env.progress.SetRowBar(0);
  Log(env.log, "Started Pumping into " + table);
  SourceRowReader reader;
  if (!reader.Open(source_path)) {
    env.prompter.Fail("Error opening " + source_path);
    result.open_failed = true;
    return result;
  }

  // The same pairing as the table check: values fill the modifiable data-taking fields.
  const std::vector<std::size_t> taking = TakingFields(fields);
  std::vector<InsertColumn> columns;
  std::vector<BindKind> kinds;
  for (std::size_t i : taking) {
    kinds.push_back(BindKindOf(fields[i].cls));
    columns.push_back({fields[i].name, kinds.back(), fields[i].size});
  }
  WarnOfUnknownFields(fields, env);

  // The server's encoding is asked once per object, not once per row.
  const bool utf8 = ServerTakesUtf8(db);
  // PostgreSQL text cannot hold a NUL: its driver would cut the value there without a word.
  const bool refuses_nul = db.DbmsName().find("PostgreSQL") != std::string::npos;
  std::string scratch;
  BatchInserter ins(db, table, columns, env.batch_rows);
  std::vector<std::string_view> values;
  std::int64_t row = 0;
  try {
    while (reader.Next(values)) {
      ++row;
      // A row with fewer values than taking fields throws. Values beyond them are ignored.
      if (values.size() < taking.size()) throw ListIndexError(values.size());
      for (std::size_t k = 0; k < taking.size(); ++k) {
        // Only Text columns are checked for NUL; other kinds go through their parsers, which
        // reject it.
        if (refuses_nul && kinds[k] == BindKind::Text &&
            values[k].find('\0') != std::string_view::npos)
          ThrowNulRefused(row, fields[taking[k]].name);
        BindValue(ins, k, kinds[k], values[k], env.chars, row, fields[taking[k]], utf8, scratch);
      }
      // row counts source rows from 1 and is passed on with the row.
      ins.EndRow(row);
      result.rows = row;
      if (on_rows) on_rows(row);
      // Progress, message pumping and the change notice run only every 1024 rows (at 1024, 2048,
      // and so on). The cancel check below still runs after every row.
      if ((row & 1023) == 0) {
        env.progress.SetRowBar(reader.Percent());
        env.progress.Pump();
        if (env.changed) env.changed();
      }
      // A cancel keeps the rows read so far: the loop ends, but the flush, sequence catch-up and
      // commit still run.
      if (!env.progress.Running()) {
        result.cancelled = true;
        break;
      }
    }
    // Keys written as given leave a sequence behind them: it is moved past them in the same
    // transaction.
    ins.Flush();
    // Sequences are caught up only when at least one row went in, using every taking column's
    // name, before the commit.
    if (result.rows > 0) {
      std::vector<std::string> names;
      for (const InsertColumn& c : columns) names.push_back(c.name);
      CatchUpSequences(db, table, names);
    }
    ins.Commit();
    result.warnings = ins.Warnings();
    result.warning_count = ins.WarningCount();
  } catch (const InsertError& e) {
    ins.Rollback();
    throw std::runtime_error(e.Where() + ": " + e.what());
  } catch (...) {
    ins.Rollback();
    throw;
  }
  env.progress.SetRowBar(100);
  Log(env.log, "Completed Pumping into " + table);
  return result;
}

namespace {

// Reads the table afresh: its fields as pumping sees them, with the Skip the user gave a
// field object in the tree.
std::vector<PumpField> ReopenTable(DbConnection& db, const std::string& table,
                                   const DataObjectTree* tree) {
  // Builds a fresh node from the database. If the tree holds the table, Skip is copied from field
  // objects matched by name; otherwise the fields stay as PumpFieldsOf made them.
  TableNode node{table, {}};
  ReadFieldObjects(db, node);
  std::vector<PumpField> fields = PumpFieldsOf(node);
  const TableNode* set = tree ? tree->FindTable(table) : nullptr;
  if (!set) return fields;
  for (PumpField& f : fields)
    for (const FieldNode& n : set->fields)
      if (n.name == f.name && n.rec && n.rec->Skip) f.skip = true;
  return fields;
}

// Shows what a bulk program printed; a program that did not run or failed marks the object.
bool ProgramSucceeded(const ProgramRun& run, const std::string& program, PumpEnvironment& env,
                      PumpState& state, PumpStatusRow& status) {
  // Output is shown even when the program succeeded. The failure text starts with "# ", which the
  // log line drops with substr(2).
  if (!run.output.empty()) env.prompter.Inform(run.output);
  std::string failure;
  if (!run.error.empty())
    failure = "# " + run.error;
  else if (run.exit_code != 0)
    failure = "# " + program + " exit code " + std::to_string(run.exit_code);
  if (failure.empty()) return true;
  AppendStatus(status.status, failure);
  ++state.counters.errors;
  Log(env.log, failure.substr(2) + " on " + status.object);
  return false;
}

// header is the source's header as RunPump read and checked it.
void PumpOneObject(const AutoObject& o, const SourceHeader& header, DbConnection& db,
                   PumpEnvironment& env, PumpState& state, PumpStatusRow& status) {
  // An empty field list or an empty header throws, which ends the run in RunPump.
  std::vector<PumpField> fields = ReopenTable(db, o.object, env.tree);
  if (fields.empty()) throw std::runtime_error("Invalid field structure for " + o.object);
  const std::vector<std::string>& names = header.type_names;
  if (names.empty()) throw std::runtime_error("Invalid source structure for " + o.source);
  // A mismatch is not thrown. The object is marked with the check's numeric value and the run goes
  // on to the next object.
  const TableCheck check = CheckTableAgainstSource(names, fields, o.object, env.prompter);
  if (check != TableCheck::Ok) {
    env.prompter.Fail(TableCheckMessage(check));
    const std::string text =
        "Got error #" + std::to_string(static_cast<int>(check)) + " on " + o.object;
    AppendStatus(status.status, text);
    ++state.counters.errors;
    Log(env.log, text);
    return;
  }
  AttachDatePatterns(fields, names, o.profile);
  AppendStatus(status.status, "Pump...");
  if (env.changed) env.changed();
  // env.type is tested as a bit set, so one object may go through several loaders, in this order.
  const int type = static_cast<int>(env.type);
  bool changed_values = false;
  if (type & static_cast<int>(PumpType::DatabaseDirect)) {
    // before is captured so each callback sets the running total to before plus this object's
    // rows. The catch resets the total to before.
    const std::int64_t before = state.counters.total_records;
    try {
      SourcePumpResult r =
          PumpSourceIntoTable(db, o.object, fields, o.source, env, [&](std::int64_t rows) {
            state.counters.object_records = rows;
            state.counters.total_records = before + rows;
            status.records = rows;
          });
      // An open failure was already reported by PumpSourceIntoTable. The object is left at
      // "Pump..." with no OK and no error count.
      if (r.open_failed) return;
      if (r.warning_count > 0) {
        // The rows are kept, but not as written: the object is marked and every warning kept
        // in the log.
        for (const std::string& w : r.warnings) Log(env.log, "Warning on " + o.object + " " + w);
        const std::string text =
            "# " + std::to_string(r.warning_count) + " values changed by the server on " + o.object;
        // Only the first warning is shown in the message; all of them went to the log above.
        env.prompter.Warn(text + "\r\n\r\n" + r.warnings.front());
        AppendStatus(status.status, text);
        ++state.counters.errors;
        Log(env.log, text.substr(2));
        // This keeps the final OK off an object whose values the server changed.
        changed_values = true;
      }
    } catch (...) {
      // Nothing of the object was kept.
      state.counters.object_records = 0;
      state.counters.total_records = before;
      status.records = 0;
      throw;
    }
  }
  if (type & static_cast<int>(PumpType::SqlServerBcp)) {
    if (!env.run_bcp) {
      AppendStatus(status.status, "# SQL Server-BCP is not available here");
      ++state.counters.errors;
      return;
    }
    // The format file sits beside the source with the extension changed; for example, "orders.txt"
    // uses "orders.fmt".
    std::filesystem::path fmt(o.source);
    fmt.replace_extension(".fmt");
    if (!ProgramSucceeded(env.run_bcp(o.object, o.source, fmt.string()), "bcp", env, state, status))
      return;
  }
  // A native load is chosen by IsNativeLoad on the whole type, not by one bit.
  if (IsNativeLoad(env.type)) {
    const std::string name = PumpTypeName(env.type);
    if (!env.native_load) {
      AppendStatus(status.status, "# " + name + " is not available here");
      ++state.counters.errors;
      return;
    }
    Log(env.log, "Started Pumping into " + o.object);
    const NativeLoadRun run = env.native_load(o.object, fields, o.source);
    // A failed load kept nothing: the run stops as for a failing row of the direct pump.
    if (!run.loaded) throw std::runtime_error(run.error.empty() ? name + " failed" : run.error);
    state.counters.object_records = run.rows;
    state.counters.total_records += run.rows;
    status.records = run.rows;
    Log(env.log, "Completed Pumping into " + o.object);
  }
  if (type & static_cast<int>(PumpType::SqlLoader)) {
    if (!env.run_sqlldr) {
      AppendStatus(status.status, "# SQL*Loader is not available here");
      ++state.counters.errors;
      return;
    }
    if (!ProgramSucceeded(env.run_sqlldr(o.object, o.source), "SQL*Loader", env, state, status))
      return;
  }
  // An object reaching this point without changed values is marked OK. Objects marked failed
  // earlier returned before getting here.
  if (!changed_values) AppendStatus(status.status, "OK");
}

}  // namespace

// Resets the status rows to a single row and adds one per later object, so row i belongs to object
// i. A missing profile, an invalid source header, an exception or a cancel each stop the whole run
// at that object. A failed table check or loader only marks its object, and the run continues.
void RunPump(const std::vector<AutoObject>& objects, DbConnection& db, PumpEnvironment& env,
             PumpState& state) {
  state.rows.assign(1, PumpStatusRow{});
  state.cancelled = false;
  env.progress.SetColumnBar(0);
  env.progress.SetRowBar(0);
  env.progress.Start();
  Log(env.log, "GoPump");
  const std::size_t count = objects.size();
  for (std::size_t i = 0; i < count; ++i) {
    const AutoObject& o = objects[i];
    state.counters.object_records = 0;
    if (i > 0) state.rows.push_back({});
    PumpStatusRow& status = state.rows.back();
    status.object = o.object;
    if (env.changed) env.changed();
    std::error_code ec;
    // The error_code overload makes an unreadable path count as not found instead of throwing.
    if (!std::filesystem::exists(o.profile, ec)) {
      ++state.counters.errors;
      const std::string text = o.profile + " Automation file not found";
      env.prompter.Fail(text);
      AppendStatus(status.status, "#" + text);
      break;
    }
    const std::optional<SourceHeader> header = OpenAutomationSource(o.source, true, env.prompter);
    if (!header) {
      env.prompter.Fail(o.source + " is not a valid Automation Source File.");
      AppendStatus(status.status, "Invalid Automation Source");
      ++state.counters.errors;
      Log(env.log, " is not a valid Automation Source File.");
      break;
    }
    // Shows the share of objects started: object 2 of 4 sets 50 before it is pumped.
    env.progress.SetColumnBar(static_cast<int>(100 * (i + 1) / count));
    try {
      PumpOneObject(o, *header, db, env, state, status);
    } catch (const std::exception& e) {
      // Any exception, including a bad field structure or a failing row, is logged here. The
      // progress is stopped and the object is marked with no rows kept.
      Log(env.log, "Error Pumping on Invalid field structure for " + o.object + " " + e.what());
      env.progress.Stop();
      ++state.counters.exceptions;
      AppendStatus(status.status, "# 0 rows kept");
      env.prompter.Beep();
      env.prompter.Fail("A data pumping exception occurred on " + o.object + "\r\n\r\n" + e.what() +
                        "\r\n\r\n0 rows kept");
      break;
    }
    if (env.changed) env.changed();
    // Cancels are checked after each object; a cancel inside the direct pump has already ended
    // that object's loop.
    if (!env.progress.Running()) {
      AppendStatus(status.status, "User cancelled");
      Log(env.log, "User cancelled");
      state.cancelled = true;
      break;
    }
  }
  // The progress is stopped again here so every path out of the loop ends in the same state.
  Log(env.log, "FinishPump");
  env.progress.Stop();
  if (env.changed) env.changed();
}

}  // namespace qz
