#pragma once
// The chart's points: the selected cells of one build-grid column turned into numbers by the
// column's type (or a data-file column's value kind), and the high, low and average lines.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "export/reduce_number.h"
#include "profile/data_types.h"

namespace qz {

enum class ChartRead { NoChart, Empty, Binary, Integer, Float, DateDigits };

// id: the profile row's Id; type: its data type (nullopt for names that are no type).
ChartRead ChartReadOf(const std::string& id, std::optional<TSelectTypez> type);

// A value that cannot be read as a number (the chart does not open).
class ChartValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The points of cells in order; Empty and NoChart give none. Throws ChartValueError.
std::vector<double> ChartPoints(ChartRead read, const std::vector<std::string>& cells,
                                const ReduceChars& chars = {});

struct ChartStats {
  double high = 0, low = 0, average = 0;
};
ChartStats StatsOf(const std::vector<double>& points);
// Pages of per_page points (0 = all on one page).
int ChartPageCount(std::size_t points, int per_page);

}  // namespace qz
