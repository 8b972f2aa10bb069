#pragma once
// The short result every export and load ends with, in the status bar and the log: what was
// written where and how long it took, or how many rows a stopped run kept.
#include <cstdint>
#include <string>

namespace qz {

// "1234 rows written to out.csv in 1.25 s"
std::string RowsWrittenText(std::int64_t rows, const std::string& target, double seconds);

// "An error has occurred,\r\nVK has stopped creating data (500 rows kept in out.csv)"
std::string StoppedRunText(std::int64_t rows, const std::string& target);

}  // namespace qz
