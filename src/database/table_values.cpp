#include "database/table_values.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/ascii_case.h"

namespace qz {

namespace {

bool IsText(FieldClass c) {
  return c == FieldClass::String || c == FieldClass::Memo || c == FieldClass::FixedChar ||
         c == FieldClass::WideString;
}

bool IsWhole(FieldClass c) {
  return c == FieldClass::Smallint || c == FieldClass::Integer || c == FieldClass::Word ||
         c == FieldClass::AutoInc || c == FieldClass::Largeint;
}

bool IsNumber(FieldClass c) {
  return c == FieldClass::Float || c == FieldClass::Currency || c == FieldClass::BCD;
}

// NUMERIC, DECIMAL and money hold exact decimals: a detour through a double would cut them
// to 15 digits.
bool IsExactDecimal(FieldClass c) {
  return c == FieldClass::Currency || c == FieldClass::BCD;
}

bool IsDate(FieldClass c) {
  return c == FieldClass::Date || c == FieldClass::Time || c == FieldClass::DateTime;
}

// Reads n digits at text[pos]; -1 when they are not all there.
int Digits(std::string_view text, std::size_t pos, std::size_t n) {
  if (pos + n > text.size()) return -1;
  int v = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

// "hh:mm:ss[.fff...]" at pos: milliseconds of the day, or -1.
std::int64_t ReadTime(std::string_view text, std::size_t pos) {
  int h = Digits(text, pos, 2), m = Digits(text, pos + 3, 2), s = Digits(text, pos + 6, 2);
  if (h < 0 || m < 0 || s < 0 || text[pos + 2] != ':' || text[pos + 5] != ':') return -1;
  if (h > 23 || m > 59 || s > 59) return -1;
  std::int64_t ms = ((h * 60 + m) * 60 + s) * 1000;
  std::size_t p = pos + 8;
  if (p < text.size() && text[p] == '.') {
    int scale = 100;
    for (++p; p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])); ++p) {
      ms += (text[p] - '0') * scale;
      scale /= 10;
    }
  }
  return ms;
}

// Whether a boolean's text means true; nullopt when it is no boolean text.
std::optional<bool> ReadBoolean(const std::string& raw) {
  const std::string s = AsciiLower(raw);
  if (s == "1" || s == "t" || s == "true" || s == "y" || s == "yes" || s == "-1") return true;
  if (s == "0" || s == "f" || s == "false" || s == "n" || s == "no") return false;
  return std::nullopt;
}

// The general form with up to 15 significant digits, exponents as "E-5"/"E20".
std::string GeneralNumber(const std::string& raw, char decimal) {
  const char* begin = raw.c_str();
  char* end = nullptr;
  double v = std::strtod(begin, &end);
  while (*end == ' ') ++end;
  // Text that is not wholly a number (a column without strict types) stays as it was.
  if (end == begin || *end != '\0') return raw;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", v);
  std::string out;
  for (const char* p = buffer; *p; ++p) {
    if (*p == '.') {
      out += decimal;
    } else if (*p == 'e') {
      out += 'E';
      ++p;
      if (*p == '-') out += '-';
      ++p;
      while (*p == '0' && p[1]) ++p;
      out += p;
      break;
    } else {
      out += *p;
    }
  }
  return out;
}

// An exact decimal as the server wrote it, with the set's decimal character; text that is
// not wholly a plain decimal (a column without strict types) stays as it was.
std::string ExactDecimal(const std::string& raw, char decimal) {
  std::size_t i = raw[0] == '-' || raw[0] == '+' ? 1 : 0;
  const std::size_t digits_from = i;
  std::size_t point = std::string::npos;
  for (; i < raw.size(); ++i) {
    if (raw[i] == '.' && point == std::string::npos)
      point = i;
    else if (raw[i] < '0' || raw[i] > '9')
      return raw;
  }
  if (raw.size() - digits_from - (point == std::string::npos ? 0 : 1) == 0) return raw;
  std::string out = raw;
  if (point != std::string::npos) out[point] = decimal;
  return out;
}

std::string DateText(const TableField& f, DateTimeValue v, const TableValueFormat& format) {
  std::string out;
  DayAndTime dt = SplitDateTime(v);
  std::string_view date = ShortDatePattern(format.order);
  std::string_view time = LongTimePattern(format.formats);
  if (f.cls == FieldClass::Time) {
    FormatDateTimeTo(out, v, time, format.formats);
  } else {
    FormatDateTimeTo(out, v, date, format.formats);
    if (f.cls == FieldClass::DateTime && dt.ms != 0) {
      out += ' ';
      FormatDateTimeTo(out, v, time, format.formats);
    }
  }
  return out;
}

}  // namespace

TableValueFormat CurrentTableValueFormat() {
  TableValueFormat f;
  f.order = SessionDateOrder();
  f.formats = ActiveFormatSet();
  return f;
}

bool ServerUsesBackslashEscapes(std::string_view dbms) {
  auto has = [&](std::string_view word) {
    for (std::size_t i = 0; i + word.size() <= dbms.size(); ++i) {
      std::size_t k = 0;
      while (k < word.size() && std::tolower(static_cast<unsigned char>(dbms[i + k])) == word[k])
        ++k;
      if (k == word.size()) return true;
    }
    return false;
  };
  return has("mysql") || has("mariadb");
}

std::optional<DateTimeValue> ReadOdbcDateTime(std::string_view text) {
  if (text.size() >= 8 && text[2] == ':') {
    std::int64_t ms = ReadTime(text, 0);
    if (ms < 0) return std::nullopt;
    return JoinDateTime(0, ms);
  }
  int y = Digits(text, 0, 4), m = Digits(text, 5, 2), d = Digits(text, 8, 2);
  if (y < 0 || m < 0 || d < 0 || text[4] != '-' || text[7] != '-') return std::nullopt;
  std::optional<std::int64_t> day = EncodeDate(y, m, d);
  if (!day) return std::nullopt;
  std::int64_t ms = 0;
  if (text.size() > 10) {
    if (text[10] != ' ' && text[10] != 'T') return std::nullopt;
    ms = ReadTime(text, 11);
    if (ms < 0) return std::nullopt;
  }
  return JoinDateTime(*day, ms);
}

bool RendersAsText(FieldClass c) {
  return IsText(c) || IsWhole(c) || IsNumber(c) || IsDate(c) || c == FieldClass::Boolean;
}

std::string TextExportValue(const TableField& f, const std::string& raw,
                            const TableValueFormat& format) {
  if (IsText(f.cls) || IsWhole(f.cls)) return raw;
  if (f.cls == FieldClass::Boolean) {
    std::optional<bool> b = ReadBoolean(raw);
    return b ? (*b ? "True" : "False") : raw;
  }
  if (IsExactDecimal(f.cls) && !raw.empty()) return ExactDecimal(raw, format.formats.decimal);
  if (IsNumber(f.cls)) return GeneralNumber(raw, format.formats.decimal);
  if (IsDate(f.cls)) {
    std::optional<DateTimeValue> v = ReadOdbcDateTime(raw);
    return v ? DateText(f, *v, format) : raw;
  }
  return {};
}

namespace {

// A single-quoted SQL string literal of raw: quotes doubled, line breaks as CR LF (a final one
// dropped), backslashes doubled where the server reads escapes.
std::string SqlTextLiteral(const std::string& raw, const TableValueFormat& format) {
  std::string body;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '\r') {
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
      body += "\r\n";
    } else if (c == '\n') {
      body += "\r\n";
    } else if (c == '\'') {
      body += "''";
    } else if (c == '\\' && format.backslash_escapes) {
      body += "\\\\";
    } else {
      body += c;
    }
  }
  if (body.size() >= 2 && body.compare(body.size() - 2, 2, "\r\n") == 0)
    body.resize(body.size() - 2);
  return "'" + body + "'";
}

// A number as a script may carry it bare: sign, digits, one decimal character, an exponent.
bool IsBareNumber(std::string_view s, char decimal) {
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i > from;
  };
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  bool whole = digits();
  bool fraction = false;
  if (i < s.size() && s[i] == decimal) {
    ++i;
    fraction = digits();
  }
  if (!whole && !fraction) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    if (!digits()) return false;
  }
  return i == s.size();
}

}  // namespace

std::string SqlScriptValue(const TableField& f, const DbValue& value,
                           const TableValueFormat& format) {
  if (!value) return "NULL";
  const std::string& raw = *value;
  if (IsText(f.cls)) return SqlTextLiteral(raw, format);
  if (IsWhole(f.cls) || IsNumber(f.cls) || f.cls == FieldClass::Boolean) {
    // A database without strict types (SQLite) can hold any text in a number column: what is
    // not a number goes into the script as a string, never as SQL of its own.
    std::string v = TextExportValue(f, raw, format);
    const bool bare = f.cls == FieldClass::Boolean ? v == "True" || v == "False"
                                                   : IsBareNumber(v, format.formats.decimal);
    return bare ? v : SqlTextLiteral(raw, format);
  }
  if (IsDate(f.cls)) {
    std::optional<DateTimeValue> v = ReadOdbcDateTime(raw);
    if (!v) return "NULL";
    std::string out = "'";
    // A time of day alone carries no date: a made-up one is refused by time columns.
    if (f.cls != FieldClass::Time) {
      FormatDateTimeTo(out, *v, ShortDatePattern(format.order), format.formats);
      out += ' ';
    }
    FormatDateTimeTo(out, *v, "hh:nn:ss", format.formats);
    return out + "'";
  }
  return "NULL";
}

}  // namespace qz
