// Long seeded runs of every optimised generator path, checked value by value against the
// rules worked out again in this file (the random sequence, the draws, the orderings; the
// renderers are the ones tested against their own tables). The first values stay in the
// clear, and a hash over the whole run guards work on speed; when it fails the message names
// the first value that differs from the rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "generation/date_format.h"
#include "generation/number_format.h"
#include "generation/value_generator.h"
#include "support/reference_random.h"

namespace qz {
namespace {

struct PinnedCase {
  const char* label;
  TSelectTypez type;
  FormatRule rule;
  std::uint32_t seed;
  const char* first;   // the first five values, joined by " | "
  std::uint64_t hash;  // FNV-1a over the first kRun values, each followed by a newline
};

constexpr int kRun = 200000;

void HashInto(std::uint64_t& h, const std::string& text) {
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
  h = (h ^ '\n') * 0x100000001b3ull;
}

// clang-format off
const PinnedCase kCases[] = {
    {"long integer sequence", TSelectTypez::LongInteger,
     {"Long Integer", "Sequ0", "1", "2147483646", "LH"}, 1,
     "1 | 2 | 3 | 4 | 5",
     0xfda0bf25595e548full},
    {"integers positive spread", TSelectTypez::Integers,
     {"Integer", "Rand2", "0", "32767", ""}, 7,
     "7197 | 27493 | 8249 | 22771 | 2098",
     0xc20fef9095ee4bc5ull},
    {"integers mixed spread", TSelectTypez::Integers,
     {"Integer", "Rand", "-5000", "90000", ""}, 8,
     "57685 | 67627 | 75065 | 33040 | 60041",
     0xeab9463e7f02b4beull},
    {"number two places", TSelectTypez::Number,
     {"0.00", "Rand", "0", "99999.99", ""}, 11,
     "34517.15 | 61789.96 | 65897.78 | 59283.47 | 96001.63",
     0x24831fcfaa0fd5ddull},
    {"number signed, grouped, three places", TSelectTypez::Number,
     {"#,##0.000", "Rand", "-1500.25", "1234.5678", ""}, 12,
     "-471.561 | 1,123.288 | -1,343.249 | -309.391 | -1,464.173",
     0x38fae68695a65721ull},
    {"number sections", TSelectTypez::Number,
     {"0.0;(0.0);\"zero\"", "Rand", "-3.5", "2.75", ""}, 13,
     "(1.6) | (2.1) | (1.1) | (2.7) | (3.7)",
     0x843aff4977d72286ull},
    {"number sequence", TSelectTypez::Number,
     {"0.00", "Sequ", "-2.5", "100000.5", "HL"}, 14,
     "100000.50 | 99999.50 | 99998.50 | 99997.50 | 99996.50",
     0xf727d87c017e4683ull},
    {"scientific", TSelectTypez::Scientific,
     {"0.00E+00", "Rand", "0.001", "98765.4321", ""}, 15,
     "4.65E+04 | 9.72E+04 | 2.51E+04 | 9.53E+04 | 1.72E+04",
     0xd6f26530a04ad4c1ull},
    {"currencies", TSelectTypez::Currencies,
     {"$#,##0.00", "Rand", "0", "100000", ""}, 16,
     "$50,207.00 | $32,556.00 | $65,265.00 | $80,835.00 | $22,720.00",
     0xed7bc0d6adfd8e3cull},
    {"dates random", TSelectTypez::Dates,
     {"dd/mm/yyyy", "Rand", "01/01/1950", "31/12/2025", ""}, 21,
     "31/01/2000 | 15/07/1984 | 12/07/1952 | 29/08/2001 | 14/02/1999",
     0x119f0cc05f4b0f3dull},
    {"dates names", TSelectTypez::Dates,
     {"dddd d mmmm yy 'week' ddd mmm", "Rand", "1/1/1600", "31/12/2400", ""}, 22,
     "Saturday 23 December 52 week Sat Dec | Monday 23 July 27 week Mon Jul | Saturday 10 March 00 week Sat Mar | Wednesday 22 October 00 week Wed Oct | Friday 1 February 36 week Fri Feb",
     0xa00a001722f8187ull},
    {"dates sequence", TSelectTypez::Dates,
     {"yyyy-mm-dd", "Sequ", "1999/12/25", "2000/03/05", "LH"}, 23,
     "1999-12-25 | 1999-12-26 | 1999-12-27 | 1999-12-28 | 1999-12-29",
     0x92fe947d4f1dc6daull},
    {"date-times random", TSelectTypez::DateTimes,
     {"dd/mm/yyyy hh:nn:ss", "Rand", "01/01/1950 06:30:00", "31/12/2025 18:45:10", ""}, 24,
     "28/03/2007 18:03:34 | 25/05/1954 17:24:50 | 11/01/2014 08:57:25 | 16/01/1992 09:06:10 | 03/10/1999 08:40:42",
     0x7119c86f084f6b24ull},
    {"times random", TSelectTypez::Times,
     {"h:nn:ss am/pm", "Rand", "1:15:00 am", "11:59:59 pm", ""}, 25,
     "7:05:47 pm | 6:50:13 pm | 10:20:02 am | 11:06:50 pm | 6:44:11 am",
     0xae0ca6ac4ea85d0eull},
    {"mixed multi", TSelectTypez::Mixed,
     {"Multi", "0", "aeilnorst", "1|9", ""}, 31,
     "trnlornra7 | ittoiostt8 | ittslooes6 | eorlatras7 | eeornrtls1",
     0x669ad36b9de568f4ull},
    {"mixed multi wide", TSelectTypez::Mixed,
     {"Multi", "0", "ABCDEFGHIJKLMNOPQR", "10|99", ""}, 32,
     "AKOIAGFQBHLJMPJEGG57 | CGOJMJMINFNPGBOFIC99 | APDKDFQIOINQFHPDRR94 | BJKAQPRJNGKNGOCRBI87 | NJHEPBEIHRNQQOLMGR15",
     0x8370078b671874c9ull},
    {"mixed multi numbers first", TSelectTypez::Mixed,
     {"Multi", "1", "XQ", "1000|9999", ""}, 33,
     "2316XX | 1238QX | 2355XX | 2353XX | 8675XX",
     0xcab619584464a378ull},
    {"mixed multi long pool", TSelectTypez::Mixed,
     {"Multi", "0", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopq", "5|7", ""}, 34,
     "fsLUd1pzo6I5uwaOspUj1R5Geoalsnnbka3PldEjrxqJ8bS5ZUVC1kD2Bm6mHBYt0Mdkg5B1mpCzOmn7 | c2x8UQoL5rUlo7juiUcohmOZQlErZ9ByT7eOpdVMPhddEfzlhfc8wwhAEjeDv26AmTdhaP1hMce1e8f7 | VUnuDe60itGGHMqPCKtbgTjAS9dHzdku7UABSo8tLkaEgQ5SKpFatrCfjtotSlAa4oa8OxjxPNc1qoL6 | KkaajoHlfTqNrlB3Upsmy2L1HGCj4YPWehmrkTbPpmJmlsXampYfOyfjWeEhIsb3ZJQaKgQpcOI4wLN7 | mGKkkS1j2hmTqmn9zgF9iaqopMqBbjiyjgKcXlSiKAlm8VkrhDQeeugzqed8qDFbVtbVkqByngpbePm7",
     0x72899fa43b5bafdfull},
    {"mixed random", TSelectTypez::Mixed,
     {"0.00", "Rand", "0", "5000", ""}, 35,
     "492.17 | 3323.68 | 4137.16 | 1988.11 | 153.15",
     0xe382bcf6a6995b5bull},
    {"logical random", TSelectTypez::Logical,
     {"True,False", "Rand", "", "", ""}, 41,
     "True | True | False | True | False",
     0x5b3a560b0be7e364ull},
    {"logical sequence", TSelectTypez::Logical,
     {"Y,N,Maybe", "Sequ", "", "", "HL"}, 42,
     "Maybe | N | Y | Maybe | N",
     0x95ebda572389e8cbull},
};
// clang-format on

// The rule of a case: gives value after value from the random sequence written out again.
using RuleValues = std::function<std::string(test::ReferenceRandom&)>;

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> items(1);
  for (char c : list) {
    if (c == ',') items.emplace_back();
    else items.back() += c;
  }
  return items;
}

// The ranged integer with spread: mode 2 Random(hi) + lo, mode 0 with one bound changed by
// Random(5) first; clamped to the (changed) bounds.
std::int64_t Spread(test::ReferenceRandom& r, int mode, std::int64_t lo, std::int64_t hi) {
  if (mode == 0) {
    switch (r.Random(5)) {
      case 0: hi /= 2; break;
      case 1: lo /= 2; break;
      case 2: lo /= 4; break;
      case 3: lo /= 6; break;
      default: lo = 0;
    }
  }
  return std::clamp(r.Random(hi) + lo, lo, hi);
}

// The rule of each case (same order as kCases), made once the generator has read the rule (so
// the date order it sets is in force for reading the bounds here too).
RuleValues RuleOf(const PinnedCase& c, const FormatSet& fs) {
  const FormatRule& rule = c.rule;
  const std::string label = c.label;
  auto number = [&fs, pattern = rule.format](double v) { return FormatNumber(v, pattern, fs); };
  auto multi = [pool = rule.start, stop = rule.stop, first = rule.range == "1"](test::ReferenceRandom& r) {
    const std::int64_t low = std::stoll(stop.substr(0, stop.find('|')));
    const std::int64_t high = std::stoll(stop.substr(stop.find('|') + 1));
    std::string letters;  // drawn before the number whatever the order
    for (std::size_t k = 0; k < pool.size(); ++k)
      letters += pool[static_cast<std::size_t>(r.Random(static_cast<std::int64_t>(pool.size())))];
    std::int64_t n = low + r.Random(high);
    if (n < low) n = r.Random(low) + low;
    const std::string digits = std::to_string(std::min(n, high));
    return first ? digits + letters : letters + digits;
  };
  if (label == "long integer sequence")
    return [k = std::int64_t{0}](test::ReferenceRandom&) mutable { return std::to_string(++k); };
  if (label == "integers positive spread")
    return [](test::ReferenceRandom& r) { return std::to_string(Spread(r, 2, 0, 32767)); };
  if (label == "integers mixed spread")
    return [](test::ReferenceRandom& r) { return std::to_string(Spread(r, 0, -5000, 90000)); };
  if (label == "number sequence")
    return [number, k = 0.0](test::ReferenceRandom&) mutable {
      if (100000.5 - k < -2.5) k = 0;  // descending from the higher bound, step 1
      return number(100000.5 - k++);
    };
  if (c.type == TSelectTypez::Number || c.type == TSelectTypez::Scientific ||
      c.type == TSelectTypez::Currencies) {
    const double a = std::stod(rule.start), b = std::stod(rule.stop);
    return [number, draw = test::ReferenceDecimal(std::min(a, b), std::max(a, b), true)](
               test::ReferenceRandom& r) { return number(draw.Draw(r)); };
  }
  if (c.type == TSelectTypez::Dates) {
    const auto lo = static_cast<std::int64_t>(ReadRuleDate(rule.start, rule.format, fs));
    const auto hi = static_cast<std::int64_t>(ReadRuleDate(rule.stop, rule.format, fs));
    const std::string pattern = rule.format;
    if (rule.range == "Sequ")
      return [lo, hi, pattern, &fs, k = std::int64_t{0}](test::ReferenceRandom&) mutable {
        if (lo + k > hi) k = 0;
        return FormatDateTime(static_cast<double>(lo + k++), pattern, fs);
      };
    // The date pick: lo + Random(hi - lo) + 1, never lo itself.
    return [lo, hi, pattern, &fs](test::ReferenceRandom& r) {
      return FormatDateTime(static_cast<double>(std::min(lo + r.Random(hi - lo) + 1, hi)), pattern, fs);
    };
  }
  if (c.type == TSelectTypez::DateTimes) {
    const double lo = ReadRuleDateTime(rule.start, rule.format, fs);
    const double hi = ReadRuleDateTime(rule.stop, rule.format, fs);
    // The random decimal drawn again while outside the bounds (dates after 1899 here).
    return [lo, hi, draw = test::ReferenceDecimal(lo, hi, false), pattern = rule.format,
            &fs](test::ReferenceRandom& r) {
      double v;
      do v = draw.Draw(r);
      while (v < lo || v > hi);
      // Printed to the millisecond and read back: whole seconds of the rounded time.
      const std::int64_t ms = std::llround(v * 86400000);
      return FormatDateTime(static_cast<double>(ms / 1000 * 1000) / 86400000, pattern, fs);
    };
  }
  if (c.type == TSelectTypez::Times) {
    const double start = ReadRuleTime(rule.start, rule.format, fs);
    const double stop = ReadRuleTime(rule.stop, rule.format, fs);
    // M: the span's first four decimals; each value is Start + Random(M) / 10000 day.
    std::string digits = test::ShortestText(std::fabs(stop - start)) + "0000";
    digits = digits.substr(digits.find('.') + 1, 4);
    const std::int64_t m = std::stoll(digits);
    const auto start_ms = std::llround(start * 86400000);
    return [m, start_ms, pattern = rule.format, &fs](test::ReferenceRandom& r) {
      return FormatDateTime(JoinDateTime(0, start_ms + r.Random(m) * 8640), pattern, fs);
    };
  }
  if (c.type == TSelectTypez::Mixed && rule.format == "Multi") return multi;
  if (c.type == TSelectTypez::Mixed)
    // I = Trunc(lo) + 1 + Random(Trunc(hi)); D a random size draw; the number I.D.
    return [number, lo = std::stod(rule.start), hi = std::stod(rule.stop)](test::ReferenceRandom& r) {
      const std::int64_t i = static_cast<std::int64_t>(std::trunc(lo)) + 1 +
                             r.Random(static_cast<std::int64_t>(std::trunc(hi)));
      const std::int64_t maxima[] = {2147483646, 9999, 65355, 32767};
      const std::int64_t d = r.Random(maxima[r.Random(4)]);
      return number(std::stod(std::to_string(i) + "." + std::to_string(d)));
    };
  if (c.type == TSelectTypez::Logical && rule.range == "Rand")
    return [items = Split(rule.format)](test::ReferenceRandom& r) {
      return items[static_cast<std::size_t>(r.Random(static_cast<std::int64_t>(items.size())))];
    };
  if (c.type == TSelectTypez::Logical)  // "HL": from the last item to the first, again
    return [items = Split(rule.format), k = std::size_t{0}](test::ReferenceRandom&) mutable {
      return items[items.size() - 1 - k++ % items.size()];
    };
  return {};
}

TEST(PinnedValues, EveryOptimisedPathFollowsItsRuleForASeed) {
  FormatSet formats;
  DateOrder saved_order = ActiveDateOrder();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    RandomSource random;
    random.SetSeed(c.seed);
    GenerationContext ctx{random, formats};
    auto gen = TheGeneratorRegistry().Create(c.type, ctx);
    ASSERT_NE(gen, nullptr);
    ASSERT_TRUE(gen->Begin(c.rule, kRun));
    RuleValues rule = RuleOf(c, formats);
    ASSERT_TRUE(rule) << "no rule written out for this case";
    test::ReferenceRandom reference{c.seed};
    std::string first, value, differs;
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int i = 0; i < kRun; ++i) {
      gen->Next(value);
      if (i < 5) first += (i ? " | " : "") + value;
      HashInto(hash, value);
      if (differs.empty()) {
        std::string expected = rule(reference);
        if (value != expected)
          differs = "value " + std::to_string(i + 1) + " is \"" + value + "\", the rule gives \"" +
                    expected + "\"";
      }
    }
    EXPECT_EQ(differs, "");
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(hash, c.hash) << std::hex << "0x" << hash << "ull"
                            << (differs.empty() ? "; every value follows the rule" : "; " + differs);
  }
  SetActiveDateOrder(saved_order);
}

}  // namespace
}  // namespace qz
