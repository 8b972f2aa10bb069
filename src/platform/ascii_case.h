#pragma once
// Letter case of ASCII text (keys, driver names, file extensions): other bytes kept as they are.
#include <cctype>
#include <string>

namespace qz {

inline std::string AsciiLower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace qz
