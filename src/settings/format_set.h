#pragma once
// A named regional format set: the characters generators and dialogs format with, and the
// lists of patterns the format dialogs offer. One set is active for the whole process.
#include <string>
#include <vector>

namespace qz {

struct FormatSet {
  std::string name = "Default";
  std::string currency = "$";
  char date_separator = '/';
  char time_separator = ':';
  char thousands = ',';
  char decimal = '.';
  std::string am = "AM";
  std::string pm = "PM";
  bool hour24 = false;       // no AM and no PM text: the clock runs to 24 hours
  bool init_24hour = false;  // the set's stored 24Hour value, as the set editor wrote it
  std::vector<std::string> date_formats;
  std::vector<std::string> datetime_formats;
  std::vector<std::string> time_formats;
  std::vector<std::string> mixed_formats;
  std::vector<std::string> number_formats;
  std::vector<std::string> scientific_formats;
};

// The active set, read by generators, dialogs and exports.
FormatSet& ActiveFormatSet();

}  // namespace qz
