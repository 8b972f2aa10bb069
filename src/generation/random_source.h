#pragma once
// The process-wide random source: a 32-bit linear congruential generator,
// seed := seed * 134775813 + 1 (mod 2^32); Random(n) is the upper half of the 64-bit
// product seed * n with n read as an unsigned 32-bit number.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/system_facts.h"

namespace qz {

// steps draws of the source at once: seed := seed * mul + add.
struct RandomJump {
  std::uint32_t mul = 1;
  std::uint32_t add = 0;
};

class RandomSource {
 public:
  RandomSource() = default;
  explicit RandomSource(std::uint32_t seed) : seed_(seed) {}
  std::uint32_t Seed() const { return seed_; }
  void SetSeed(std::uint32_t seed) { seed_ = seed; }
  // seed := ((hour * 60 + minute) * 60 + second) * 1000 + millisecond of the UTC time.
  void SeedFromClock(const ClockTime& utc);

  // 0..n-1 for n >= 1; 0 for n = 0; for a negative n a large value in 0..2^32+n-1,
  // which several types rely on.
  std::int64_t Random(std::int64_t n) {
    seed_ = seed_ * kMultiplier + 1u;
    std::uint64_t range = static_cast<std::uint32_t>(static_cast<std::int64_t>(n));
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(seed_) * range) >> 32);
  }

  // What steps draws do to the seed, whatever they draw.
  static RandomJump JumpOf(std::size_t steps) {
    RandomJump j;
    for (std::size_t i = 0; i < steps; ++i) {
      j.mul *= kMultiplier;
      j.add = j.add * kMultiplier + 1u;
    }
    return j;
  }
  void Advance(const RandomJump& j) { seed_ = seed_ * j.mul + j.add; }

  // count characters picked from pool (of size characters), pool[Random(size)] each, written
  // to out: the same picks and the same seed afterwards as count calls of Random(size). The
  // seeds are worked out four at a time, each straight from the seed before the first
  // (s2 = a*a*s0 + a + 1, ...), so a long run is not one chain of dependent multiplications.
  void RandomPicks(const char* pool, std::size_t size, std::size_t count, char* out) {
    constexpr std::uint32_t a = kMultiplier, a2 = a * a, a3 = a2 * a, a4 = a3 * a;
    const std::uint64_t range = static_cast<std::uint32_t>(size);
    std::uint32_t seed = seed_;
    for (; count >= 4; count -= 4) {
      const std::uint64_t s1 = seed * a + 1u;
      const std::uint64_t s2 = seed * a2 + (a + 1u);
      const std::uint64_t s3 = seed * a3 + (a2 + a + 1u);
      seed = seed * a4 + (a3 + a2 + a + 1u);
      // One store for the four keeps the compiler from splitting the loop.
      const char four[4] = {pool[(s1 * range) >> 32], pool[(s2 * range) >> 32],
                            pool[(s3 * range) >> 32], pool[(seed * range) >> 32]};
      std::memcpy(out, four, 4);
      out += 4;
    }
    for (; count > 0; --count) {
      seed = seed * a + 1u;
      *out++ = pool[(seed * range) >> 32];
    }
    seed_ = seed;
  }

 private:
  static constexpr std::uint32_t kMultiplier = 134775813u;
  std::uint32_t seed_ = 0;
};

// The process-wide source: one sequence runs through every build and export of a session, so
// a seed given at start-up decides them all. Runs reach it through their generation context.
RandomSource& TheRandom();

}  // namespace qz
