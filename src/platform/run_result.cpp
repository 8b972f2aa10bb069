/*
 * Builds the one-line result texts for a finished or a stopped run; both pick "row" or "rows" by
 * the count, so 1 gives "1 row".
 */
#include "platform/run_result.h"

#include <cstdio>

#include "platform/messages.h"

namespace qz {

std::string RowsWrittenText(std::int64_t rows, const std::string& target, double seconds) {
  char time[32];
  // A negative duration prints as 0.00; two decimals, so 1.254 gives "1.25".
  std::snprintf(time, sizeof time, "%.2f", seconds < 0 ? 0.0 : seconds);
  return std::to_string(rows) + (rows == 1 ? " row" : " rows") + " written to " + target + " in " +
         time + " s";
}

std::string StoppedRunText(std::int64_t rows, const std::string& target) {
  return std::string(kStoppedCreatingData) + " (" + std::to_string(rows) +
         (rows == 1 ? " row" : " rows") + " kept in " + target + ")";
}

}  // namespace qz
