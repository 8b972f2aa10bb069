/*
 * Bitwise CRC-32 with no lookup table, one bit per step in either bit order, plus the text helpers
 * of the crypto window's CRC tool.
 */
#include "generation/crc32_calc.h"

#include <cstdio>

namespace qz {

namespace {
std::uint32_t Reverse(std::uint32_t v) {
  std::uint32_t r = 0;
  // Bit i of v becomes bit 31-i; for example 0x04C11DB7 becomes 0xEDB88320.
  for (int i = 0; i < 32; ++i, v >>= 1) r = (r << 1) | (v & 1u);
  return r;
}
}  // namespace

TCRC32Calc::TCRC32Calc(std::uint32_t polynomial, bool final_invert, std::uint32_t initial,
                       bool reflected)
    : polynomial_(polynomial),
      final_invert_(final_invert),
      initial_(initial),
      reflected_(reflected) {}

std::uint32_t TCRC32Calc::Calc(std::string_view bytes) const {
  std::uint32_t reg = initial_;
  if (reflected_) {
    const std::uint32_t poly = Reverse(polynomial_);
    for (unsigned char c : bytes)
      for (int bit = 0; bit < 8; ++bit) {
        // Reflected order takes each byte from its lowest bit, compares it with the register's low
        // bit and shifts right.
        const bool differs = ((c >> bit) & 1u) != (reg & 1u);
        reg = differs ? (reg >> 1) ^ poly : reg >> 1;
      }
  } else {
    for (unsigned char c : bytes)
      for (int bit = 7; bit >= 0; --bit) {
        // Normal order takes each byte from its highest bit, compares it with bit 31 and shifts
        // left.
        const bool differs = ((c >> bit) & 1u) != (reg >> 31);
        reg = differs ? (reg << 1) ^ polynomial_ : reg << 1;
      }
  }
  return final_invert_ ? ~reg : reg;
}

std::string CrcDollarText(std::uint32_t crc) {
  char buf[16];
  // The 16-byte buffer holds "$", eight digits and the NUL; for example, 0xABC gives "$     ABC".
  std::snprintf(buf, sizeof buf, "$%8X", static_cast<unsigned>(crc));
  return buf;
}

std::optional<std::string> CrcToolLine(std::string_view text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::string line(text);
  // For example, "abc" becomes "abc" followed by seven blanks, and the two separating blanks come
  // after that.
  line.resize(10, ' ');
  return line + "  " + CrcDollarText(TCRC32Calc::Standard().Calc(text));
}

std::string CrcInvalidMessage(std::string_view text) {
  return std::string(text) + " is an invalid value for a CRC value";
}

}  // namespace qz
