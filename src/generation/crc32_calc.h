#pragma once
// A generic CRC-32 calculator: polynomial, final inversion, initial register and bit order are
// chosen when it is made. The crypto window's CRC tool uses the standard CRC-32 (IEEE 802.3).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qz {

class TCRC32Calc {
 public:
  // reflected: each byte is taken from its lowest bit, with the bit-reversed polynomial.
  TCRC32Calc(std::uint32_t polynomial, bool final_invert, std::uint32_t initial, bool reflected);
  // The standard CRC-32: 04C11DB7, inverted, initial FFFFFFFF, reflected.
  static TCRC32Calc Standard() { return TCRC32Calc(0x04C11DB7u, true, 0xFFFFFFFFu, true); }
  std::uint32_t Calc(std::string_view bytes) const;

 private:
  std::uint32_t polynomial_;
  bool final_invert_;
  std::uint32_t initial_;
  bool reflected_;
};

// "$" + the value in upper-case hexadecimal right-aligned in 8 positions (blank-padded).
std::string CrcDollarText(std::uint32_t crc);

// The CRC tool's memo line for a method name of 1..10 characters: the name padded with blanks
// to 10, two blanks, then CrcDollarText of its standard CRC-32. nullopt for other lengths.
std::optional<std::string> CrcToolLine(std::string_view text);
// The warning for a refused name.
std::string CrcInvalidMessage(std::string_view text);

}  // namespace qz
