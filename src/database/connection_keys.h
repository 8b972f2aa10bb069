#pragma once
// How the ODBC drivers read the items of a connection string, modelled closely enough to know
// every item a driver could take as its password. The drivers do not agree: MariaDB's trims
// every kind of white space (line breaks too) around a key, reads braced values only for the
// keys it knows and starts the next key one character past a closing brace; SQLite's and,
// for unbraced values, psqlODBC's split at every ";". A password item hidden from one reading
// is still a password to the driver that reads the string the other way.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qz {

// A key as the drivers compare it: white space (" \t\r\n\v\f") taken off both ends.
std::string_view DriverKey(std::string_view key);
// PWD or Password, letter case ignored, after DriverKey.
bool IsDriverPasswordKey(std::string_view key);

enum class DriverReading {
  // Every ";" ends an item; the key runs to the item's first "=" (SQLite's driver, and
  // psqlODBC and MariaDB's wherever they take a value unbraced).
  Split,
  // MariaDB Connector/ODBC: a known key's value may be braced ("}}" for "}") and the next key
  // starts one character after the closing brace; an unknown key's value runs to the next
  // ";" whatever braces it holds. Which keys a driver release knows varies, so every item
  // any choice of known keys would give is returned.
  MariaDb,
};

// One item as a driver reads it: [begin, end) in the text, the key (DriverKey applied) and
// the value as the driver takes it (braces taken off, "}}" read as "}", white space trimmed).
struct DriverItem {
  std::size_t begin = 0, end = 0;
  std::string key;
  std::string value;
};
std::vector<DriverItem> DriverItems(std::string_view text, DriverReading reading);

// The items any driver reading takes as a password item.
std::vector<DriverItem> DriverPasswordItems(std::string_view text);

}  // namespace qz
