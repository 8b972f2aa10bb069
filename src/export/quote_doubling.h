#pragma once
// The one quote-doubling routine of the writers: a quote inside a quoted value is written
// twice, as CSV readers and SQL servers read it back as one.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "export/byte_lanes.h"

namespace qz {

// Copies text with every quote doubled. Eight bytes go at a time while none of them is a
// quote, the last few as an overlapping eight (or four and four for a short text); from the
// first quote on, byte by byte. p needs room for twice the text's length (at least eight).
inline char* CopyDoublingQuotes(char* p, std::string_view text, char quote) {
  const std::uint64_t quotes = lanes::Spread(quote);
  const char* s = text.data();
  const char* const end = s + text.size();
  const std::size_t n = text.size();
  if (n >= 8) {
    while (end - s >= 8) {
      const std::uint64_t w = lanes::Load8(s);
      if (lanes::Equal(w, quotes) != 0) break;
      std::memcpy(p, &w, 8);
      p += 8;
      s += 8;
    }
    if (s != end && end - s < 8 && lanes::Equal(lanes::Load8(end - 8), quotes) == 0) {
      std::memcpy(p - (8 - (end - s)), end - 8, 8);
      return p + (end - s);
    }
  } else if (n >= 4 && lanes::Equal(lanes::LoadShort(s, n), quotes) == 0) {
    lanes::CopyShort(p, s, n);
    return p + n;
  }
  for (; s < end; ++s) {
    *p++ = *s;
    if (*s == quote) *p++ = quote;  // doubled, as CSV readers expect
  }
  return p;
}

}  // namespace qz
