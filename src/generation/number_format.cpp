#include "generation/number_format.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace qz {

// The decimal digits of a magnitude: d[0].d[1]d[2]... x 10^exp, without trailing zeros;
// count 0 is zero. Rounding works on these digits (the value's shortest decimal text), so
// 1.005 shows as "1.01" as it was typed, not as its binary neighbour 1.00499999...
struct NumberPattern::Digits {
  char d[24];
  int count = 0;
  int exp = 0;
};

namespace {

using Digits = NumberPattern::Digits;

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common case without the general shortest-form search: the fewest decimal places m at
// which the nearest m-place decimal reads back to the same double. With q below 2^52 both
// q and 10^m are exact, so q / 10^m is one correctly rounded division and the test is exact;
// the nearest candidate of the shortest length is what the general search picks as well.
bool FastShortestDigits(double magnitude, Digits& x) {
  if (!(magnitude < 4.0e15) || magnitude < 1e-5) return false;
  for (int m = 0; m <= 22; ++m) {
    double scaled = magnitude * kPow10[m];
    if (scaled >= 4.0e15) return false;
    double q = std::floor(scaled + 0.5);
    if (q / kPow10[m] != magnitude) continue;
    auto res = std::to_chars(x.d, x.d + sizeof x.d, static_cast<std::uint64_t>(q));
    int len = static_cast<int>(res.ptr - x.d);
    x.count = len;
    x.exp = len - 1 - m;
    while (x.count > 0 && x.d[x.count - 1] == '0') --x.count;
    return true;
  }
  return false;
}

void ShortestDigits(double magnitude, Digits& x) {
  x.count = 0;
  x.exp = 0;
  if (magnitude == 0) return;
  if (FastShortestDigits(magnitude, x)) return;
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  const char* p = buf;
  const char* end = res.ptr;
  while (p < end && *p != 'e') {
    if (*p != '.') x.d[x.count++] = *p;
    ++p;
  }
  while (x.count > 0 && x.d[x.count - 1] == '0') --x.count;
  if (p < end) {
    ++p;  // 'e'
    bool neg = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int e = 0;
    while (p < end) e = e * 10 + (*p++ - '0');
    x.exp = neg ? -e : e;
  }
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void RoundDigits(Digits& x, int keep) {
  if (x.count == 0 || keep >= x.count) return;
  if (keep < 0) {
    x.count = 0;
    return;
  }
  bool up = x.d[keep] >= '5';
  x.count = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && x.d[i] == '9') --i;
    if (i < 0) {
      x.d[0] = '1';
      x.count = 1;
      ++x.exp;
    } else {
      ++x.d[i];
      x.count = i + 1;
    }
  }
  while (x.count > 0 && x.d[x.count - 1] == '0') --x.count;
}

inline char DigitAt(const Digits& x, int index) {
  return index >= 0 && index < x.count ? x.d[index] : '0';
}

void AppendExponent(std::string& out, int e, bool always_sign, int min_digits) {
  if (e < 0) {
    out += '-';
    e = -e;
  } else if (always_sign) {
    out += '+';
  }
  char buf[12];
  auto res = std::to_chars(buf, buf + sizeof buf, e);
  for (int n = static_cast<int>(res.ptr - buf); n < min_digits; ++n) out += '0';
  out.append(buf, res.ptr);
}

bool AppendNonFinite(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "NAN";
    return true;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-INF" : "INF";
    return true;
  }
  return false;
}

void AppendShortest(std::string& out, const Digits& x, bool negative, char decimal) {
  if (x.count == 0) {
    out += '0';
    return;
  }
  if (negative) out += '-';
  if (x.exp >= 21 || x.exp < -7) {
    out += x.d[0];
    if (x.count > 1) {
      out += decimal;
      out.append(x.d + 1, static_cast<std::size_t>(x.count - 1));
    }
    out += 'E';
    AppendExponent(out, x.exp, true, 1);
    return;
  }
  if (x.exp < 0) {
    out += '0';
    out += decimal;
    out.append(static_cast<std::size_t>(-x.exp - 1), '0');
    out.append(x.d, static_cast<std::size_t>(x.count));
    return;
  }
  for (int i = 0; i <= x.exp; ++i) out += DigitAt(x, i);
  if (x.count > x.exp + 1) {
    out += decimal;
    out.append(x.d + x.exp + 1, static_cast<std::size_t>(x.count - x.exp - 1));
  }
}

}  // namespace

void AppendShortestDecimal(std::string& out, double value, char decimal) {
  if (AppendNonFinite(out, value)) return;
  Digits x;
  ShortestDigits(std::fabs(value), x);
  AppendShortest(out, x, std::signbit(value), decimal);
}

std::string ShortestDecimal(double value, char decimal) {
  std::string out;
  AppendShortestDecimal(out, value, decimal);
  return out;
}

NumberPattern::NumberPattern(std::string_view pattern) {
  // Split at the ";" outside quotes; a fourth section and beyond are ignored.
  std::size_t begin = 0;
  char quote = 0;
  for (std::size_t i = 0; i <= pattern.size(); ++i) {
    char c = i < pattern.size() ? pattern[i] : ';';
    if (quote) {
      if (c == quote || i == pattern.size()) quote = 0;
      if (i < pattern.size()) continue;
    } else if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    if (c != ';') continue;
    if (section_count_ < 3) Compile(sections_[section_count_++], pattern.substr(begin, i - begin));
    begin = i + 1;
  }
}

void NumberPattern::Compile(Section& s, std::string_view text) {
  s.empty = text.empty();
  auto add_literal = [&](std::string_view lit) {
    if (lit.empty()) return;
    if (!s.tokens.empty() && s.tokens.back().kind == Token::Kind::Literal &&
        s.tokens.back().offset + s.tokens.back().length == literals_.size()) {
      s.tokens.back().length += static_cast<std::uint32_t>(lit.size());
    } else {
      s.tokens.push_back({Token::Kind::Literal, 0, static_cast<std::uint32_t>(literals_.size()),
                          static_cast<std::uint32_t>(lit.size())});
    }
    literals_.append(lit);
    s.literal_length += lit.size();
  };
  int first_zero_int = -1;
  bool seen_point = false;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '"' || c == '\'') {
      std::size_t close = text.find(c, i + 1);
      if (close == std::string_view::npos) close = text.size();
      add_literal(text.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    if (s.scientific) {  // after the exponent everything prints as it stands
      add_literal(text.substr(i, 1));
      ++i;
      continue;
    }
    if (c == '0' || c == '#') {
      if (!seen_point) {
        if (c == '0' && first_zero_int < 0) first_zero_int = s.int_count;
        s.tokens.push_back({Token::Kind::IntDigit, static_cast<std::uint32_t>(s.int_count++)});
      } else {
        s.tokens.push_back({Token::Kind::FracDigit, static_cast<std::uint32_t>(s.frac_count++)});
        if (c == '0') s.min_frac = s.frac_count;
      }
    } else if (c == '.' && !seen_point) {
      seen_point = true;
      s.tokens.push_back({Token::Kind::Point});
    } else if (c == ',') {
      s.grouping = true;
    } else if ((c == 'E' || c == 'e') && i + 2 < text.size() &&
               (text[i + 1] == '+' || text[i + 1] == '-') && text[i + 2] == '0') {
      s.scientific = true;
      s.exp_char = c;
      s.exp_sign = text[i + 1];
      i += 2;
      while (i < text.size() && text[i] == '0') {
        ++s.exp_digits;
        ++i;
      }
      s.tokens.push_back({Token::Kind::Exponent});
      continue;
    } else {
      add_literal(text.substr(i, 1));
    }
    ++i;
  }
  s.min_int = first_zero_int < 0 ? 0 : s.int_count - first_zero_int;
  // Without an integer placeholder the integer digits still print, just before the point
  // (".00" shows 12.5 as "12.50").
  if (s.int_count == 0) {
    for (std::size_t t = 0; t < s.tokens.size(); ++t) {
      auto k = s.tokens[t].kind;
      if (k == Token::Kind::Point || k == Token::Kind::FracDigit || k == Token::Kind::Exponent) {
        s.tokens.insert(s.tokens.begin() + static_cast<std::ptrdiff_t>(t),
                        Token{Token::Kind::IntDigit, 0});
        s.int_count = 1;
        break;
      }
    }
  }
  // The usual shape, rendered by the quick path: [literal] digits [point digits] [literal].
  std::size_t t = 0;
  auto kind_at = [&](std::size_t i) { return s.tokens[i].kind; };
  if (t < s.tokens.size() && kind_at(t) == Token::Kind::Literal) ++t;
  std::size_t digits_from = t;
  while (t < s.tokens.size() && kind_at(t) == Token::Kind::IntDigit) ++t;
  bool has_digits = t > digits_from;
  if (t < s.tokens.size() && kind_at(t) == Token::Kind::Point) ++t;
  while (t < s.tokens.size() && kind_at(t) == Token::Kind::FracDigit) ++t;
  bool has_exponent = t < s.tokens.size() && kind_at(t) == Token::Kind::Exponent;
  if (has_exponent) ++t;
  if (t < s.tokens.size() && kind_at(t) == Token::Kind::Literal) ++t;
  bool shaped = has_digits && t == s.tokens.size() && s.int_count <= 40 && s.literal_length <= 64;
  s.simple = shaped && !s.scientific && s.frac_count <= 15;
  s.simple_scientific = shaped && has_exponent && s.frac_count <= 40 && s.exp_digits <= 20;
}

namespace {
// The digits of magnitude rounded to `keep` significant digits counted from 10^(keep-1-scale),
// that is q = round(magnitude * 10^scale), without the shortest-form search. Only when the
// product is clearly away from a half: its error and the distance between the value and its
// shortest text are both far below the tolerance, so the rounding goes the same way as
// rounding the shortest text would. Otherwise returns false and the exact search decides.
bool FastRound(double magnitude, int scale, Digits& x) {
  if (scale > 22 || scale < -22) return false;
  double scaled = scale >= 0 ? magnitude * kPow10[scale] : magnitude / kPow10[-scale];
  if (!(scaled < 4.0e15)) return false;
  // Truncation is the floor here (scaled is not negative) and needs no library call.
  double whole = static_cast<double>(static_cast<std::uint64_t>(scaled));
  double fraction = scaled - whole;  // exact below 2^52
  if (std::fabs(fraction - 0.5) <= scaled * 0x1p-49 + 0x1p-60) return false;
  auto q = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  if (q == 0) {
    x.count = 0;
    x.exp = 0;
    return true;
  }
  auto res = std::to_chars(x.d, x.d + sizeof x.d, q);
  int len = static_cast<int>(res.ptr - x.d);
  x.count = len;
  x.exp = len - 1 - scale;
  while (x.count > 0 && x.d[x.count - 1] == '0') --x.count;
  return true;
}
}  // namespace

// The value's digits rounded to what section s shows.
void NumberPattern::RoundFor(const Section& s, double magnitude, Digits& x) {
  if (magnitude == 0) {
    x.count = 0;
    x.exp = 0;
    return;
  }
  if (s.scientific) {
    int keep = (s.int_count > 0 ? s.int_count : 1) + s.frac_count;
    if (magnitude >= 1e-300 && magnitude < 1e300) {
      int e10;
      if (magnitude >= 1 && magnitude < 1e22) {      // powers of ten are exact up to 1e22
        e10 = (std::ilogb(magnitude) * 1233) >> 12;  // log10(2) ~ 1233 / 4096, at most 1 low
        if (magnitude >= kPow10[e10 + 1]) ++e10;
      } else {
        e10 = static_cast<int>(std::floor(std::log10(magnitude)));
      }
      // The guess of the leading digit's place is checked by the digit count it yields.
      if (FastRound(magnitude, keep - 1 - e10, x) && (x.exp == e10 || x.exp == e10 + 1)) {
        int len = x.exp - (e10 - keep + 1) + 1;
        if (len == keep || (len == keep + 1 && x.count == 1)) return;
      }
    }
    ShortestDigits(magnitude, x);
    RoundDigits(x, keep);
  } else {
    if (FastRound(magnitude, s.frac_count, x)) return;
    ShortestDigits(magnitude, x);
    RoundDigits(x, x.exp + 1 + s.frac_count);
  }
}

namespace {

// "00" "01" ... "99": the digits go out two at a time, halving the chain of divisions.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the lowest count digits of q right to left, ending at p; q keeps the digits above.
char* PutLowDigits(char* p, std::uint64_t& q, int count) {
  for (; count >= 2; count -= 2) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (q % 100), 2);
    q /= 100;
  }
  if (count == 1) {
    *--p = static_cast<char>('0' + q % 10);
    q /= 10;
  }
  return p;
}

// The digits of q (below 1000) without leading zeros, ending at p; none for zero.
char* PutShortNumber(char* p, std::uint64_t q, int& written) {
  int count = q >= 100 ? 3 : q >= 10 ? 2 : q > 0 ? 1 : 0;
  written += count;
  return PutLowDigits(p, q, count);
}

}  // namespace

// The quick path for sections of the usual shape: rounds by one multiplication (see
// FastRound) and writes the text right to left straight from the scaled integer. False when
// the value needs the exact path (near a half, very large, or zero after rounding).
bool NumberPattern::FastFixed(std::string& out, const Section& s, double magnitude, bool minus,
                              char decimal, char thousands) const {
  double scaled = magnitude * kPow10[s.frac_count];
  if (!(scaled < 4.0e15)) return false;
  // Truncation is the floor here (scaled is not negative) and needs no library call.
  double whole = static_cast<double>(static_cast<std::uint64_t>(scaled));
  double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) <= scaled * 0x1p-49 + 0x1p-60) return false;
  auto q = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  if (q == 0) return false;

  // Room for the longest text of a section this path takes: 40 integer digits with their
  // separators, 15 places, the point, two literals of 64 and the sign.
  char buf[200];
  char* const end = buf + sizeof buf;
  char* p = end;
  const Token& first = s.tokens.front();
  const Token& last = s.tokens.back();
  if (last.kind == Token::Kind::Literal && &last != &first) {
    p -= last.length;
    std::memcpy(p, literals_.data() + last.offset, last.length);
  }
  // The lowest frac_count digits of q are the places: trailing zeros go, back to the last "0".
  int places = s.frac_count;
  while (places > s.min_frac && q % 10 == 0) {
    q /= 10;
    --places;
  }
  if (places > 0) {
    p = PutLowDigits(p, q, places);
    *--p = decimal;
  }
  // q is now the integer part: its digits, then zeros up to the "0" placeholders, with a
  // separator in front of every third digit from the right.
  const bool group = s.grouping && thousands != '\0';
  int written = 0;
  if (group) {
    for (; q >= 1000; written += 3) {
      p = PutLowDigits(p, q, 3);
      *--p = thousands;  // more digits follow
    }
  } else {
    for (; q >= 100; written += 2) p = PutLowDigits(p, q, 2);
  }
  p = PutShortNumber(p, q, written);
  for (; written < s.min_int; ++written) {
    if (group && written != 0 && written % 3 == 0) *--p = thousands;
    *--p = '0';
  }
  if (first.kind == Token::Kind::Literal) {
    p -= first.length;
    std::memcpy(p, literals_.data() + first.offset, first.length);
  }
  if (minus) *--p = '-';
  out.append(p, static_cast<std::size_t>(end - p));
  return true;
}

void NumberPattern::FormatTo(std::string& out, double value, char decimal, char thousands) const {
  if (AppendNonFinite(out, value)) return;
  bool negative = std::signbit(value);
  double magnitude = std::fabs(value);
  Digits x;
  // Negative values take the second section (which carries its own sign) when there is one.
  int chosen = 0;
  bool minus = negative;
  if (negative && section_count_ >= 2 && !sections_[1].empty) {
    chosen = 1;
    minus = false;
  }
  const Section& s = sections_[chosen];
  if (s.empty) {
    ShortestDigits(magnitude, x);
    // A zero still takes the zero section when there is one.
    if (x.count == 0 && section_count_ == 3 && !sections_[2].empty) {
      Render(out, sections_[2], false, x, decimal, thousands);
      return;
    }
    AppendShortest(out, x, minus && x.count > 0, decimal);
    return;
  }
  if (s.simple && FastFixed(out, s, magnitude, minus, decimal, thousands)) return;
  // Round to what the section shows; a value that rounds to nothing is a zero.
  RoundFor(s, magnitude, x);
  if (x.count == 0) {
    const Section& zero = section_count_ == 3 && !sections_[2].empty ? sections_[2] : sections_[0];
    if (zero.empty) {
      out += '0';
      return;
    }
    Render(out, zero, false, x, decimal, thousands);
    return;
  }
  if (s.simple_scientific) {
    RenderScientific(out, s, minus, x, decimal, thousands);
    return;
  }
  Render(out, s, minus, x, decimal, thousands);
}

// Render for scientific sections of the usual shape and a non-zero value: the mantissa's
// integer placeholders take exactly the first digits.
void NumberPattern::RenderScientific(std::string& out, const Section& s, bool minus,
                                     const Digits& x, char decimal, char thousands) const {
  int k = s.int_count;
  int frac_len = s.frac_count;
  while (frac_len > s.min_frac && DigitAt(x, k + frac_len - 1) == '0') --frac_len;
  bool group = s.grouping && thousands != '\0';
  char buf[256];
  char* p = buf;
  if (minus) *p++ = '-';
  const Token& first = s.tokens.front();
  if (first.kind == Token::Kind::Literal) {
    std::memcpy(p, literals_.data() + first.offset, first.length);
    p += first.length;
  }
  for (int i = 0; i < k; ++i) {
    *p++ = DigitAt(x, i);
    int right = k - 1 - i;
    if (group && right > 0 && right % 3 == 0) *p++ = thousands;
  }
  if (frac_len > 0) {
    *p++ = decimal;
    for (int j = 0; j < frac_len; ++j) *p++ = DigitAt(x, k + j);
  }
  *p++ = s.exp_char;
  int e = x.exp - (k - 1);
  if (e < 0) {
    *p++ = '-';
    e = -e;
  } else if (s.exp_sign == '+') {
    *p++ = '+';
  }
  char digits[12];
  auto res = std::to_chars(digits, digits + sizeof digits, e);
  for (int n = static_cast<int>(res.ptr - digits); n < s.exp_digits; ++n) *p++ = '0';
  for (const char* q = digits; q < res.ptr; ++q) *p++ = *q;
  const Token& last = s.tokens.back();
  if (last.kind == Token::Kind::Literal && &last != &first) {
    std::memcpy(p, literals_.data() + last.offset, last.length);
    p += last.length;
  }
  out.append(buf, static_cast<std::size_t>(p - buf));
}

void NumberPattern::Render(std::string& out, const Section& s, bool negative, const Digits& x,
                           char decimal, char thousands) const {
  // Integer digit i is DigitAt(x, i); decimal place j is DigitAt(x, frac_base + j).
  int int_len, frac_base, exponent = 0;
  if (s.scientific) {
    int k = s.int_count > 0 ? s.int_count : 1;
    int_len = x.count == 0 ? 0 : k;
    frac_base = k;
    exponent = x.count == 0 ? 0 : x.exp - (k - 1);
  } else {
    int_len = x.count == 0 || x.exp < 0 ? 0 : x.exp + 1;
    frac_base = x.exp + 1;
  }
  int shown = int_len > s.min_int ? int_len : s.min_int;  // integer digits printed
  int pad = shown - int_len;                              // leading zeros among them
  int frac_len = s.frac_count;
  while (frac_len > s.min_frac && DigitAt(x, frac_base + frac_len - 1) == '0') --frac_len;
  bool group = s.grouping && thousands != '\0';

  // Write through a pointer into room made once: a bound on what the section can print.
  std::size_t old_size = out.size();
  out.resize(old_size + 16 + s.literal_length + 2 * static_cast<std::size_t>(shown) +
             static_cast<std::size_t>(s.frac_count + s.exp_digits));
  char* p = out.data() + old_size;
  if (negative) *p++ = '-';
  for (const Token& t : s.tokens) {
    switch (t.kind) {
      case Token::Kind::Literal:
        std::memcpy(p, literals_.data() + t.offset, t.length);
        p += t.length;
        break;
      case Token::Kind::IntDigit: {
        // Placeholders take digits from the right; the first one also takes any surplus.
        int last = shown - s.int_count + static_cast<int>(t.index);
        int first = t.index == 0 ? 0 : last;
        for (int i = first < 0 ? 0 : first; i <= last; ++i) {
          *p++ = i < pad ? '0' : DigitAt(x, i - pad);
          int right = shown - 1 - i;
          if (group && right > 0 && right % 3 == 0) *p++ = thousands;
        }
        break;
      }
      case Token::Kind::Point:
        if (frac_len > 0) *p++ = decimal;
        break;
      case Token::Kind::FracDigit:
        if (static_cast<int>(t.index) < frac_len)
          *p++ = DigitAt(x, frac_base + static_cast<int>(t.index));
        break;
      case Token::Kind::Exponent: {
        *p++ = s.exp_char;
        int e = exponent;
        if (e < 0) {
          *p++ = '-';
          e = -e;
        } else if (s.exp_sign == '+') {
          *p++ = '+';
        }
        char buf[12];
        auto res = std::to_chars(buf, buf + sizeof buf, e);
        for (int n = static_cast<int>(res.ptr - buf); n < s.exp_digits; ++n) *p++ = '0';
        for (const char* q = buf; q < res.ptr; ++q) *p++ = *q;
        break;
      }
    }
  }
  out.resize(static_cast<std::size_t>(p - out.data()));
}

void FormatNumberTo(std::string& out, double value, std::string_view pattern, char decimal,
                    char thousands) {
  if (pattern.empty()) {
    AppendShortestDecimal(out, value, decimal);
    return;
  }
  // Callers render long runs with one pattern: keep the last one parsed.
  thread_local std::string cached_text;
  thread_local std::optional<NumberPattern> cached;
  if (!cached || cached_text != pattern) {
    cached.emplace(pattern);
    cached_text.assign(pattern);
  }
  cached->FormatTo(out, value, decimal, thousands);
}

std::string FormatNumber(double value, std::string_view pattern, const FormatSet& formats) {
  std::string out;
  FormatNumberTo(out, value, pattern, formats.decimal, formats.thousands);
  return out;
}

}  // namespace qz
