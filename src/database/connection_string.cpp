/*
 * Reads connection strings into items, keeping braced values whole, and builds edited strings by
 * rejoining those items' raw text. Password handling joins this reading with the driver readings
 * of DriverPasswordItems. An item is secret when its key is a password key or when it overlaps an
 * unmasked password item any driver reading finds. RemovePassword and MaskPassword repeat their
 * step because rejoined items can form new driver readings. The other functions look up, add or
 * replace single items by key.
 */
#include "database/connection_string.h"

#include <algorithm>
#include <cctype>

#include "database/connection_keys.h"
#include "platform/ascii_case.h"

namespace qz {

namespace {

// Keys and values lose the white space the drivers take off: line breaks too, so a string
// pasted from several lines reads as the driver reads it.
std::string Trim(const std::string& s) {
  return std::string(DriverKey(s));
}

bool SameKey(const std::string& a, const char* b) {
  std::string k = Trim(a);
  std::size_t n = std::char_traits<char>::length(b);
  if (k.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(k[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += ';';
    out += p;
  }
  return out;
}

// Whether an item is, or holds, what some driver takes as a password item: its own key, or
// any part of it read by a driver that splits the string differently.
std::vector<bool> SecretItems(const std::vector<ConnectionItem>& items, const std::string& text) {
  const std::vector<DriverItem> found = DriverPasswordItems(text);
  std::vector<bool> secret(items.size(), false);
  for (std::size_t i = 0; i < items.size(); ++i) {
    secret[i] = IsDriverPasswordKey(items[i].key);
    for (const DriverItem& d : found)
      if (d.begin < items[i].end && items[i].begin < d.end && d.value != kPasswordMask)
        secret[i] = true;
  }
  return secret;
}

// Whether a driver reading finds a password other than the mask.
bool HasUnmaskedPassword(const std::string& text) {
  for (const DriverItem& d : DriverPasswordItems(text))
    if (d.value != kPasswordMask) return true;
  return false;
}

std::string Braced(const std::string& value) {
  std::string out = "{";
  for (char c : value) {
    out += c;
    // Doubles each closing brace: "a}b" becomes "{a}}b}".
    if (c == '}') out += '}';
  }
  return out + "}";
}

}  // namespace

std::vector<ConnectionItem> ParseConnectionString(const std::string& text) {
  std::vector<ConnectionItem> items;
  std::size_t i = 0;
  while (i < text.size()) {
    // For "A={x;y};B=1" the items are "A={x;y}" and "B=1", the first with value "{x;y}".
    std::size_t start = i;
    bool braced = false;
    std::size_t eq = std::string::npos;
    for (; i < text.size(); ++i) {
      char c = text[i];
      if (braced) {
        if (c == '}') {
          if (i + 1 < text.size() && text[i + 1] == '}')
            ++i;
          else
            braced = false;
        }
        continue;
      }
      if (c == ';') break;
      if (c == '=' && eq == std::string::npos)
        eq = i;
      else if (c == '{' && eq != std::string::npos && Trim(text.substr(eq + 1, i - eq - 1)).empty())
        braced = true;
    }
    std::string raw = text.substr(start, i - start);
    // Blank items, as in ";;", are dropped; an item without '=' keeps its whole trimmed text as
    // key and an empty value.
    if (!Trim(raw).empty()) {
      ConnectionItem item;
      item.raw = raw;
      item.begin = start;
      item.end = i;
      if (eq == std::string::npos) {
        item.key = Trim(raw);
      } else {
        item.key = Trim(text.substr(start, eq - start));
        item.value = Trim(text.substr(eq + 1, i - eq - 1));
      }
      items.push_back(std::move(item));
    }
    ++i;  // past the ";"
  }
  return items;
}

bool IsPasswordKey(const std::string& key) {
  return IsDriverPasswordKey(key);
}

bool HasPassword(const std::string& text) {
  for (const ConnectionItem& item : ParseConnectionString(text))
    if (IsPasswordKey(item.key)) return true;
  return !DriverPasswordItems(text).empty();
}

bool HasUser(const std::string& text) {
  for (const ConnectionItem& item : ParseConnectionString(text))
    if (SameKey(item.key, "UID") || SameKey(item.key, "User") || SameKey(item.key, "User ID") ||
        SameKey(item.key, "Username"))
      return !item.value.empty();
  return false;
}

std::vector<std::string> ConnectionTokens(const std::string& text) {
  std::vector<std::string> tokens;
  const std::vector<ConnectionItem> items = ParseConnectionString(text);
  const std::vector<bool> secret = SecretItems(items, text);
  for (std::size_t i = 0; i < items.size(); ++i)
    tokens.push_back(secret[i] ? items[i].key + "=" + kPasswordMask : items[i].raw);
  return tokens;
}

std::string RemovePassword(const std::string& text) {
  std::string out = text;
  // Joining the items kept can bring two of them together into a reading a driver takes as a
  // password again: strip until no reading finds one.
  while (HasPassword(out)) {
    const std::vector<ConnectionItem> items = ParseConnectionString(out);
    const std::vector<bool> secret = SecretItems(items, out);
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (!secret[i]) kept.push_back(items[i].raw);
    // Each pass drops at least one item, so the loop ends; when a driver reading still finds a
    // password but no item is secret, the whole string is given up.
    if (kept.size() == items.size()) return {};  // nothing left to tell apart: keep nothing
    out = Join(kept);
  }
  return out;
}

std::string MaskPassword(const std::string& text) {
  if (!HasPassword(text)) return text;
  std::string out = Join(ConnectionTokens(text));
  // A masked item may have closed a brace another item opened, so a driver would now read
  // the items after it differently: mask until every reading finds the mask alone.
  for (int pass = 0; HasUnmaskedPassword(out); ++pass) {
    std::vector<std::string> tokens = ConnectionTokens(out);
    // After more than 64 passes that still find an unmasked password, every token becomes the
    // mask, so nothing of the string survives.
    if (pass > 64) {
      for (std::string& token : tokens) token = kPasswordMask;
      return Join(tokens);
    }
    out = Join(tokens);
  }
  return out;
}

std::string UnbracedValue(const std::string& value) {
  if (value.size() < 2 || value.front() != '{' || value.back() != '}') return value;
  std::string inner = value.substr(1, value.size() - 2);
  // ++at steps past the kept '}', so "{a}}}}b}" gives "a}}b".
  for (std::size_t at = 0; (at = inner.find("}}", at)) != std::string::npos; ++at)
    inner.erase(at, 1);
  return inner;
}

std::optional<std::string> PasswordOf(const std::string& text) {
  for (const ConnectionItem& item : ParseConnectionString(text))
    if (IsPasswordKey(item.key)) return UnbracedValue(item.value);
  return std::nullopt;
}

std::string AddPassword(const std::string& text, const std::string& password) {
  std::string out = RemovePassword(text);
  while (!out.empty() && (out.back() == ';' || out.back() == ' ')) out.pop_back();
  if (!out.empty()) out += ';';
  return out + "PWD=" + Braced(password);
}

std::string WithItem(const std::string& text, const std::string& key, const std::string& value) {
  std::vector<std::string> kept;
  for (const ConnectionItem& item : ParseConnectionString(text))
    if (!SameKey(item.key, key.c_str())) kept.push_back(item.raw);
  kept.push_back(key + "=" + value);
  return Join(kept);
}

std::string DriverConnectionString(const std::string& text) {
  std::vector<std::string> kept;
  bool dropped = false;
  for (const ConnectionItem& item : ParseConnectionString(text)) {
    if (SameKey(item.key, "Provider"))
      dropped = true;
    else
      kept.push_back(item.raw);
  }
  // With no Provider item the text comes back untouched, blank items included.
  return dropped ? Join(kept) : text;
}

std::vector<std::string> DataSourceNames(const std::string& text) {
  std::vector<std::string> names;
  for (const ConnectionItem& item : ParseConnectionString(text))
    if ((SameKey(item.key, "DSN") || SameKey(item.key, "Data Source")) && !item.value.empty())
      names.push_back(item.value);
  return names;
}

std::string DatabaseItemOf(const std::string& text) {
  for (const ConnectionItem& item : ParseConnectionString(text))
    if (SameKey(item.key, "Database")) return UnbracedValue(item.value);
  return {};
}

bool IsSqliteMemory(const std::string& text) {
  const std::string db = AsciiLower(DatabaseItemOf(text));
  // A missing or empty Database counts as memory; the value passes through AsciiLower, and
  // "mode=memory" may stand anywhere in it.
  return db.empty() || db == ":memory:" || db.find("mode=memory") != std::string::npos;
}

std::string WithoutCreatingSqliteFiles(const std::string& text) {
  bool sqlite = false;
  for (const ConnectionItem& item : ParseConnectionString(text)) {
    if (SameKey(item.key, "NoCreat")) return text;
    if (SameKey(item.key, "Driver"))
      sqlite = AsciiLower(UnbracedValue(item.value)).find("sqlite") != std::string::npos;
  }
  return sqlite && !IsSqliteMemory(text) ? WithItem(text, "NoCreat", "1") : text;
}

std::string DriverItemOf(const std::string& text) {
  for (const ConnectionItem& item : ParseConnectionString(text))
    if (SameKey(item.key, "Driver")) return UnbracedValue(item.value);
  return {};
}

std::string WithPostgresTrueTypes(const std::string& text, const std::string& driver) {
  const std::string name = AsciiLower(driver);
  if (name.find("psqlodbc") == std::string::npos && name.find("postgres") == std::string::npos)
    return text;
  for (const ConnectionItem& item : ParseConnectionString(text))
    if (SameKey(item.key, "BoolsAsChar")) return text;
  return WithItem(text, "BoolsAsChar", "0");
}

std::string SqliteConnectionString(const std::string& path) {
  // Braces only where the path needs them: not every driver reads braced values.
  bool plain = path.find_first_of(";{}") == std::string::npos && Trim(path) == path;
  return "Driver={SQLite3};Database=" + (plain ? path : Braced(path));
}

ServerLogin ServerLoginOf(const std::string& text) {
  ServerLogin login;
  for (const auto& item : ParseConnectionString(text)) {
    // Keys are compared whole after AsciiLower; a later item of the same kind overwrites an
    // earlier one.
    const std::string key = AsciiLower(item.key);
    const std::string value = UnbracedValue(item.value);
    if (key == "server" || key == "servername" || key == "host")
      login.host = value;
    else if (key == "port")
      login.port = value;
    else if (key == "database" || key == "dbname" || key == "db")
      login.database = value;
    else if (key == "uid" || key == "user" || key == "username")
      login.user = value;
  }
  return login;
}

}  // namespace qz
