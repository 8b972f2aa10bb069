#pragma once
// The date pattern's tokens, shared by the renderer and the reader so that every text the
// renderer writes reads back the same way.
#include <algorithm>
#include <cstddef>
#include <string_view>

namespace qz::date_pattern {

enum class Tok {
  End,
  Literal,  // text: printed and matched unchanged
  DateSep,
  TimeSep,
  Day,        // width 1 or 2
  DayName,    // width 3 short, 4 long
  Month,      // width 1 or 2
  MonthName,  // width 3 short, 4 long
  Year,       // width 2 or 4
  Hour,       // width 1 or 2
  Minute,     // width 1 or 2
  Second,     // width 1 or 2
  Milli,      // width 1..3
  AmPmSet,    // "ampm": the set's texts
  AmPmFixed,  // "am/pm": text holds the five characters as written
  APFixed,    // "a/p": text holds the three characters as written
};

struct Token {
  Tok kind = Tok::End;
  int width = 0;
  std::string_view text;
  bool twelve_hour = false;  // Hour only
};

inline char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

inline bool StartsWithNoCase(std::string_view s, std::size_t at, std::string_view word) {
  if (s.size() - at < word.size() || at > s.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (Lower(s[at + i]) != word[i]) return false;
  return true;
}

// Walks a pattern token by token.
class Cursor {
 public:
  explicit Cursor(std::string_view pattern) : p_(pattern), twelve_hour_(HasAmPmMarker(pattern)) {}

  Token Next() {
    Token t;
    if (i_ >= p_.size()) return t;
    char c = p_[i_];
    char lc = Lower(c);
    if (lc >= 'a' && lc <= 'z') {
      if (lc == 'm' && last_ == 'h') lc = 'n';  // an m right after an h is minutes
      last_ = lc;
    }
    switch (lc) {
      case 'd': {
        int n = Run(4);
        t.kind = n <= 2 ? Tok::Day : Tok::DayName;
        t.width = n;
        return t;
      }
      case 'm': {
        int n = Run(4);
        t.kind = n <= 2 ? Tok::Month : Tok::MonthName;
        t.width = n;
        return t;
      }
      case 'y': {
        int n = Run(64);
        t.kind = Tok::Year;
        t.width = n <= 2 ? 2 : 4;
        return t;
      }
      case 'h':
        t.kind = Tok::Hour;
        t.width = std::min(Run(64), 2);
        t.twelve_hour = twelve_hour_;
        return t;
      case 'n':
        t.kind = Tok::Minute;
        t.width = std::min(Run(64), 2);
        return t;
      case 's':
        t.kind = Tok::Second;
        t.width = std::min(Run(64), 2);
        return t;
      case 'z':
        t.kind = Tok::Milli;
        t.width = std::min(Run(64), 3);
        return t;
      case 'a':
        if (StartsWithNoCase(p_, i_, "am/pm")) return Take(Tok::AmPmFixed, 5);
        if (StartsWithNoCase(p_, i_, "a/p")) return Take(Tok::APFixed, 3);
        if (StartsWithNoCase(p_, i_, "ampm")) return Take(Tok::AmPmSet, 4);
        return Take(Tok::Literal, 1);
      case '/':
        ++i_;
        t.kind = Tok::DateSep;
        return t;
      case ':':
        ++i_;
        t.kind = Tok::TimeSep;
        return t;
      case '\'':
      case '"': {
        std::size_t close = p_.find(c, i_ + 1);
        std::size_t end = close == std::string_view::npos ? p_.size() : close;
        t.kind = Tok::Literal;
        t.text = p_.substr(i_ + 1, end - i_ - 1);
        i_ = close == std::string_view::npos ? p_.size() : close + 1;
        return t;
      }
      default:
        return Take(Tok::Literal, 1);
    }
  }

 private:
  // Consumes a run of the current letter (any case), at most max characters.
  int Run(int max) {
    char lc = Lower(p_[i_]);
    int n = 0;
    while (i_ < p_.size() && Lower(p_[i_]) == lc && n < max) {
      ++i_;
      ++n;
    }
    return n;
  }
  Token Take(Tok kind, std::size_t n) {
    Token t;
    t.kind = kind;
    t.text = p_.substr(i_, n);
    i_ += n;
    return t;
  }
  // Every hour of a pattern uses the 12-hour clock when the pattern holds an am/pm marker
  // (am/pm, a/p or ampm) outside quoted text, wherever it stands. Quoted text runs to the
  // next quote of the same kind, as the tokens read it.
  static bool HasAmPmMarker(std::string_view p) {
    for (std::size_t j = 0; j < p.size(); ++j) {
      const char c = p[j];
      if (c == '\'' || c == '"') {
        const std::size_t close = p.find(c, j + 1);
        if (close == std::string_view::npos) return false;
        j = close;
      } else if (Lower(c) == 'a' &&
                 (StartsWithNoCase(p, j, "am/pm") || StartsWithNoCase(p, j, "a/p") ||
                  StartsWithNoCase(p, j, "ampm"))) {
        return true;
      }
    }
    return false;
  }

  std::string_view p_;
  bool twelve_hour_;
  std::size_t i_ = 0;
  char last_ = 0;
};

}  // namespace qz::date_pattern
