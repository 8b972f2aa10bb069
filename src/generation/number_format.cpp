#include "generation/number_format.h"

#include <charconv>
#include <cmath>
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

void ShortestDigits(double magnitude, Digits& x) {
  x.count = 0;
  x.exp = 0;
  if (magnitude == 0) return;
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
        s.tokens.push_back({Token::Kind::IntDigit, static_cast<std::uint16_t>(s.int_count++)});
      } else {
        s.tokens.push_back({Token::Kind::FracDigit, static_cast<std::uint16_t>(s.frac_count++)});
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
}

void NumberPattern::FormatTo(std::string& out, double value, char decimal, char thousands) const {
  if (AppendNonFinite(out, value)) return;
  bool negative = std::signbit(value);
  Digits x;
  ShortestDigits(std::fabs(value), x);
  if (section_count_ == 0) {
    AppendShortest(out, x, negative, decimal);
    return;
  }
  // Negative values take the second section (which carries its own sign) when there is one.
  int chosen = 0;
  bool minus = negative;
  if (negative && section_count_ >= 2 && !sections_[1].empty) {
    chosen = 1;
    minus = false;
  }
  const Section& s = sections_[chosen];
  if (s.empty) {
    AppendShortest(out, x, minus && x.count > 0, decimal);
    return;
  }
  // Round to what the section shows; a value that rounds to nothing is a zero.
  int int_digits = s.scientific ? (s.int_count > 0 ? s.int_count : 1) : x.exp + 1;
  RoundDigits(x, int_digits + s.frac_count);
  if (x.count == 0) {
    const Section& zero = section_count_ == 3 && !sections_[2].empty ? sections_[2] : sections_[0];
    if (zero.empty) {
      out += '0';
      return;
    }
    Render(out, zero, false, x, decimal, thousands);
    return;
  }
  Render(out, s, minus, x, decimal, thousands);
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

  if (negative) out += '-';
  for (const Token& t : s.tokens) {
    switch (t.kind) {
      case Token::Kind::Literal:
        out.append(literals_, t.offset, t.length);
        break;
      case Token::Kind::IntDigit: {
        // Placeholders take digits from the right; the first one also takes any surplus.
        int last = shown - s.int_count + t.index;
        int first = t.index == 0 ? 0 : last;
        for (int i = first < 0 ? 0 : first; i <= last; ++i) {
          out += i < pad ? '0' : DigitAt(x, i - pad);
          int right = shown - 1 - i;
          if (group && right > 0 && right % 3 == 0) out += thousands;
        }
        break;
      }
      case Token::Kind::Point:
        if (frac_len > 0) out += decimal;
        break;
      case Token::Kind::FracDigit:
        if (t.index < frac_len) out += DigitAt(x, frac_base + t.index);
        break;
      case Token::Kind::Exponent:
        out += s.exp_char;
        AppendExponent(out, exponent, s.exp_sign == '+', s.exp_digits);
        break;
    }
  }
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
