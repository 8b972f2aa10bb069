/*
 * Reads the three kinds of cell value as text or integer and splits a row's Id into its kind code,
 * number and value kind. Int reads the leading decimal digits of a text cell, so "12ab" gives 12
 * and " 5" gives 0. ParseRowKind gives "OT3" code 'T' with number "3", and "P12" code 'P' with
 * number "12". ValueKindOf reads only the single digit after the first dash: "D-3" gives 3 and
 * "D-" gives -1.
 */
#include "profile/profile_row.h"

#include <charconv>

namespace qz {

std::string ProfileCell::Text() const {
  if (auto* s = std::get_if<std::string>(&value_)) return *s;
  if (auto* i = std::get_if<int>(&value_)) return std::to_string(*i);
  return {};
}

int ProfileCell::Int() const {
  if (auto* i = std::get_if<int>(&value_)) return *i;
  if (auto* s = std::get_if<std::string>(&value_)) {
    int v = 0;
    auto [p, ec] = std::from_chars(s->data(), s->data() + s->size(), v);
    if (ec == std::errc()) return v;
  }
  return 0;
}

RowKind ParseRowKind(const std::string& id) {
  RowKind k;
  if (id.empty()) return k;
  if (id.size() == 1) {
    k.code = id[0];
  } else if (id[0] == 'O') {
    k.code = id[1];
    k.number = id.substr(2);
  } else {
    k.code = id[0];
    k.number = id.substr(1);
  }
  return k;
}

int ValueKindOf(const std::string& id) {
  auto dash = id.find('-');
  if (dash == std::string::npos || dash + 1 >= id.size()) return -1;
  char d = id[dash + 1];
  if (d < '0' || d > '9') return -1;
  return d - '0';
}

const char* ValueKindName(int kind) {
  static const char* const kNames[] = {"AsText",  "AsBoolean", "AsCurrency", "AsDate", "AsDateTime",
                                       "AsFloat", "AsInteger", "AsNumber",   "AsTime"};
  if (kind < 0 || kind > 8) return "";
  return kNames[kind];
}

}  // namespace qz
