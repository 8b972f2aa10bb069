/*
 * Holds one DataObjects session and carries out the window's commands against it. Connect opens
 * the connection, asking once for a missing password, lists tables into the tree and records the
 * server kind. ReadTable, RemoveTable and UnallocateTable then change the tree, while the .dts
 * save and open and the structure report read it. Engage resets the mode and error lines on each
 * change of the engaged state, so a mode is chosen after connecting. The history is loaded at
 * construction and saved after each successful connect and on destruction.
 */
#include "database/data_objects.h"

#include "database/connection_string.h"
#include "database/create_profile.h"
#include "database/dts_file.h"
#include "database/structure_report.h"
#include "platform/byte_sink.h"

namespace qz {

const char* PumpTypeName(PumpType type) {
  switch (type) {
    case PumpType::SqlServerBcp:
      return "SQL Server-BCP";
    case PumpType::SqlLoader:
      return "SQL*Loader";
    case PumpType::PostgresCopy:
      return "PostgreSQL COPY";
    case PumpType::MariaDbLoadData:
      return "MariaDB LOAD DATA";
    // Any value not named above, DatabaseDirect included, reads as the direct pump.
    default:
      return "Database Direct";
  }
}

ServerKind ServerKindOf(const std::string& dbms, const std::string& driver) {
  ServerKind k;
  // Each flag is a case-sensitive substring test of either name, so the driver file name alone is
  // enough; more than one flag can be true at once.
  k.ms_sql_server = dbms.find("Microsoft SQL Server") != std::string::npos ||
                    driver.find("sqlsrv32") != std::string::npos ||
                    driver.find("msodbcsql") != std::string::npos ||
                    driver.find("tdsodbc") != std::string::npos;
  k.oracle = dbms.find("Oracle") != std::string::npos ||
             driver.find("sqora") != std::string::npos ||
             driver.find("oracle") != std::string::npos;
  k.postgresql =
      dbms.find("PostgreSQL") != std::string::npos || driver.find("psqlodbc") != std::string::npos;
  k.mariadb =
      dbms.find("MariaDB") != std::string::npos || dbms.find("MySQL") != std::string::npos ||
      driver.find("maodbc") != std::string::npos || driver.find("myodbc") != std::string::npos;
  return k;
}

std::vector<PumpType> OfferedPumpTypes(const ServerKind& kind) {
  // Example: a PostgreSQL server gets DatabaseDirect, SqlServerBcp, SqlLoader and PostgresCopy; a
  // server of no known kind gets only the first three.
  std::vector<PumpType> types = {PumpType::DatabaseDirect, PumpType::SqlServerBcp,
                                 PumpType::SqlLoader};
  if (kind.postgresql) types.push_back(PumpType::PostgresCopy);
  if (kind.mariadb) types.push_back(PumpType::MariaDbLoadData);
  return types;
}

bool IsNativeLoad(PumpType type) {
  return type == PumpType::PostgresCopy || type == PumpType::MariaDbLoadData;
}

DataObjects::DataObjects(Prompter& prompter, std::string history_ini)
    : prompter_(prompter), history_ini_(std::move(history_ini)) {
  // An empty path means no history file: nothing is loaded here or saved later.
  if (!history_ini_.empty()) history_.Load(history_ini_);
}

DataObjects::~DataObjects() {
  SaveHistory();
}

void DataObjects::SaveHistory() {
  if (!history_ini_.empty()) history_.Save(history_ini_);
}

bool DataObjects::ActiveOffered() const {
  // The token is looked for in the string in use, which includes any password that was asked for.
  return connection_string_.find(kMsdasql) != std::string::npos || driver_types_;
}

bool DataObjects::Connect(const std::string& text, bool list_tables) {
  log_.Add("Connecting");
  // An empty string changes nothing: the current connection and tree stay as they were.
  if (text.empty()) return false;
  db_.Close();
  driver_types_ = false;
  connection_string_ = text;
  // The string goes into the history before the open is tried, so one that fails is recorded too.
  history_.Use(text);
  try {
    try {
      db_.Open(text);
    } catch (const DbError&) {
      // A stored string has no password: ask for it once when the string names a login.
      if (HasPassword(text) || !HasUser(text) || !ask_password) throw;
      std::optional<std::string> password = ask_password(text);
      if (!password) throw;
      // From here on connection_string_ carries the typed password, and that is what the
      // connection and ActiveOffered see.
      connection_string_ = AddPassword(text, *password);
      db_.Open(connection_string_);
    }
  } catch (const DbError& e) {
    prompter_.Fail(e.what());
    return false;
  }
  driver_types_ = db_.ReportsColumnTypes();
  tree_.Clear();
  // Engage(false) then Engage(true) clears mode and error lines and tells on_engage of both
  // changes even when the listing fails in between; a failed listing is shown, yet the connection
  // still counts as made.
  Engage(false);
  if (list_tables) {
    try {
      tree_ = ListTables(db_, system_tables);
    } catch (const DbError& e) {
      prompter_.Fail(e.what());
    }
  }
  Engage(true);
  SaveHistory();
  // server_ is only set after a successful open; a failed Connect leaves the previous value.
  server_ = ServerKindOf(db_.DbmsName(), db_.DriverName());
  return true;
}

void DataObjects::Engage(bool on) {
  log_.Add("EngageActions");
  error_lines_.clear();
  // Every engage change resets the mode to None, so Active or Passive must be chosen again
  // afterwards.
  mode_ = DbMode::None;
  engaged_ = on;
  if (on_engage) on_engage(on);
}

void DataObjects::CloseConnection() {
  log_.Add("DisconnectDataSet");
  tree_.Clear();
  Engage(false);
  db_.Close();
  connection_string_.clear();
  driver_types_ = false;
  error_lines_.clear();
  // The log file is written only when logging is on and there is something to write; the lines are
  // dropped either way.
  if (log_.Enabled() && !log_.Lines().empty()) log_.Write(prompter_);
  log_.Clear();
}

bool DataObjects::ChooseActive() {
  // Both modes need a connection string and a tree with a root or a table.
  if (connection_string_.empty() || tree_.Empty()) return false;
  mode_ = DbMode::Active;
  override_test = false;
  return true;
}

bool DataObjects::ChoosePassive() {
  if (connection_string_.empty() || tree_.Empty()) return false;
  // Only the ADO provider token asks: Passive stays a plain choice for every other string.
  if (connection_string_.find(kMsdasql) != std::string::npos) {
    prompter_.Beep();
    // Declining falls back to Active and returns false rather than leaving the previous mode.
    if (!prompter_.AskYesNo(kPassiveWithMsdasql)) {
      mode_ = DbMode::Active;
      override_test = false;
      return false;
    }
  }
  mode_ = DbMode::Passive;
  override_test = false;
  return true;
}

bool DataObjects::ReadTable(const std::string& table) {
  TableNode* node = tree_.FindTable(table);
  // A table missing from the tree fails without an error line or notice.
  if (!node) return false;
  log_.Add("StartOpenThisTable");
  try {
    ReadFieldObjects(db_, *node);
  } catch (const DbError&) {
    error_lines_.push_back("Reason:1 " + table);
    NoticeErrors();
    return false;
  }
  log_.Add("CompleteOpenThisTable");
  return true;
}

void DataObjects::NoticeErrors() {
  // notice_shown_ is set here and cleared nowhere in this file, so the warning appears at most
  // once in the object's life, however many error lines follow.
  if (error_lines_.empty() || notice_shown_) return;
  notice_shown_ = true;
  prompter_.Warn(kNonCriticalNotice);
}

bool DataObjects::RemoveTable(const std::string& table) {
  // The question comes before the search: confirming a name missing from the tree still returns
  // false. Only the first node of that name is erased.
  if (!prompter_.AskYesNo("Remove " + table + " and all field objects, are you sure?"))
    return false;
  for (auto it = tree_.tables.begin(); it != tree_.tables.end(); ++it) {
    if (it->name == table) {
      tree_.tables.erase(it);
      return true;
    }
  }
  return false;
}

bool DataObjects::UnallocateTable(const std::string& table) {
  if (!prompter_.AskYesNo("Unallocate " + table + " field objects (attributes), are you sure?"))
    return false;
  // Confirming returns true even when the table is missing; an existing table node stays, only
  // without children.
  if (TableNode* node = tree_.FindTable(table)) node->fields.clear();
  return true;
}

bool DataObjects::WriteStructureReport(const std::string& path) {
  std::vector<std::string> tables;
  for (const TableNode& t : tree_.tables) tables.push_back(t.name);
  // The report is built in full before the file is opened; a table that cannot be opened is shown
  // through the callback and the rest of the report is still written.
  std::string report = MakeStructureReport(db_, tree_.root, tables, [this](const std::string& t) {
    prompter_.Fail("Error when opening table " + t);
  });
  try {
    // The sink gets the connected SQLite database file, which DatabaseFile gives as empty for
    // other servers; any exception from opening, appending or committing is shown and fails the
    // call.
    FileSink sink(path, db_.DatabaseFile());
    sink.Append(report);
    sink.Commit();
  } catch (const std::exception& e) {
    prompter_.Fail(e.what());
    return false;
  }
  return true;
}

bool DataObjects::SaveStructure(const std::string& path) {
  log_.Add("Save DatabaseStructure");
  // The database file is only asked of an open connection; a closed one saves an empty file name.
  if (!SaveDtsFile(path, connection_string_, tree_, db_.IsOpen() ? db_.DatabaseFile() : "")) {
    prompter_.Fail("Error saving " + path);
    return false;
  }
  return true;
}

bool DataObjects::OpenStructure(const std::string& path) {
  std::optional<DtsContents> contents = LoadDtsFile(path);
  // A file that reads but holds no records fails like one that cannot be read, because the first
  // record gives the root name.
  if (!contents || contents->records.empty()) {
    prompter_.Fail("Error opening " + path);
    return false;
  }
  // Connect is told not to list tables: the tree comes from the file instead.
  if (!Connect(contents->connection_string, false)) return false;
  tree_.Clear();
  tree_.root = contents->records.front().name;
  ApplyDtsRecords(contents->records, tree_,
                  [this](const std::string& parent, const std::string& field) {
                    prompter_.Inform(parent + " object not found for " + field);
                  });
  // Passive is set directly, without ChoosePassive's question, and must follow Connect, whose
  // Engage calls reset the mode to None.
  mode_ = DbMode::Passive;
  log_.Add("Reload DatabaseStructure");
  return true;
}

bool DataObjects::MakeProfile(DataProfile& profile, const std::string& table,
                              const std::function<void()>& new_layout) {
  // The session's log is passed so CreateProfile records its start and end there.
  return CreateProfile(profile, tree_, table, prompter_, &log_, new_layout);
}

}  // namespace qz
