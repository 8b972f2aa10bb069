#pragma once
// The reference the CSV export is measured against: a minimal hand-written loop making rows of
// the same ten columns in the same shapes (a sequence, a random integer, a two-decimal number,
// a dd/mm/yyyy date, first and last name and company picked from short lists, a logical, an
// amount, an LL-0000 code) and writing them as the export does, quoted texts and CRLF, through
// one buffer. No rules, no profile: what the same bytes cost at the least.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace bench {

// Writes rows to path; false when the file cannot be written.
inline bool HandCsvLoop(std::int64_t rows, const std::string& path) {
  static const char* const kFirst[] = {"Rebecca", "Elizabeth", "Noah", "James", "Olivia",
                                       "Liam",    "Emma",      "Ava",  "Mason", "Sophia"};
  static const char* const kLast[] = {"Richards", "Burton", "Wallace", "Smith", "Johnson",
                                      "Brown",    "Davis",  "Miller",  "Moore", "Taylor"};
  static const char* const kCompany[] = {"Juniper Software LLC", "Wood Farms",    "Taylor Software",
                                         "Acme Holdings",        "Blue Lake Inc", "Northwind",
                                         "Cedar Systems",        "Omega Foods"};
  static const char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&state](std::uint64_t bound) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state % bound;
  };
  auto put_uint = [](char* p, std::uint64_t v) {
    char tmp[24];
    char* t = tmp + sizeof tmp;
    while (v >= 100) {
      t -= 2;
      std::memcpy(t, kPairs + 2 * (v % 100), 2);
      v /= 100;
    }
    if (v >= 10) {
      t -= 2;
      std::memcpy(t, kPairs + 2 * v, 2);
    } else {
      *--t = static_cast<char>('0' + v);
    }
    const std::size_t n = static_cast<std::size_t>(tmp + sizeof tmp - t);
    std::memcpy(p, t, n);
    return p + n;
  };
  auto put_text = [](char* p, const char* s) {
    *p++ = '"';
    const std::size_t n = std::strlen(s);
    std::memcpy(p, s, n);
    p += n;
    *p++ = '"';
    return p;
  };
  static char buffer[1 << 16];
  char* p = buffer;
  const char* header =
      "\"Id\",\"Quantity\",\"Ratio\",\"Born\",\"First Name\",\"Last Name\",\"Company\","
      "\"Active\",\"Balance\",\"Code\"\r\n";
  std::fputs(header, f);
  for (std::int64_t r = 1; r <= rows; ++r) {
    if (p - buffer > static_cast<std::ptrdiff_t>(sizeof buffer) - 256) {
      std::fwrite(buffer, 1, static_cast<std::size_t>(p - buffer), f);
      p = buffer;
    }
    p = put_uint(p, static_cast<std::uint64_t>(r));
    *p++ = ',';
    p = put_uint(p, next(32768));
    *p++ = ',';
    const std::uint64_t cents = next(10000000);
    p = put_uint(p, cents / 100);
    *p++ = '.';
    std::memcpy(p, kPairs + 2 * (cents % 100), 2);
    p += 2;
    *p++ = ',';
    std::memcpy(p, kPairs + 2 * (1 + next(28)), 2);
    p[2] = '/';
    std::memcpy(p + 3, kPairs + 2 * (1 + next(12)), 2);
    p[5] = '/';
    p = put_uint(p + 6, 1950 + next(76));
    *p++ = ',';
    p = put_text(p, kFirst[next(10)]);
    *p++ = ',';
    p = put_text(p, kLast[next(10)]);
    *p++ = ',';
    p = put_text(p, kCompany[next(8)]);
    *p++ = ',';
    p = put_text(p, next(2) ? "True" : "False");
    *p++ = ',';
    p = put_uint(p, next(100001));
    std::memcpy(p, ".00,\"", 5);
    p += 5;
    *p++ = static_cast<char>('A' + next(26));
    *p++ = static_cast<char>('A' + next(26));
    *p++ = '-';
    const std::uint64_t code = next(10000);
    std::memcpy(p, kPairs + 2 * (code / 100), 2);
    std::memcpy(p + 2, kPairs + 2 * (code % 100), 2);
    p += 4;
    std::memcpy(p, "\"\r\n", 3);
    p += 3;
  }
  std::fwrite(buffer, 1, static_cast<std::size_t>(p - buffer), f);
  return std::fclose(f) == 0;
}

}  // namespace bench
