/*
 * Fills RegionalChars from the system locale, keeping the en_US defaults for the C locale and
 * wherever a locale value does not fit one byte.
 */
#include <QLocale>

#include "platform/qt_text.h"
#include "platform/regional.h"

namespace qz {

namespace {
// Skips quoted literals, field letters and spaces; "dd.MM.yyyy" gives '.', while a first separator
// beyond ASCII, or a pattern with none, gives fallback.
char FirstSeparator(const QString& format, const QString& letters, char fallback) {
  // The separator is the first character of the pattern that is neither a field letter nor quoted.
  bool quoted = false;
  for (QChar c : format) {
    if (c == '\'') {
      quoted = !quoted;
      continue;
    }
    if (quoted || letters.contains(c) || c.isSpace()) continue;
    if (c.unicode() < 128) return static_cast<char>(c.unicode());
    return fallback;
  }
  return fallback;
}

char Ascii(const QString& s, char fallback) {
  // Accepts only a one-character string below 256, kept as its Latin-1 byte; anything longer,
  // empty or wider gives fallback.
  if (s.size() != 1 || s[0].unicode() > 255) return fallback;
  return static_cast<char>(s[0].unicode());
}
}  // namespace

RegionalChars SystemRegional::Read() const {
  QLocale locale = QLocale::system();
  RegionalChars chars;                                // en_US defaults
  if (locale.language() == QLocale::C) return chars;  // no regional settings at all
  chars.decimal = Ascii(locale.decimalPoint(), '.');
  chars.thousands = Ascii(locale.groupSeparator(), ',');
  // A thousands separator equal to the decimal point becomes '.' when the decimal point is ',' and
  // ',' otherwise, so the two always differ.
  if (chars.thousands == chars.decimal) chars.thousands = chars.decimal == ',' ? '.' : ',';
  QString date_format = locale.dateFormat(QLocale::ShortFormat);
  chars.date_separator = FirstSeparator(date_format, "dMyg", '/');
  chars.time_separator = FirstSeparator(locale.timeFormat(QLocale::LongFormat), "hHmsapAPzt", ':');
  chars.currency = FromQt(locale.currencySymbol(QLocale::CurrencySymbol));
  if (!locale.amText().isEmpty()) chars.am = FromQt(locale.amText());
  if (!locale.pmText().isEmpty()) chars.pm = FromQt(locale.pmText());
  chars.short_date_format = FromQt(date_format);
  chars.long_time_format = FromQt(locale.timeFormat(QLocale::LongFormat));
  return chars;
}

}  // namespace qz
