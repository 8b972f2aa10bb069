/*
 * Collects one column's values as a count per distinct text, plus row and NULL tallies, and
 * answers range, top values, lengths and distribution distances from those counts alone. Min and
 * Max share the range cached in the mutable range_: the first request fills it and every non-NULL
 * Add drops it. Distances turn each column's counts into (value, count) samples, as numbers, texts
 * or lengths. They then feed them to a Kolmogorov-Smirnov walk or a total variation sum, choosing
 * the sample by the first column's order only.
 */
#include "database/column_stats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

namespace qz {

ValueOrder ValueOrderOf(FieldClass cls) {
  using F = FieldClass;
  switch (cls) {
    case F::Smallint:
    case F::Integer:
    case F::Word:
    case F::Largeint:
    case F::AutoInc:
    case F::Float:
    case F::Currency:
    case F::BCD:
      return ValueOrder::Number;
    case F::Date:
    case F::Time:
    case F::DateTime:
      return ValueOrder::Text;
    default:
      return ValueOrder::None;
  }
}

// Leading spaces and one '+' are skipped first, as from_chars takes neither; the whole rest must
// parse and be finite, so " +3.5" gives 3.5 while "3.5 ", "1e999" and "inf" give nullopt.
std::optional<double> NumberOf(const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && *begin == ' ') ++begin;
  if (begin < end && *begin == '+') ++begin;
  double v = 0;
  auto [ptr, ec] = std::from_chars(begin, end, v);
  if (ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

void ColumnStats::Add(const std::optional<std::string>& value) {
  ++rows_;
  if (!value) {
    ++nulls_;
    return;
  }
  ++counts_[*value];
  // A new value may move either end, so the cached range is dropped; a NULL returned above and
  // left it as it was.
  range_.reset();
}

double ColumnStats::NullShare() const {
  return rows_ == 0 ? 0.0 : static_cast<double>(nulls_) / static_cast<double>(rows_);
}

void ColumnStats::FindRange() const {
  if (range_) return;
  range_.emplace();
  const std::string *low = nullptr, *high = nullptr;
  if (order_ == ValueOrder::Number) {
    // Each value read once: numbers come before texts that are none, texts by their bytes.
    std::optional<double> low_number, high_number;
    for (const auto& [v, n] : counts_) {
      const auto x = NumberOf(v);
      // Numbers win the low end over texts that are none: with "10", "9" and "abc" the low is "9",
      // though "10" is smaller as text.
      if (!low || (x && (!low_number || *x < *low_number)) || (!x && !low_number && v < *low)) {
        low = &v;
        low_number = x;
      }
      // Texts that are not numbers rank above every number, so the same three values give the high
      // "abc"; among equal numbers the value met first stays, which depends on the hash map's
      // order.
      if (!high || (x && high_number && *x > *high_number) || (!x && (high_number || v > *high))) {
        high = &v;
        high_number = x;
      }
    }
  } else {
    for (const auto& [v, n] : counts_) {
      if (!low || v < *low) low = &v;
      if (!high || v > *high) high = &v;
    }
  }
  if (low) range_->first = *low;
  if (high) range_->second = *high;
}

std::optional<std::string> ColumnStats::Min() const {
  FindRange();
  return range_->first;
}

std::optional<std::string> ColumnStats::Max() const {
  FindRange();
  return range_->second;
}

std::vector<std::pair<std::string, std::int64_t>> ColumnStats::Top(std::size_t limit) const {
  // Ranks pointers, so a column of a million distinct values copies only the few kept.
  using Entry = const std::pair<const std::string, std::int64_t>*;
  std::vector<Entry> entries;
  entries.reserve(counts_.size());
  for (const auto& entry : counts_) entries.push_back(&entry);
  const std::size_t kept = std::min(limit, entries.size());
  // Only the first kept slots are ordered: count descending, then value ascending, so ties come
  // out the same whatever the hash map's order.
  std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(kept),
                    entries.end(), [](Entry x, Entry y) {
                      return x->second != y->second ? x->second > y->second : x->first < y->first;
                    });
  std::vector<std::pair<std::string, std::int64_t>> top;
  for (std::size_t i = 0; i < kept; ++i) top.emplace_back(entries[i]->first, entries[i]->second);
  return top;
}

std::map<std::size_t, std::int64_t> ColumnStats::Lengths() const {
  std::map<std::size_t, std::int64_t> lengths;
  // Keyed by std::string::size, a count of bytes, each value adding all its occurrences to its
  // length.
  for (const auto& [v, n] : counts_) lengths[v.size()] += n;
  return lengths;
}

namespace {

// Walks both sorted samples in step over the union of their keys; at each key both running counts
// include every entry not above it, so repeated keys merge. With a = {(1,1),(2,1)} and b =
// {(2,2)}: at key 1 the shares are 0.5 and 0, at key 2 both are 1, so the result is 0.5.
template <typename K>
double Ks(std::vector<std::pair<K, std::int64_t>> a, std::vector<std::pair<K, std::int64_t>> b) {
  std::int64_t na = 0, nb = 0;
  for (const auto& [v, n] : a) na += n;
  for (const auto& [v, n] : b) nb += n;
  // These returns also keep the shares below from dividing by a zero total.
  if (na == 0 && nb == 0) return 0;
  if (na == 0 || nb == 0) return 1;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  // Both distribution functions are compared after all values equal to the next key.
  std::size_t i = 0, j = 0;
  std::int64_t ca = 0, cb = 0;
  double d = 0;
  while (i < a.size() || j < b.size()) {
    const K& key =
        j >= b.size() || (i < a.size() && a[i].first < b[j].first) ? a[i].first : b[j].first;
    while (i < a.size() && !(key < a[i].first)) ca += a[i++].second;
    while (j < b.size() && !(key < b[j].first)) cb += b[j++].second;
    d = std::max(d, std::fabs(static_cast<double>(ca) / static_cast<double>(na) -
                              static_cast<double>(cb) / static_cast<double>(nb)));
  }
  return d;
}

// Texts that do not read as numbers are left out, so a column with no numeric text gives an empty
// sample.
std::vector<std::pair<double, std::int64_t>> NumberSample(const ColumnStats& s) {
  std::vector<std::pair<double, std::int64_t>> out;
  for (const auto& [v, n] : s.Counts())
    if (auto x = NumberOf(v)) out.emplace_back(*x, n);
  return out;
}

std::vector<std::pair<std::string, std::int64_t>> TextSample(const ColumnStats& s) {
  return {s.Counts().begin(), s.Counts().end()};
}

std::vector<std::pair<double, std::int64_t>> LengthSample(const ColumnStats& s) {
  std::vector<std::pair<double, std::int64_t>> out;
  for (const auto& [length, n] : s.Lengths()) out.emplace_back(static_cast<double>(length), n);
  return out;
}

}  // namespace

double KsStatistic(std::vector<std::pair<double, std::int64_t>> a,
                   std::vector<std::pair<double, std::int64_t>> b) {
  return Ks(std::move(a), std::move(b));
}

double KsStatistic(std::vector<std::pair<std::string, std::int64_t>> a,
                   std::vector<std::pair<std::string, std::int64_t>> b) {
  return Ks(std::move(a), std::move(b));
}

double TotalVariation(const std::unordered_map<std::string, std::int64_t>& a,
                      const std::unordered_map<std::string, std::int64_t>& b) {
  std::int64_t na = 0, nb = 0;
  for (const auto& [v, n] : a) na += n;
  for (const auto& [v, n] : b) nb += n;
  if (na == 0 && nb == 0) return 0;
  if (na == 0 || nb == 0) return 1;
  double sum = 0;
  for (const auto& [v, n] : a) {
    auto other = b.find(v);
    const double q = other == b.end() ? 0.0 : static_cast<double>(other->second) / nb;
    sum += std::fabs(static_cast<double>(n) / na - q);
  }
  for (const auto& [v, n] : b)
    if (!a.contains(v)) sum += static_cast<double>(n) / nb;
  // Values only in b were added whole just above; halving maps the sum onto 0..1: a = {x:1, y:1}
  // and b = {x:2} give (0.5 + 0.5) / 2 = 0.5.
  return sum / 2;
}

Distance ColumnDistance(const ColumnStats& a, const ColumnStats& b, std::int64_t category_limit) {
  switch (a.Order()) {
    case ValueOrder::Number:
      return {"KS", KsStatistic(NumberSample(a), NumberSample(b))};
    case ValueOrder::Text:
      return {"KS", KsStatistic(TextSample(a), TextSample(b))};
    case ValueOrder::None:
      break;
  }
  // Reached only when a is unordered, b's order unread: with the default limit 50, 51 distinct
  // values in either column switch to comparing lengths.
  if (a.Distinct() > category_limit || b.Distinct() > category_limit)
    return {"KS length", KsStatistic(LengthSample(a), LengthSample(b))};
  return {"TV", TotalVariation(a.Counts(), b.Counts())};
}

}  // namespace qz
