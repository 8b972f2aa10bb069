#pragma once
// The number format pattern and its renderer, the one used by dialog summaries, generators
// and exports: "0" and "#" placeholders, the decimal point, grouping with the thousands
// separator, "E+ E- e+ e-" exponents, quoted literals, up to three ";" sections, rounding
// half away from zero; the empty pattern gives the shortest decimal form. The separators
// come from the active format set, never from the C library's locale.
#include <string>
#include <string_view>

#include "settings/format_set.h"

namespace qz {

// Appends the rendering of value to out (no other allocation on the hot path).
void FormatNumberTo(std::string& out, double value, std::string_view pattern, char decimal,
                    char thousands);
std::string FormatNumber(double value, std::string_view pattern, const FormatSet& formats);

}  // namespace qz
