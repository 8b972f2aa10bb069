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
}

double ColumnStats::NullShare() const {
  return rows_ == 0 ? 0.0 : static_cast<double>(nulls_) / static_cast<double>(rows_);
}

bool ColumnStats::Less(const std::string& a, const std::string& b) const {
  if (order_ == ValueOrder::Number) {
    const auto x = NumberOf(a), y = NumberOf(b);
    if (x && y) return *x < *y;
    if (x || y) return x.has_value();  // numbers before texts that are none
  }
  return a < b;
}

std::optional<std::string> ColumnStats::Min() const {
  const std::string* best = nullptr;
  for (const auto& [v, n] : counts_)
    if (!best || Less(v, *best)) best = &v;
  return best ? std::optional<std::string>(*best) : std::nullopt;
}

std::optional<std::string> ColumnStats::Max() const {
  const std::string* best = nullptr;
  for (const auto& [v, n] : counts_)
    if (!best || Less(*best, v)) best = &v;
  return best ? std::optional<std::string>(*best) : std::nullopt;
}

std::vector<std::pair<std::string, std::int64_t>> ColumnStats::Top(std::size_t limit) const {
  std::vector<std::pair<std::string, std::int64_t>> top(counts_.begin(), counts_.end());
  std::sort(top.begin(), top.end(), [](const auto& x, const auto& y) {
    return x.second != y.second ? x.second > y.second : x.first < y.first;
  });
  if (top.size() > limit) top.resize(limit);
  return top;
}

std::map<std::size_t, std::int64_t> ColumnStats::Lengths() const {
  std::map<std::size_t, std::int64_t> lengths;
  for (const auto& [v, n] : counts_) lengths[v.size()] += n;
  return lengths;
}

namespace {

template <typename K>
double Ks(std::vector<std::pair<K, std::int64_t>> a, std::vector<std::pair<K, std::int64_t>> b) {
  std::int64_t na = 0, nb = 0;
  for (const auto& [v, n] : a) na += n;
  for (const auto& [v, n] : b) nb += n;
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
  if (a.Distinct() > category_limit || b.Distinct() > category_limit)
    return {"KS length", KsStatistic(LengthSample(a), LengthSample(b))};
  return {"TV", TotalVariation(a.Counts(), b.Counts())};
}

}  // namespace qz
