/*
 * Builds long random numbers in a fixed 640-character buffer. The constructor checks the size and
 * sign settings and derives the width and the group count. Randomise writes ten-character groups
 * backwards from the end of the buffer and then sets the sign, and Text views the last width
 * characters.
 */
#include "generation/large_no.h"

#include <charconv>

#include "generation/generation_error.h"

namespace qz {

TLargeNo::TLargeNo(int size_digit, int sign_mode, RandomSource& random) : random_(random) {
  if (size_digit < 0 || size_digit > 5)
    throw GenerationError("'" + std::to_string(size_digit) + "' is not a valid large number size");
  if (sign_mode < 0 || sign_mode > 2)
    throw GenerationError("'" + std::to_string(sign_mode) + "' is not a valid large number sign");
  // Ten characters per group fill exactly the width: size_digit 2 gives width 80 and 8 groups.
  width_ = 20 << size_digit;
  groups_ = 2 << size_digit;
  sign_mode_ = sign_mode;
  Clear();
}

void TLargeNo::Clear() { buffer_.fill('0'); }

void TLargeNo::Randomise() {
  int p = kBuffer - 1;
  for (int g = 0; g < groups_; ++g) {
    char group[10];
    std::fill(group, group + 10, '0');
    // One draw plus one per group, written left-aligned by to_chars; the places it does not write
    // stay '0'.
    auto r = random_.Random(2147483645) + 1;
    std::to_chars(group, group + 10, r);  // left-aligned, padded with "0"
    for (int i = 0; i < 10; ++i) buffer_[p - i] = group[i];  // stored reversed
    p -= 10;
  }
  int first = kBuffer - width_;
  if (sign_mode_ == 1 || (sign_mode_ == 2 && (random_.Random(9) + 1) % 2 == 1))
    buffer_[first] = '-';
  // A leading '0' is replaced by a digit from a fresh draw, so the text does not start with zero;
  // a '-' sign stays.
  if (buffer_[first] == '0') buffer_[first] = static_cast<char>('0' + random_.Random(9) + 1);
}

std::string_view TLargeNo::Text() const {
  return std::string_view(buffer_.data() + (kBuffer - width_), static_cast<std::size_t>(width_));
}

}  // namespace qz
