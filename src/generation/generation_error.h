#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qz {

// An error inside a generator: a cell that does not convert, an overflow, a value that
// cannot be formatted. The text is the error's own message for the error log.
class GenerationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Strict conversions of rule cells, throwing GenerationError with the conversion message
// ("'abc' is not a valid integer value", "'abc' is not a valid floating point value").
std::int64_t StrToInt64(std::string_view text);
// Reads a decimal number written with the given decimal separator (and "." always).
double StrToFloat(std::string_view text, char decimal = '.');

}  // namespace qz
