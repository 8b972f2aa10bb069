#include "database/fk_source.h"

#include <algorithm>
#include <cmath>

namespace qz {

void ParentKeys::Load(DbConnection& db, const std::string& parent,
                      const std::vector<std::string>& columns) {
  std::string list, present;
  for (const std::string& c : columns) {
    list += (list.empty() ? "" : ", ") + db.Quote(c);
    present += (present.empty() ? "" : " AND ") + db.Quote(c) + " IS NOT NULL";
  }
  // Ordered so that a seeded run draws the same parents again.
  tuples_ = db.Query("SELECT DISTINCT " + list + " FROM " + db.Quote(parent) + " WHERE " + present +
                     " ORDER BY " + list)
                .rows;
  cumulative_.clear();
}

void ParentKeys::SetSkew(double skew) {
  cumulative_.clear();
  if (skew <= 0) return;
  double sum = 0;
  cumulative_.reserve(tuples_.size());
  for (std::size_t k = 1; k <= tuples_.size(); ++k) {
    sum += 1.0 / std::pow(static_cast<double>(k), skew);
    cumulative_.push_back(sum);
  }
}

std::size_t ParentKeys::Draw(RandomSource& random) const {
  const auto n = static_cast<std::int64_t>(tuples_.size());
  if (cumulative_.empty()) return static_cast<std::size_t>(random.Random(n));
  const double u = static_cast<double>(random.Random(1 << 30)) / static_cast<double>(1 << 30) *
                   cumulative_.back();
  auto at = std::upper_bound(cumulative_.begin(), cumulative_.end(), u);
  return std::min(static_cast<std::size_t>(at - cumulative_.begin()), tuples_.size() - 1);
}

std::vector<std::size_t> CombinationAt(std::uint64_t index,
                                       const std::vector<std::size_t>& counts) {
  // Mixed radix, each digit shifted by the one before, so that consecutive rows do not all
  // share their later parents; the shift is undone digit by digit, so no two indexes meet.
  std::vector<std::size_t> out;
  std::size_t previous = 0;
  for (std::size_t n : counts) {
    const std::size_t digit = static_cast<std::size_t>((index % n + previous) % n);
    index /= n;
    out.push_back(digit);
    previous = digit;
  }
  return out;
}

}  // namespace qz
