#include "bulkcopy/bulk_settings.h"

#include "platform/settings_store.h"
#include "settings/settings_keys.h"

namespace qz {

std::string BcpSettings::Hint() const {
  return std::string(",,,") + (table_lock ? "TABLOCK" : "") + "," +
         (check_constraints ? "CHECK_CONSTRAINTS" : "");
}

std::string OracleSettings::UserName() const { return user_id.substr(0, user_id.find('/')); }

std::string OracleSettings::Password() const {
  const auto slash = user_id.find('/');
  return slash == std::string::npos ? std::string() : user_id.substr(slash + 1);
}

std::string BcpKey() { return SettingsKey("BCP"); }
std::string OracleKey() { return SettingsKey("Oracle"); }

namespace {

std::string SeparatorEscape(const std::string& stored) {
  if (stored == "t") return "\\t";
  if (stored == "0") return "\\0";
  return stored;
}

// Readers that leave the caller's value when the store has none.
void Read(const SettingsStore& st, const std::string& key, const char* name, std::string& v) {
  if (st.ValueExists(key, name)) v = st.ReadText(key, name);
}
void Read(const SettingsStore& st, const std::string& key, const char* name, int& v) {
  if (st.ValueExists(key, name)) v = st.ReadInteger(key, name);
}
void Read(const SettingsStore& st, const std::string& key, const char* name, bool& v) {
  if (st.ValueExists(key, name)) v = st.ReadBool(key, name);
}

}  // namespace

std::string EffectiveFieldSeparator(const BcpSettings& s) {
  return s.field_separator.empty() ? std::string(",") : SeparatorEscape(s.field_separator);
}

std::string EffectiveRowTerminator(const BcpSettings& s) {
  return s.row_terminator.empty() ? std::string("\\n") : SeparatorEscape(s.row_terminator);
}

void SaveBcpSettings(SettingsStore& st, const BcpSettings& s) {
  const auto key = BcpKey();
  st.WriteText(key, "BCPPath", s.bcp_path);
  st.WriteText(key, "Servername", s.server);
  st.WriteText(key, "Database", s.database);
  st.WriteText(key, "Table", s.table);
  st.WriteText(key, "Login", s.login);
  // A password is asked for at run time; one left by an earlier version goes.
  st.DeleteValue(key, "Password");
  st.WriteText(key, "Owner", s.owner);
  st.WriteText(key, "View", s.view);
  st.WriteText(key, "Query", s.query);
  st.WriteText(key, "FieldSeparator", s.field_separator);
  st.WriteText(key, "RowTerminator", s.row_terminator);
  st.WriteInteger(key, "MaxErrors", s.max_errors);
  st.WriteInteger(key, "FirstRow", s.first_row);
  st.WriteInteger(key, "LastRow", s.last_row);
  st.WriteInteger(key, "BatchSize", s.batch_size);
  st.WriteInteger(key, "PacketSize", s.packet_size);
  st.WriteText(key, "FormatFile", s.format_file);
  st.WriteText(key, "DataFile", s.data_file);
  st.WriteText(key, "ErrorFile", s.error_file);
  st.WriteText(key, "InputFile", s.input_file);
  st.WriteText(key, "OutputFile", s.output_file);
  st.WriteInteger(key, "Direction", static_cast<int>(s.direction));
  st.WriteInteger(key, "CopyOperation", s.copy_operation);
  st.WriteText(key, "Active", s.active);
  st.WriteInteger(key, "V7Operation", s.v7_operation);
  st.WriteInteger(key, "CodePageValue", s.code_page_value);
  st.WriteText(key, "CodePage", s.code_page);
  st.WriteBool(key, "QI", s.quoted_identifiers);
  st.WriteBool(key, "Trust", s.trusted);
  st.WriteBool(key, "Regional", s.regional);
  st.WriteBool(key, "HasNull", s.keep_nulls);
  st.WriteBool(key, "TablLock", s.table_lock);
  st.WriteBool(key, "Constraint", s.check_constraints);
  st.WriteText(key, "Hint", s.Hint());
  st.Sync();
}

void LoadBcpSettings(const SettingsStore& st, BcpSettings& s) {
  const auto key = BcpKey();
  Read(st, key, "BCPPath", s.bcp_path);
  Read(st, key, "Servername", s.server);
  Read(st, key, "Database", s.database);
  Read(st, key, "Table", s.table);
  Read(st, key, "Login", s.login);
  Read(st, key, "Owner", s.owner);
  Read(st, key, "View", s.view);
  Read(st, key, "Query", s.query);
  Read(st, key, "FieldSeparator", s.field_separator);
  Read(st, key, "RowTerminator", s.row_terminator);
  Read(st, key, "MaxErrors", s.max_errors);
  Read(st, key, "FirstRow", s.first_row);
  Read(st, key, "LastRow", s.last_row);
  Read(st, key, "BatchSize", s.batch_size);
  Read(st, key, "PacketSize", s.packet_size);
  Read(st, key, "FormatFile", s.format_file);
  Read(st, key, "DataFile", s.data_file);
  Read(st, key, "ErrorFile", s.error_file);
  Read(st, key, "InputFile", s.input_file);
  Read(st, key, "OutputFile", s.output_file);
  int direction = static_cast<int>(s.direction);
  Read(st, key, "Direction", direction);
  s.direction = direction == 0   ? BcpDirection::In
                : direction == 1 ? BcpDirection::Out
                                 : BcpDirection::NotAssigned;
  Read(st, key, "CopyOperation", s.copy_operation);
  Read(st, key, "Active", s.active);
  if (s.active != "v7") s.active = "v6";
  Read(st, key, "V7Operation", s.v7_operation);
  Read(st, key, "CodePageValue", s.code_page_value);
  Read(st, key, "CodePage", s.code_page);
  Read(st, key, "QI", s.quoted_identifiers);
  Read(st, key, "Trust", s.trusted);
  Read(st, key, "Regional", s.regional);
  Read(st, key, "HasNull", s.keep_nulls);
  Read(st, key, "TablLock", s.table_lock);
  Read(st, key, "Constraint", s.check_constraints);
}

void SaveOracleSettings(SettingsStore& st, const OracleSettings& s) {
  const auto key = OracleKey();
  st.WriteText(key, "UserID", s.UserName());
  st.WriteText(key, "OutputType", s.output_type);
  st.WriteText(key, "LoaderPath", s.loader_path);
  st.WriteText(key, "Method", s.method);
  st.WriteText(key, "ControlFile", s.control_file);
  st.WriteText(key, "LogFile", s.log_file);
  st.WriteText(key, "BadFile", s.bad_file);
  st.WriteText(key, "DiscardFile", s.discard_file);
  st.WriteText(key, "ParamFile", s.param_file);
  st.WriteInteger(key, "Skip", s.skip);
  st.WriteInteger(key, "Errors", s.errors);
  st.WriteInteger(key, "Readsize", s.read_size);
  st.WriteText(key, "Load", s.load);
  st.WriteText(key, "Discards", s.discards);
  st.WriteText(key, "Rows", s.rows);
  st.WriteText(key, "Bind", s.bind);
  st.WriteText(key, "Direct", s.direct);
  st.WriteText(key, "Parallel", s.parallel);
  st.WriteText(key, "Silent", s.silent);
  st.WriteBool(key, "SkipUnusableIndexes", s.skip_unusable_indexes);
  st.WriteBool(key, "SkipIndexMaintenance", s.skip_index_maintenance);
  st.WriteBool(key, "CommitDiscontinued", s.commit_discontinued);
  st.Sync();
}

void LoadOracleSettings(const SettingsStore& st, OracleSettings& s) {
  const auto key = OracleKey();
  if (st.ValueExists(key, "UserID")) {
    // The stored text is the user name; a password typed this session is kept.
    const auto password = s.Password();
    auto name = st.ReadText(key, "UserID");
    name = name.substr(0, name.find('/'));
    s.user_id = name.empty() && password.empty() ? std::string() : name + "/" + password;
  }
  Read(st, key, "OutputType", s.output_type);
  Read(st, key, "LoaderPath", s.loader_path);
  Read(st, key, "Method", s.method);
  Read(st, key, "ControlFile", s.control_file);
  Read(st, key, "LogFile", s.log_file);
  Read(st, key, "BadFile", s.bad_file);
  Read(st, key, "DiscardFile", s.discard_file);
  Read(st, key, "ParamFile", s.param_file);
  Read(st, key, "Skip", s.skip);
  Read(st, key, "Errors", s.errors);
  Read(st, key, "Readsize", s.read_size);
  Read(st, key, "Load", s.load);
  Read(st, key, "Discards", s.discards);
  Read(st, key, "Rows", s.rows);
  Read(st, key, "Bind", s.bind);
  Read(st, key, "Direct", s.direct);
  Read(st, key, "Parallel", s.parallel);
  Read(st, key, "Silent", s.silent);
  Read(st, key, "SkipUnusableIndexes", s.skip_unusable_indexes);
  Read(st, key, "SkipIndexMaintenance", s.skip_index_maintenance);
  Read(st, key, "CommitDiscontinued", s.commit_discontinued);
}

}  // namespace qz
