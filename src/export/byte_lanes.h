#pragma once
// Eight characters at a time in one 64-bit word, for the writers' per-value copies: which
// bytes equal a character, which are digits. Every test sets the high bit of a byte's lane
// when the byte qualifies, with no carries between lanes.
#include <cstdint>
#include <cstring>

namespace qz::lanes {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighs = 0x8080808080808080ull;
inline constexpr std::uint64_t kLows = ~kHighs;

inline constexpr std::uint64_t Spread(char c) {
  return kOnes * static_cast<unsigned char>(c);
}

// Lanes equal to the character spread in pattern.
inline std::uint64_t Equal(std::uint64_t w, std::uint64_t pattern) {
  const std::uint64_t x = w ^ pattern;
  return ~(((x & kLows) + kLows) | x) & kHighs;
}

// Lanes holding 0..9; w must have no high bits set.
inline std::uint64_t Digits(std::uint64_t w) {
  return (w + kOnes * 0x50) & ~(w + kOnes * 0x46) & kHighs;
}

inline std::uint64_t Load8(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// Four to eight characters as one word: the first four and the last four (overlapping when
// fewer than eight), so every character is in some lane.
inline std::uint64_t LoadShort(const char* p, std::size_t n) {
  std::uint32_t lo, hi;
  std::memcpy(&lo, p, 4);
  std::memcpy(&hi, p + n - 4, 4);
  return lo | static_cast<std::uint64_t>(hi) << 32;
}

// Copies n (4..8) characters with two overlapping four-byte moves.
inline void CopyShort(char* to, const char* from, std::size_t n) {
  std::uint32_t lo, hi;
  std::memcpy(&lo, from, 4);
  std::memcpy(&hi, from + n - 4, 4);
  std::memcpy(to, &lo, 4);
  std::memcpy(to + n - 4, &hi, 4);
}

}  // namespace qz::lanes
