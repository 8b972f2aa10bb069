#pragma once
// "Change Format Chars": rewrites the profile's format rules from the active set's
// characters to another set's.
#include <string>
#include <string_view>
#include <vector>

namespace qz {

class DataProfile;
struct FormatSet;

// The boxes of the settings overview's change panel.
struct FormatCharChoices {
  bool currency = false, date = false, time = false, decimal = false, thousand = false, am = false,
       pm = false;
  bool Any() const { return currency || date || time || decimal || thousand || am || pm; }
};

enum class ChangeFormatResult {
  Done,           // every row was looked at
  StoppedNoAmPm,  // AM/PM was asked for but the active set has no AM or no PM text; rows
                  // changed before the stop stay changed
};

// Replaces every occurrence of each from[i] by to[i] in one pass from left to right; text
// put in is never searched again, so a replacement that contains its own search text ends.
// Empty search texts are ignored.
std::string ReplaceAllOnce(std::string_view text, const std::vector<std::string>& from,
                           const std::vector<std::string>& to);

// Walks the profile rows in data order (rows with a Type) and rewrites Format, Start, Stop
// and Width by the choices; marks the profile modified.
ChangeFormatResult ChangeFormatChars(DataProfile& profile, const FormatSet& active,
                                     const FormatSet& selected, const FormatCharChoices& choices);

}  // namespace qz
