#pragma once
// What one pass over a column's values tells: nulls, range, distinct values with their
// counts, and the distances between two columns' value distributions (the two-sample
// Kolmogorov-Smirnov statistic for ordered values, the total variation distance for
// categories).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "database/ado_types.h"

namespace qz {

// How a column's values are ordered: as numbers, as their text (dates and times come as
// ISO text, whose order is time order), or not at all.
enum class ValueOrder { Number, Text, None };

// The order a column of class cls is compared in.
ValueOrder ValueOrderOf(FieldClass cls);

// The number a value's text reads as; nullopt when it is none.
std::optional<double> NumberOf(const std::string& text);

class ColumnStats {
 public:
  explicit ColumnStats(ValueOrder order = ValueOrder::None) : order_(order) {}
  // One value of the column (nullopt is NULL).
  void Add(const std::optional<std::string>& value);

  ValueOrder Order() const { return order_; }
  std::int64_t Rows() const { return rows_; }
  std::int64_t Nulls() const { return nulls_; }
  // Share of NULLs among the rows, 0..1 (0 with no rows).
  double NullShare() const;
  std::int64_t Distinct() const { return static_cast<std::int64_t>(counts_.size()); }
  const std::unordered_map<std::string, std::int64_t>& Counts() const { return counts_; }
  // The smallest and largest value in the column's order (texts of numbers by number);
  // empty when the column holds no value.
  std::optional<std::string> Min() const;
  std::optional<std::string> Max() const;
  // The values by count, largest first (ties by value), at most limit of them.
  std::vector<std::pair<std::string, std::int64_t>> Top(std::size_t limit) const;
  // Value lengths in characters with their counts.
  std::map<std::size_t, std::int64_t> Lengths() const;

 private:
  // Finds the smallest and largest value once; Add forgets them.
  void FindRange() const;

  ValueOrder order_;
  std::int64_t rows_ = 0;
  std::int64_t nulls_ = 0;
  std::unordered_map<std::string, std::int64_t> counts_;
  mutable std::optional<std::pair<std::optional<std::string>, std::optional<std::string>>> range_;
};

// Largest distance between the empirical distribution functions of two samples given as
// (value, count): 0 for the same distribution, 1 when one lies wholly below the other; 0 when
// both are empty, 1 when only one is.
double KsStatistic(std::vector<std::pair<double, std::int64_t>> a,
                   std::vector<std::pair<double, std::int64_t>> b);
double KsStatistic(std::vector<std::pair<std::string, std::int64_t>> a,
                   std::vector<std::pair<std::string, std::int64_t>> b);
// Half the summed absolute differences of the two value shares: 0..1, with the same empty
// cases as KsStatistic.
double TotalVariation(const std::unordered_map<std::string, std::int64_t>& a,
                      const std::unordered_map<std::string, std::int64_t>& b);

// The measure two columns are compared by and its value.
struct Distance {
  std::string measure;  // "KS", "TV", "KS length"
  double value = 0;
};

// The distance between two columns' values: KS for ordered columns, TV for categories, and
// for texts of many values (more than category_limit distinct in either), KS of their
// lengths, since two samples of free text share hardly a value.
Distance ColumnDistance(const ColumnStats& a, const ColumnStats& b,
                        std::int64_t category_limit = 50);

}  // namespace qz
