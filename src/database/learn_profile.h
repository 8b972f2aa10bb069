#pragma once
// Learning a table's profile from the values it holds: ranges, value lists with their
// weights, text lengths, the share of NULLs and uniqueness, read from the statistics of one
// pass. Production texts stay out of the profile unless the user keeps them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/table_stats.h"
#include "profile/data_profile.h"

namespace qz {

struct LearnOptions {
  std::size_t category_limit = 50;  // most distinct values a weighted list takes
  double category_cover = 0.95;     // share of the values those must cover
  bool keep_values = false;         // texts may go into the profile
  std::string date_separator = "/";
  std::string time_separator = ":";
  std::string decimal_separator = ".";
};

// The rule cells learned for one column.
struct LearnedRule {
  std::string type;  // profile Type ("" keeps the row's own)
  std::string format, range, start, stop, order, width;
  int null_percent = 0;
  bool unique = false;
  std::string summary;  // what was chosen, for the report
};

// The weights of the most frequent values of stats when at most options.category_limit of
// them cover options.category_cover of the values, scaled to whole numbers that fit the
// profile's cells (values in 254 characters, "Wght:" and weights in 254) and one draw; none
// when no such list fits. Values holding a comma cannot be list items.
struct LearnedList {
  std::vector<std::string> values;
  std::vector<std::uint32_t> weights;
};
std::optional<LearnedList> LearnList(const ColumnStats& stats, const LearnOptions& options);

// The rule of one column; nullopt for a column whose class has no learned rule (binary).
// key_or_unique: the column is a primary key or has a unique index of its own.
std::optional<LearnedRule> LearnColumn(const StatsColumn& column, bool key_or_unique,
                                       const LearnOptions& options);

// Sets the profile rows of the columns in stats (rows matched by Name) from their learned
// rules and marks them done; rows without one stay as they were. Returns the rules by column,
// in stats order (nullopt where none).
std::vector<std::optional<LearnedRule>> ApplyLearnedRules(
    DataProfile& profile, const TableStats& stats, const std::vector<std::string>& unique_columns,
    const LearnOptions& options);

// The report written beside the profile: per column the null %, min and max, distinct count,
// top values with their shares (only when options.keep_values) and the rule chosen.
std::string LearnReport(const TableStats& stats,
                        const std::vector<std::optional<LearnedRule>>& rules,
                        const LearnOptions& options);

}  // namespace qz
