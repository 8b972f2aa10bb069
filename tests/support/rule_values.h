#pragma once
// The values a rule gives for a seed, written out again from the rules, one value per call,
// drawing from a ReferenceRandom the caller owns (so columns of one export row can share it).
// Renderers (number and date patterns) are the program's own; they are tested against tables
// of their own.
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

namespace qz::test {

using RuleValues = std::function<std::string(ReferenceRandom&)>;

inline std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> items(1);
  for (char c : list) {
    if (c == ',')
      items.emplace_back();
    else
      items.back() += c;
  }
  return items;
}

// The ranged integer with spread: mode 1 Random(-lo) + lo within [lo, -lo]; mode 2
// Random(hi) + lo; mode 0 with one bound changed by Random(5) first; clamped.
inline std::int64_t ReferenceSpread(ReferenceRandom& r, int mode, std::int64_t lo,
                                    std::int64_t hi) {
  auto clamp = [](std::int64_t v, std::int64_t a, std::int64_t b) {
    return v < a ? a : v > b ? b : v;
  };
  if (mode == 1) return clamp(r.Random(-lo) + lo, lo, -lo);
  if (mode == 0) {
    switch (r.Random(5)) {
      case 0:
        hi /= 2;
        break;
      case 1:
        lo /= 2;
        break;
      case 2:
        lo /= 4;
        break;
      case 3:
        lo /= 6;
        break;
      default:
        lo = 0;
    }
  }
  return clamp(r.Random(hi) + lo, lo, hi);
}

// A sequence between lo and hi with step 1 that starts again at its first value.
template <typename T, typename Render>
RuleValues ReferenceSequence(T lo, T hi, bool descending, Render render) {
  return [=, k = T{0}](ReferenceRandom&) mutable {
    if (descending ? hi - k < lo : lo + k > hi) k = 0;
    const T v = descending ? hi - k : lo + k;
    k += 1;
    return render(v);
  };
}

// The rule of a type's row; empty for rules not written out here. Dates and DateTimes set the
// active date order from their Format before reading their bounds, as their generators do.
inline RuleValues RuleValuesOf(TSelectTypez type, const FormatRule& rule, const FormatSet& fs) {
  using T = TSelectTypez;
  const bool descending = rule.order == "HL";
  const bool sequence = rule.order == "LH" || descending;
  auto number = [&fs, pattern = rule.format](double v) { return FormatNumber(v, pattern, fs); };
  switch (type) {
    case T::Integers:
    case T::LongInteger: {
      const std::int64_t a = std::stoll(rule.start), b = std::stoll(rule.stop);
      const std::int64_t lo = std::min(a, b), hi = std::max(a, b);
      if (sequence)  // on Order alone
        return ReferenceSequence(lo, hi, descending,
                                 [](std::int64_t v) { return std::to_string(v); });
      const int mode = rule.range.size() > 4 ? rule.range[4] - '0' : 0;
      return [=](ReferenceRandom& r) { return std::to_string(ReferenceSpread(r, mode, lo, hi)); };
    }
    case T::Number:
    case T::FloatPoint:
    case T::Currencies:
    case T::Scientific: {
      const double a = std::stod(rule.start), b = std::stod(rule.stop);
      const double lo = std::min(a, b), hi = std::max(a, b);
      if (rule.range == "Sequ") return ReferenceSequence(lo, hi, descending, number);
      return [number, draw = ReferenceDecimal(lo, hi, true)](ReferenceRandom& r) {
        return number(draw.Draw(r));
      };
    }
    case T::Dates: {
      // A rule's cells read in the order of its own format.
      const DateOrder order = DateOrderOfFormat(rule.format);
      const auto a = static_cast<std::int64_t>(ReadRuleDate(rule.start, rule.format, order, fs));
      const auto b = static_cast<std::int64_t>(ReadRuleDate(rule.stop, rule.format, order, fs));
      auto render = [&fs, pattern = rule.format](std::int64_t day) {
        return FormatDateTime(static_cast<double>(day), pattern, fs);
      };
      if (rule.range == "Sequ")
        return ReferenceSequence(std::min(a, b), std::max(a, b), descending, render);
      // The date pick: lo + Random(hi - lo) + 1 (never lo itself), lowered to hi.
      return [a, b, render](ReferenceRandom& r) {
        return render(std::min(a + r.Random(b - a) + 1, b));
      };
    }
    case T::DateTimes: {
      const DateOrder order = DateOrderOfFormat(rule.format);
      const double a = ReadRuleDateTime(rule.start, rule.format, order, fs);
      const double b = ReadRuleDateTime(rule.stop, rule.format, order, fs);
      const double lo = std::min(a, b), hi = std::max(a, b);
      // The random decimal, drawn again while outside the bounds, printed to the millisecond
      // and read back in whole seconds (dates after 1899 here).
      return [lo, hi, draw = ReferenceDecimal(lo, hi, false), pattern = rule.format,
              &fs](ReferenceRandom& r) {
        double v;
        do v = draw.Draw(r);
        while (v < lo || v > hi);
        const std::int64_t ms = std::llround(v * 86400000);
        return FormatDateTime(static_cast<double>(ms / 1000 * 1000) / 86400000, pattern, fs);
      };
    }
    case T::Times: {
      const double start = ReadRuleTime(rule.start, rule.format, fs);
      const double stop = ReadRuleTime(rule.stop, rule.format, fs);
      // M: the span's first four decimals; each value is Start + Random(M) / 10000 day.
      std::string digits = ShortestText(std::fabs(stop - start));
      digits = (digits.find('.') == std::string::npos ? std::string()
                                                      : digits.substr(digits.find('.') + 1)) +
               "0000";
      digits = digits.substr(0, 4);
      const std::int64_t m = std::stoll(digits);
      const auto start_ms = std::llround(start * 86400000);
      return [m, start_ms, pattern = rule.format, &fs](ReferenceRandom& r) {
        return FormatDateTime(JoinDateTime(0, start_ms + r.Random(m) * 8640), pattern, fs);
      };
    }
    case T::Mixed:
      if (rule.format == "Multi") {
        const std::int64_t low = std::stoll(rule.stop.substr(0, rule.stop.find('|')));
        const std::int64_t high = std::stoll(rule.stop.substr(rule.stop.find('|') + 1));
        return [pool = rule.start, low, high, first = rule.range == "1"](ReferenceRandom& r) {
          std::string letters;  // drawn before the number whatever the order
          for (std::size_t k = 0; k < pool.size(); ++k)
            letters +=
                pool[static_cast<std::size_t>(r.Random(static_cast<std::int64_t>(pool.size())))];
          std::int64_t n = low + r.Random(high);
          if (n < low) n = r.Random(low) + low;
          const std::string digits = std::to_string(std::min(n, high));
          return first ? digits + letters : letters + digits;
        };
      } else {
        const double lo = std::min(std::stod(rule.start), std::stod(rule.stop));
        const double hi = std::max(std::stod(rule.start), std::stod(rule.stop));
        // I = Trunc(lo) + 1 + Random(Trunc(hi)); D a random size draw; the number I.D.
        return [number, lo, hi](ReferenceRandom& r) {
          const std::int64_t i = static_cast<std::int64_t>(std::trunc(lo)) + 1 +
                                 r.Random(static_cast<std::int64_t>(std::trunc(hi)));
          const std::int64_t maxima[] = {2147483646, 9999, 65355, 32767};
          const std::int64_t d = r.Random(maxima[r.Random(4)]);
          return number(std::stod(std::to_string(i) + "." + std::to_string(d)));
        };
      }
    case T::Logical: {
      const std::vector<std::string> items = SplitList(rule.format);
      if (rule.range == "Rand")
        return [items](ReferenceRandom& r) {
          return items[static_cast<std::size_t>(r.Random(static_cast<std::int64_t>(items.size())))];
        };
      // "LH": in list order; "HL": from the last to the first; each starting again.
      return [items, descending, k = std::size_t{0}](ReferenceRandom&) mutable {
        const std::size_t i = k++ % items.size();
        return items[descending ? items.size() - 1 - i : i];
      };
    }
    default:
      return {};
  }
}

}  // namespace qz::test
