/*
 * Cuts a connection string into the items each modelled driver reading sees, with their positions,
 * so callers can tell which spans some driver would take as a password. The split reading cuts at
 * every ';'. The MariaDB reading follows every start position that a known or an unknown key could
 * lead to, reading each position once. DriverPasswordItems runs both readings and keeps the items
 * keyed PWD or Password.
 */
#include "database/connection_keys.h"

#include <cctype>

namespace qz {

namespace {

constexpr std::string_view kSpace = " \t\r\n\v\f";

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // tolower gets an unsigned char, since a plain char above 127 would be negative, which tolower
  // does not accept.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

void SplitItems(std::string_view text, std::vector<DriverItem>& items) {
  std::size_t begin = 0;
  // The <= lets the empty item after a final ';' be read; items without '=' are skipped, and
  // braces stay in the value.
  while (begin <= text.size()) {
    std::size_t end = text.find(';', begin);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view item = text.substr(begin, end - begin);
    if (const std::size_t eq = item.find('='); eq != std::string_view::npos)
      items.push_back({begin, end, std::string(DriverKey(item.substr(0, eq))),
                       std::string(DriverKey(item.substr(eq + 1)))});
    begin = end + 1;
  }
}

// MariaDB's reading from every place a key can start. A key starts at the beginning, after a
// ";" that ends an unbraced value (or any value of a key the driver does not know), and one
// character after a closing brace.
void MariaDbItems(std::string_view text, std::vector<DriverItem>& items) {
  const std::size_t n = text.size();
  std::vector<bool> seen(n + 1, false);
  std::vector<std::size_t> starts{0};
  while (!starts.empty()) {
    std::size_t p = starts.back();
    starts.pop_back();
    while (p < n && text[p] == ';') ++p;
    // seen bounds the walk: each position is read once, whichever path led to it.
    if (p >= n || seen[p]) continue;
    seen[p] = true;
    const std::size_t eq = text.find('=', p);
    if (eq == std::string_view::npos) continue;
    DriverItem item{p, n, std::string(DriverKey(text.substr(p, eq - p))), {}};
    const std::size_t semi = text.find(';', eq + 1);
    // Read as a key it does not know: skipped to the next ";".
    if (!IsDriverPasswordKey(item.key) && semi != std::string_view::npos)
      starts.push_back(semi + 1);
    // Read as a key it knows.
    std::size_t v = text.find_first_not_of(kSpace, eq + 1);
    if (v != std::string_view::npos && text[v] == '{') {
      // For "PWD={a}}b};X=1" the value reads "a}b", the item ends at the ';' after the closing
      // brace, and the next start is the "X" one past it.
      for (std::size_t at = v + 1;;) {
        const std::size_t close = text.find('}', at);
        if (close == std::string_view::npos) break;  // unclosed: what was read so far
        item.value.append(text.substr(at, close - at));
        if (close + 1 < n && text[close + 1] == '}') {
          item.value += '}';
          at = close + 2;
          continue;
        }
        item.end = close + 1;
        starts.push_back(close + 2);
        break;
      }
      item.value = std::string(DriverKey(item.value));
    } else {
      if (semi != std::string_view::npos) {
        item.end = semi;
        starts.push_back(semi + 1);
      }
      item.value = std::string(DriverKey(text.substr(eq + 1, item.end - eq - 1)));
    }
    items.push_back(std::move(item));
  }
}

}  // namespace

std::string_view DriverKey(std::string_view key) {
  const std::size_t b = key.find_first_not_of(kSpace);
  if (b == std::string_view::npos) return {};
  return key.substr(b, key.find_last_not_of(kSpace) - b + 1);
}

bool IsDriverPasswordKey(std::string_view key) {
  key = DriverKey(key);
  return SameLetters(key, "PWD") || SameLetters(key, "Password");
}

std::vector<DriverItem> DriverItems(std::string_view text, DriverReading reading) {
  std::vector<DriverItem> items;
  if (reading == DriverReading::Split)
    SplitItems(text, items);
  else
    MariaDbItems(text, items);
  return items;
}

std::vector<DriverItem> DriverPasswordItems(std::string_view text) {
  std::vector<DriverItem> found;
  for (DriverReading reading : {DriverReading::Split, DriverReading::MariaDb})
    for (DriverItem& item : DriverItems(text, reading))
      if (IsDriverPasswordKey(item.key)) found.push_back(std::move(item));
  return found;
}

}  // namespace qz
