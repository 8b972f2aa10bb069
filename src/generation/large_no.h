#pragma once
// Very long random digit strings made of ten-digit groups.
#include <array>
#include <string>
#include <string_view>

#include "generation/random_source.h"

namespace qz {

class TLargeNo {
 public:
  // size_digit 0..5 gives the width 20, 40, 80, 160, 320 or 640; sign_mode 0 positive,
  // 1 negative, 2 either. Throws GenerationError outside those ranges.
  TLargeNo(int size_digit, int sign_mode, RandomSource& random);
  int Width() const { return width_; }
  // Fills the last Width characters with random groups and the sign.
  void Randomise();
  // The last Width characters of the buffer (valid until the next Randomise or Clear).
  std::string_view Text() const;
  // Refills the buffer with "0".
  void Clear();

 private:
  static constexpr int kBuffer = 640;
  std::array<char, kBuffer> buffer_;
  int width_;
  int groups_;
  int sign_mode_;
  RandomSource& random_;
};

}  // namespace qz
