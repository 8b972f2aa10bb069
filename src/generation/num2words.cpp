/*
 * Spells a number in English words for whole parts up to 4294967295, adding hundredths as "and
 * N/100". AppendWords builds the words recursively, splitting off billions, millions, thousands
 * and hundreds, and NumberToWords then collapses the doubled spaces those steps leave.
 */
#include "generation/num2words.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "generation/generation_error.h"

namespace qz {

namespace {
constexpr const char* kSmall[] = {"",        "one",     "two",       "three",    "four",
                                  "five",    "six",     "seven",     "eight",    "nine",
                                  "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                  "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr const char* kTens[] = {"",      "",      "twenty",  "thirty", "forty",
                                 "fifty", "sixty", "seventy", "eighty", "ninety"};

void AppendWords(std::string& out, std::uint64_t n) {
  // Zero adds nothing, which is why kSmall[0] and kTens[0] are empty; 1205 gives "one" + "
  // thousand " + "two" + " hundred " + "five".
  if (n == 0) return;
  if (n < 20) {
    out += kSmall[n];
  } else if (n < 100) {
    out += kTens[n / 10];
    out += ' ';
    AppendWords(out, n % 10);
  } else if (n < 1000) {
    out += kSmall[n / 100];
    out += " hundred ";
    AppendWords(out, n % 100);
  } else if (n <= 999999) {
    AppendWords(out, n / 1000);
    out += " thousand ";
    AppendWords(out, n % 1000);
  } else if (n <= 999999999) {
    AppendWords(out, n / 1000000);
    out += " million ";
    AppendWords(out, n % 1000000);
  } else {
    // Below kWordsMax the billions are at most 4, so the quotient takes the small-number branch.
    AppendWords(out, n / 1000000000);
    out += " billion ";
    AppendWords(out, n % 1000000000);
  }
}

// The general form with up to 15 significant digits ("%g" of the messages).
std::string General(double x) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
  return std::string(buf, end);
}
}  // namespace

std::string NumberToWords(double x) {
  // The test is negated so that NaN fails it too and throws.
  if (!(x >= 1 && x <= kWordsMax))
    throw GenerationError(General(x) + " Invalid number range " + General(1) + ".." +
                          General(kWordsMax));
  double whole = std::trunc(x);
  std::string text;
  AppendWords(text, static_cast<std::uint64_t>(whole));
  double fraction = x - whole;
  if (fraction > 0) {
    // Round to nearest, halves to even (the default rounding mode).
    text += " and " + std::to_string(static_cast<long long>(std::nearbyint(fraction * 100))) +
            "/100";
  }
  std::string out;
  out.reserve(text.size());
  // A space is dropped when the text built so far already ends in one, so each run of spaces
  // becomes a single space.
  for (char c : text)
    if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
  return out;
}

}  // namespace qz
