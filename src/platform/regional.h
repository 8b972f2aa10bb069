#pragma once
// The operating system's regional characters.
#include <memory>
#include <string>

namespace qz {

struct RegionalChars {
  char decimal = '.';
  char thousands = ',';
  char date_separator = '/';
  char time_separator = ':';
  std::string currency = "$";
  std::string am = "AM";
  std::string pm = "PM";
  std::string short_date_format = "M/d/yyyy";  // in the system's own notation
  std::string long_time_format = "h:mm:ss AP";
};

class Regional {
 public:
  virtual ~Regional() = default;
  virtual RegionalChars Read() const = 0;
};

// Fixed characters: tests inject these.
class FixedRegional : public Regional {
 public:
  explicit FixedRegional(RegionalChars chars = {}) : chars_(std::move(chars)) {}
  RegionalChars Read() const override { return chars_; }
  void Set(RegionalChars chars) { chars_ = std::move(chars); }

 private:
  RegionalChars chars_;
};

// Reads QLocale::system(); under the C/POSIX locale gives the en_US characters.
class SystemRegional : public Regional {
 public:
  RegionalChars Read() const override;
};

}  // namespace qz
