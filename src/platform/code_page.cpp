/*
 * Converts between the program's Windows-1252 bytes and Unicode. A 32-entry table covers
 * 0x80..0x9F, and every other byte equals its code point, so both directions and the name check go
 * through Cp1252Code.
 */
#include "platform/code_page.h"

namespace qz {

namespace {

// Unicode of the Windows-1252 bytes 0x80..0x9F; the five unassigned ones keep their code.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

unsigned Cp1252Code(unsigned char c) {
  // For example, 0x85 takes kCp1252High[5], while 0xE9 lies outside the range and stays 0xE9.
  return c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c;
}

void AppendCp1252AsUtf8(std::string& out, std::string_view text) {
  for (char ch : text) {
    const unsigned code = Cp1252Code(static_cast<unsigned char>(ch));
    // Every code is below 0x10000, so three UTF-8 bytes always suffice; for example, 0xE9 becomes
    // 0xC3 0xA9.
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
}

std::optional<std::string> Utf8AsCp1252(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    unsigned code = 0;
    std::size_t length = 1;
    if (b < 0x80) {
      code = b;
    } else if (b >= 0xC2 && b < 0xE0) {
      code = b & 0x1F, length = 2;
    } else if (b >= 0xE0 && b < 0xF0) {
      code = b & 0x0F, length = 3;
    } else {
      return std::nullopt;  // four-byte characters are beyond Windows-1252 anyway
    }
    if (i + length > text.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) return std::nullopt;
      code = (code << 6) | (c & 0x3F);
    }
    if (length == 3 && code < 0x800) return std::nullopt;  // an overlong form
    // Codes 0x80..0x9F are not taken as bytes directly: the reverse scan of the 32 high bytes
    // finds only those whose table entry keeps their own code, and any unmatched code refuses the
    // text.
    if (code < 0x80 || (code >= 0xA0 && code < 0x100)) {
      out += static_cast<char>(code);
    } else {
      unsigned char byte = 0;
      for (unsigned c = 0x80; c < 0xA0 && !byte; ++c)
        if (Cp1252Code(static_cast<unsigned char>(c)) == code) byte = static_cast<unsigned char>(c);
      if (!byte) return std::nullopt;
      out += static_cast<char>(byte);
    }
    i += length;
  }
  return out;
}

std::string Cp1252Name(std::string_view name) {
  // Pure ASCII returns without parsing, and a text that is not well-formed UTF-8 is kept as
  // Windows-1252.
  if (!HasHighBytes(name)) return std::string(name);
  std::optional<std::string> converted = Utf8AsCp1252(name);
  return converted ? *converted : std::string(name);
}

bool HasHighBytes(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

}  // namespace qz
