#pragma once
// The DataObjects session: one connection, its data object tree, the connection history,
// the event log, the mode and the error lines, with every operation of the DataObjects
// window that does not need a widget. The window shows this state and forwards its
// commands here; tests drive it directly.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/connection_history.h"
#include "database/data_object_tree.h"
#include "database/db_connection.h"
#include "database/event_log.h"
#include "platform/prompter.h"
#include "profile/data_profile.h"

namespace qz {

inline constexpr const char* kMsdasql = "MSDASQL.1";
inline constexpr const char* kPassiveWithMsdasql =
    "MSDASQL.1 driver detected.\r\nThe MSDASQL.1 driver is normally associated with an Active "
    "mode in Quintara.\r\n\r\nConnect as Passive mode are you sure?";
inline constexpr const char* kNonCriticalNotice =
    "Non critical errors occurred when extracting Object Data.\r\n\r\nError messages can be "
    "viewed from the \"Other\" page.";
inline constexpr const char* kOpenStructureQuestion =
    "Open a DB structure file when this may\r\ndiffer from the current Database structure\r\n\r\n"
    "Are you sure?";

enum class DbMode { None = 0, Active = 2, Passive = 4 };
// The native loads are beside the bulk programs: each loads one object in one transaction.
enum class PumpType {
  DatabaseDirect = 1,
  SqlServerBcp = 2,
  SqlLoader = 4,
  PostgresCopy = 8,
  MariaDbLoadData = 16
};
const char* PumpTypeName(PumpType type);

struct ServerKind {
  bool ms_sql_server = false;
  bool oracle = false;
  bool postgresql = false;
  bool mariadb = false;
};
// The server kind from the DBMS name and the driver file SQLGetInfo reports.
ServerKind ServerKindOf(const std::string& dbms_name, const std::string& driver_name);
// The pump types a server of that kind offers, in menu order: the direct pump and the two
// bulk programs always, a native load only on its own server.
std::vector<PumpType> OfferedPumpTypes(const ServerKind& kind);
// Whether the type loads through a server's own bulk interface rather than a program or inserts.
bool IsNativeLoad(PumpType type);

class DataObjects {
 public:
  // history_ini: the history file; prompter shows every box.
  DataObjects(Prompter& prompter, std::string history_ini);
  ~DataObjects();

  // Asked for a login's password when the server refuses a string that names a user but
  // carries none (stored strings never do); nullopt cancels.
  std::function<std::optional<std::string>(const std::string& connection)> ask_password;
  // Told when the engaged state changes (the main window's reactions).
  std::function<void(bool engaged)> on_engage;

  ConnectionHistory& History() { return history_; }
  EventLog& Log() { return log_; }
  DataObjectTree& Tree() { return tree_; }
  DbConnection& Connection() { return db_; }
  const std::vector<std::string>& ErrorLines() const { return error_lines_; }
  void ClearErrorLines() { error_lines_.clear(); }
  void AddErrorLine(const std::string& line) { error_lines_.push_back(line); }

  // The string in use, password included (never stored or shown).
  const std::string& ConnectionString() const { return connection_string_; }
  bool IsConnected() const { return db_.IsOpen(); }
  int Engaged() const { return engaged_ ? 2 : 1; }
  DbMode Mode() const { return mode_; }
  ServerKind Server() const { return server_; }
  // Whether Active mode is offered: the driver reports column types (every ODBC driver we
  // know does), or the string carries the ODBC provider token.
  bool ActiveOffered() const;
  bool system_tables = false;
  bool override_test = false;

  // Connect: history, open, tree. False with the provider's message shown on failure.
  bool Connect(const std::string& connection_string, bool list_tables = true);
  // Close Connection: tree, state and history kept; the log file written.
  void CloseConnection();
  bool ChooseActive();
  bool ChoosePassive();

  // Reads a table's field objects (a click on a table without children). Failure adds
  // "Reason:1 " + table to the error lines and raises the notice once.
  bool ReadTable(const std::string& table);
  // Raises the non-critical notice the first time error lines exist.
  void NoticeErrors();
  // Removes a table and its field objects after the confirmation.
  bool RemoveTable(const std::string& table);
  // Frees a table's field objects after the confirmation.
  bool UnallocateTable(const std::string& table);
  // The structure report of every table into path.
  bool WriteStructureReport(const std::string& path);
  // .dts save and open ("Error saving " / "Error opening " + file on failure).
  bool SaveStructure(const std::string& path);
  bool OpenStructure(const std::string& path);
  // CreateProfile on the table into profile.
  bool MakeProfile(DataProfile& profile, const std::string& table,
                   const std::function<void()>& new_layout);

 private:
  void Engage(bool on);
  void SaveHistory();

  Prompter& prompter_;
  std::string history_ini_;
  ConnectionHistory history_;
  EventLog log_;
  DbConnection db_;
  DataObjectTree tree_;
  std::vector<std::string> error_lines_;
  std::string connection_string_;
  bool engaged_ = false;
  bool driver_types_ = false;  // the connected driver reports column types
  bool notice_shown_ = false;
  DbMode mode_ = DbMode::None;
  ServerKind server_;
};

}  // namespace qz
