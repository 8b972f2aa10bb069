#pragma once
// The settings of the two outside bulk loaders (the SQL Server bulk copy program and Oracle's
// SQL*Loader), their stored form under the BCP and Oracle keys, and their defaults.
// Passwords live in memory only: they are asked for at run time and never written.
#include <string>

namespace qz {

class SettingsStore;

enum class BcpDirection { NotAssigned = -1, In = 0, Out = 1 };

struct BcpSettings {
  std::string bcp_path;
  std::string server;
  std::string database;
  std::string table;
  std::string login;
  std::string password;  // memory only
  std::string owner;
  std::string view;
  std::string query;
  std::string field_separator;  // "," when empty
  std::string row_terminator;   // the two characters "\n" when empty
  int max_errors = 10;
  int first_row = 0;
  int last_row = 0;
  int batch_size = 10;
  int packet_size = 512;
  std::string format_file;
  std::string data_file;
  std::string error_file;
  std::string input_file;
  std::string output_file;
  BcpDirection direction = BcpDirection::NotAssigned;
  int copy_operation = 0;     // 0 native, 1 default format, 2 identity assigned, 3..6 (7.0)
  std::string active = "v6";  // "v6" (6.0 and 6.5, switch "/") or "v7" (7.0, switch "-")
  int v7_operation = 0;
  int code_page_value = 0;  // 0 "ANSI cp 1252", 1 "OEM", 2 "RAW"
  std::string code_page = "1252";
  bool quoted_identifiers = false;
  bool trusted = true;
  bool regional = false;
  bool keep_nulls = true;
  bool table_lock = true;
  bool check_constraints = false;

  // "6.5" or "7.0" by the version page.
  std::string VersionText() const { return active == "v7" ? "7.0" : "6.5"; }
  // ",,,TABLOCK,CHECK_CONSTRAINTS", ",,,TABLOCK,", ",,,,CHECK_CONSTRAINTS" or ",,,,".
  std::string Hint() const;
};

struct OracleSettings {
  std::string user_id;                    // "user/password" in memory; only the user name is stored
  std::string output_type = "Delimited";  // "Delimited" or "Fixed"
  std::string loader_path;
  std::string method = "APPEND";
  std::string control_file;
  std::string log_file;
  std::string bad_file;
  std::string data_file;  // not stored
  std::string discard_file;
  std::string param_file;
  int skip = 0;
  int errors = 50;
  int read_size = 8192;
  std::string load = "all";
  std::string discards = "all";
  std::string rows = "Conventional path 64";
  std::string bind = "65536";
  std::string direct = "False";
  std::string parallel = "False";
  std::string silent = "header, feedback, errors, discards, partitions";
  bool skip_unusable_indexes = false;
  bool skip_index_maintenance = false;
  bool commit_discontinued = false;

  // The user name and the password parts of the user id (text before and after the first "/").
  std::string UserName() const;
  std::string Password() const;
};

// The two store keys.
std::string BcpKey();
std::string OracleKey();

// The separators as the loaders take them: empty reads as "," and "\n" (two characters);
// the separator dialog's "t" and "0" stand for the escapes "\t" and "\0".
std::string EffectiveFieldSeparator(const BcpSettings& s);
std::string EffectiveRowTerminator(const BcpSettings& s);

// "Save Current Settings": writes every stored value; never a password (an old stored one
// is removed).
void SaveBcpSettings(SettingsStore& store, const BcpSettings& s);
void SaveOracleSettings(SettingsStore& store, const OracleSettings& s);
// "Open Previous Settings": reads every stored value back over s; a missing value keeps the
// value s holds. The password stays as it was in s. Throws SettingsError on a value of
// another type.
void LoadBcpSettings(const SettingsStore& store, BcpSettings& s);
void LoadOracleSettings(const SettingsStore& store, OracleSettings& s);

// Sets one setting by its stored name from text (integers in decimal, flags as 0/1;
// "Password", the bcp "Direction" and the SQL*Loader "UserID" and "DataFile" too). False
// when the name is unknown or the text is not of the value's type.
bool SetBcpValue(BcpSettings& s, const std::string& name, const std::string& value);
bool SetOracleValue(OracleSettings& s, const std::string& name, const std::string& value);

}  // namespace qz
