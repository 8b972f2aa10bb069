#pragma once
// Connection strings: the tokens shown to the user, the passwords that must never be
// stored, logged or shown in the clear, and the ADO-style provider token that is accepted
// but never reaches the ODBC driver.
#include <optional>
#include <string>
#include <vector>

namespace qz {

inline constexpr const char* kOdbcProviderToken = "Provider=MSDASQL.1";
inline constexpr const char* kPasswordMask = "********";

// One "key=value" item; braced values ({...}) may hold ";" and "}}" stands for "}".
struct ConnectionItem {
  std::string key;                 // as written, trimmed
  std::string value;               // braces kept as written
  std::string raw;                 // the item's text between the separators
  std::size_t begin = 0, end = 0;  // where raw stands in the string
};

// The items in order; empty items between separators are dropped.
std::vector<ConnectionItem> ParseConnectionString(const std::string& text);
// The tokens list of the Connection page: one item a line, passwords masked.
std::vector<std::string> ConnectionTokens(const std::string& text);

// Keys whose value is a secret (PWD, Password), letter case and surrounding white space
// (line breaks too) ignored, as the drivers read them. HasPassword, RemovePassword and the
// masking also find password items the drivers read inside other items
// (database/connection_keys.h).
bool IsPasswordKey(const std::string& key);
bool HasPassword(const std::string& text);
bool HasUser(const std::string& text);
// The string without its password items: what the history, the .dts and logs keep.
std::string RemovePassword(const std::string& text);
// The string with every password value replaced by kPasswordMask: what windows show.
std::string MaskPassword(const std::string& text);
// An item's value as meant: its braces taken off, "}}" inside read as "}".
std::string UnbracedValue(const std::string& value);
// Where a server-side loader connects, read from an ODBC string's Server/Servername/Host,
// Port, Database/DBName/DB and UID/User/Username items (never its password); empty when an
// item is absent.
struct ServerLogin {
  std::string host, port, database, user;
};
ServerLogin ServerLoginOf(const std::string& text);
// The password the string carries (its first password item), if any.
std::optional<std::string> PasswordOf(const std::string& text);
// The string with a PWD item added (braced, so any character survives).
std::string AddPassword(const std::string& text, const std::string& password);
// The string with the item key=value in place of any item of that key (letter case ignored),
// every other item kept as written.
std::string WithItem(const std::string& text, const std::string& key, const std::string& value);
// The string the ODBC driver gets: without ADO "Provider=..." items.
std::string DriverConnectionString(const std::string& text);
// The data source names the string names through "DSN=" or "Data Source=" items.
std::vector<std::string> DataSourceNames(const std::string& text);
// The value of the string's "Database" item, unbraced; empty when there is none.
std::string DatabaseItemOf(const std::string& text);
// Whether the string names no SQLite database file: an in-memory one (or none), which belongs
// to the one connection that made it.
bool IsSqliteMemory(const std::string& text);
// The string with SQLite's "NoCreat=1" added where it names the SQLite driver and a database
// file and says nothing of NoCreat itself: a mistyped path must fail, not become a new empty
// database.
std::string WithoutCreatingSqliteFiles(const std::string& text);
// The string with psqlODBC's "BoolsAsChar=0" added where driver (the string's Driver item, or
// the driver of the data source it names) is psqlODBC and the string says nothing of
// BoolsAsChar itself: the driver's default reports boolean columns as text.
std::string WithPostgresTrueTypes(const std::string& text, const std::string& driver);
// The value of the string's "Driver" item, unbraced; empty when there is none.
std::string DriverItemOf(const std::string& text);
// A connection string for an SQLite database file.
std::string SqliteConnectionString(const std::string& path);

}  // namespace qz
