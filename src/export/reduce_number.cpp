/*
 * Builds a per-byte table that marks each byte as kept, dropped, a sign, an exponent letter or
 * text, then runs the slow part of a number reduction over it. The inline Reduce in the header
 * copies plain runs itself and passes the first byte it does not know to ReduceRest. ReduceRest
 * walks the table byte by byte, matching currency symbols and AM/PM markers as whole words before
 * the table. ReduceNumber and ReduceDigits build a new reducer on each call.
 */
#include "export/reduce_number.h"

namespace qz {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

NumberReducer::NumberReducer(const ReduceChars& chars, bool digits_only)
    : digits_only_(digits_only), currency_(chars.currency) {
  // am_ and pm_ stay empty for the fixed-width reduction, and their letters stay text there, so a
  // value with AM or PM cannot be reduced by ReduceDigits.
  if (!digits_only) {
    am_ = chars.am;
    pm_ = chars.pm;
  }
  for (auto& k : kind_) k = kText;
  for (auto& w : word_start_) w = false;
  // A zero byte is never entered. Later calls overwrite earlier ones, so a thousands separator
  // equal to the decimal ends up kept.
  auto set = [&](char c, Kind k) {
    if (c != '\0') kind_[static_cast<unsigned char>(c)] = k;
  };
  set('-', kMinus);
  set('+', kPlus);
  set('E', kExponent);
  set('e', kExponent);
  set(chars.thousands, kDrop);
  if (digits_only) {
    set(' ', kDrop);
    set(chars.date_separator, kDrop);
    set(chars.time_separator, kDrop);
  } else {
    for (char c : {' ', 'A', 'M', 'P', 'a', 'm', 'p'}) set(c, kKeep);
    set(chars.date_separator, kKeep);
    set(chars.time_separator, kKeep);
  }
  for (char c = '0'; c <= '9'; ++c) set(c, kKeep);
  set(chars.decimal, kKeep);
  for (const std::string* word : {&currency_, &am_, &pm_})
    if (!word->empty()) word_start_[static_cast<unsigned char>(word->front())] = true;
  // A separator the reduction does not keep (or a high or zero byte) stands in as "0", a
  // digit, in the quick test.
  const char separators[3] = {chars.decimal, chars.date_separator, chars.time_separator};
  for (int i = 0; i < 3; ++i) {
    const auto c = static_cast<unsigned char>(separators[i]);
    const bool plain = c != 0 && c < 0x80 && kind_[c] == kKeep && !word_start_[c];
    plain_[i] = lanes::Spread(plain ? separators[i] : '0');
  }
}

std::size_t NumberReducer::WordAt(const char* s, const char* end, bool& kept) const {
  const std::string_view rest(s, static_cast<std::size_t>(end - s));
  // The currency symbol is tested before the markers and is dropped, while a marker is copied:
  // "$1.10" gives "1.10".
  if (!currency_.empty() && rest.starts_with(currency_)) {
    kept = false;
    return currency_.size();
  }
  for (const std::string* marker : {&am_, &pm_}) {
    if (!marker->empty() && rest.starts_with(*marker)) {
      kept = true;
      return marker->size();
    }
  }
  return 0;
}

std::size_t NumberReducer::ReduceRest(const char* begin, const char* s, const char* end, char* out,
                                      char* p, bool negative) const {
  bool plus = false;
  bool exponent = false;
  while (s < end) {
    const auto c = static_cast<unsigned char>(*s);
    // A word-start byte that begins no whole word falls through to its table entry.
    if (word_start_[c]) {
      bool kept = false;
      if (const std::size_t n = WordAt(s, end, kept)) {
        if (kept) {
          std::memcpy(p, s, n);
          p += n;
        }
        s += n;
        continue;
      }
    }
    switch (kind_[c]) {
      case kKeep:
        *p++ = *s++;
        break;
      case kDrop:
        ++s;
        break;
      case kMinus:
        // A sign after a currency symbol or behind the digits ("$-1.10", "1.10-"): the
        // minus still goes in front.
        if (negative || plus) return kNotReducible;
        negative = true;
        // Shifts what was written one place right so the sign goes in front. A trailing minus
        // keeps the length ("1.10-" gives "-1.10"), so out's one spare byte is enough.
        std::memmove(out + 1, out, static_cast<std::size_t>(p - out));
        *out = '-';
        ++p;
        ++s;
        break;
      case kPlus:
        if (negative || plus) return kNotReducible;
        plus = true;
        ++s;
        break;
      // "1.5E-3" passes: the byte before the letter is a digit, the sign is skipped, and a digit
      // follows. The letter and sign are copied, and the digits go through kKeep.
      case kExponent: {
        // The letter stands between a digit and the exponent's digits, with its sign.
        const char* digits = s + 1;
        if (digits < end && (*digits == '+' || *digits == '-')) ++digits;
        if (exponent || s == begin || !IsDigit(s[-1]) || digits == end || !IsDigit(*digits))
          return kNotReducible;
        exponent = true;
        while (s < digits) *p++ = *s++;
        break;
      }
      case kText:
        return kNotReducible;
    }
  }
  return static_cast<std::size_t>(p - out);
}

std::optional<std::string> NumberReducer::Reduce(std::string_view text) const {
  // One byte more than the text, the room Reduce needs.
  std::string out(text.size() + 1, '\0');
  const std::size_t n = Reduce(text, out.data());
  if (n == kNotReducible) return std::nullopt;
  out.resize(n);
  return out;
}

bool NumberReducer::Keeps(char c) const {
  if (kind_[static_cast<unsigned char>(c)] != kDrop &&
      kind_[static_cast<unsigned char>(c)] != kText)
    return true;
  // A marker's letters count as kept even where the table marks them as text.
  return am_.find(c) != std::string::npos || pm_.find(c) != std::string::npos;
}

std::optional<std::string> ReduceNumber(std::string_view text, const ReduceChars& chars) {
  return NumberReducer(chars, false).Reduce(text);
}

std::optional<std::string> ReduceDigits(std::string_view text, const ReduceChars& chars) {
  return NumberReducer(chars, true).Reduce(text);
}

}  // namespace qz
