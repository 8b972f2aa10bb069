#pragma once
// The editing rules behind the date and time dialogs, kept out of the windows so they are
// tested on their own.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/date_format.h"

namespace qz {

// Reopening a rule written under another separator: when `regional` does not occur in
// format, the last character of format that is not a pattern letter (nor a blank or a
// quote) is taken as the old separator and replaced by `regional` in format, start and stop.
// Dates count d, m and y as pattern letters; Times every letter.
void RepairSeparator(std::string& format, std::string& start, std::string& stop, char regional,
                     bool time_pattern);

// The repair above, made only when it turns format into a pattern of offered. A pattern the
// set offers as it is, or one the repair would turn into a pattern nobody offers (names and
// punctuation: "mmmm d, yyyy" is not "mmmm d/ yyyy"), is kept as written, so reopening a rule
// and pressing OK leaves it unchanged.
void RepairSeparatorToOffered(std::string& format, std::string& start, std::string& stop,
                              char regional, bool time_pattern,
                              const std::vector<std::string>& offered);

// The DateTimes edits' field stepping: raises (delta 1) or lowers (delta -1) the field under
// the caret of a text written with format. Caret positions: for formats beginning with d or
// m 0-2 the first field, 3-5 the second, 6-10 the year; otherwise 0-4 the year, 5-7 the
// month, 8-10 the day; then 11-13 hour, 14-16 minute, 17 on second. Fields wrap (day 1..31,
// month 1..12, year 1600..3000, hour 0..23, minute and second 0..59). A text not written
// with format reads in read_order. nullopt when the text does not read.
std::optional<std::string> StepDateTimeField(std::string_view text, int caret, int delta,
                                             std::string_view format, DateOrder read_order,
                                             const FormatSet& formats);

// Width of a Times rule: the length of Format, less 2 when it contains "ampm".
int TimesWidth(std::string_view format);

// The patterns a dialog offers: the set's list, or a few common ones when the list is empty.
std::vector<std::string> DatePatternsOf(const FormatSet& formats);
std::vector<std::string> DateTimePatternsOf(const FormatSet& formats);
std::vector<std::string> TimePatternsOf(const FormatSet& formats);

// A date pattern in Qt's date-time notation (for the calendar drop-downs).
std::string QtDisplayFormatOf(std::string_view pattern, const FormatSet& formats);

}  // namespace qz
