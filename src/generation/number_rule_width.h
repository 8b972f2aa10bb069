#pragma once
// The Width a number rule starts with: the length of the longest value it can make, so that
// fixed-width output does not cut its values.
#include <cstddef>
#include <string_view>

#include "settings/format_set.h"

namespace qz {

// The longest text pattern renders for values between the bounds a and b (either order):
// both bounds, zero when it lies between them, and each bound's whole part with every
// decimal place a random value can show (patterns that drop trailing zeros, the empty
// pattern's shortest form).
std::size_t LongestNumberText(std::string_view pattern, double a, double b,
                              const FormatSet& formats);

}  // namespace qz
