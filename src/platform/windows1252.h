#pragma once
// Windows-1252, the code page every text of the system is held in: its bytes 0x80 to 0x9F
// are letters and signs (the euro sign, dashes, curly quotes) where Latin-1 has controls.

namespace qz {

// The Unicode code point of a byte; the five bytes Windows-1252 leaves unused (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) stand for themselves.
inline char32_t Windows1252CodePoint(unsigned char byte) {
  constexpr char32_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  return byte >= 0x80 && byte <= 0x9F ? kHigh[byte - 0x80] : byte;
}

// The byte of a code point, or '?' when Windows-1252 has no such character.
inline char Windows1252Byte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (unsigned b = 0x80; b <= 0x9F; ++b)
    if (Windows1252CodePoint(static_cast<unsigned char>(b)) == cp) return static_cast<char>(b);
  return '?';
}

}  // namespace qz
