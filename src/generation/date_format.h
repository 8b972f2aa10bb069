#pragma once
// Dates and times as day numbers: day 0 is 30 December 1899, the fraction is the time of day.
// The date pattern renderer and the reader for Start and Stop texts.
#include <optional>
#include <string>
#include <string_view>

#include "settings/format_set.h"

namespace qz {

using DateTimeValue = double;

// Renders value by a date pattern (d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz
// ampm am/pm a/p, "/" and ":" as the set's separators, quoted text, m after h as minutes).
std::string FormatDateTime(DateTimeValue value, std::string_view pattern,
                           const FormatSet& formats);

}  // namespace qz
