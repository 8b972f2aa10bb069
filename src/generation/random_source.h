#pragma once
// The process-wide random source: a 32-bit linear congruential generator,
// seed := seed * 134775813 + 1 (mod 2^32); Random(n) is the upper half of the 64-bit
// product seed * n with n read as an unsigned 32-bit number.
#include <cstdint>

#include "platform/system_facts.h"

namespace qz {

class RandomSource {
 public:
  std::uint32_t Seed() const { return seed_; }
  void SetSeed(std::uint32_t seed) { seed_ = seed; }
  // seed := ((hour * 60 + minute) * 60 + second) * 1000 + millisecond of the UTC time.
  void SeedFromClock(const ClockTime& utc);

  // 0..n-1 for n >= 1; 0 for n = 0; for a negative n a large value in 0..2^32+n-1,
  // which several types rely on.
  std::int64_t Random(std::int64_t n) {
    seed_ = seed_ * 134775813u + 1u;
    std::uint64_t range = static_cast<std::uint32_t>(static_cast<std::int64_t>(n));
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(seed_) * range) >> 32);
  }

 private:
  std::uint32_t seed_ = 0;
};

// The process-wide source.
RandomSource& TheRandom();

}  // namespace qz
