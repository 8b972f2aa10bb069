#pragma once
// Passing over values without making them, for a run that starts at a later row (a shard of a
// larger run). A generator whose every value takes the same number of draws from the random
// source can be passed over arithmetically: its own running state moves on by n values and the
// random source jumps ahead by n times its draws, in O(log n).
#include <cstdint>
#include <optional>

#include "generation/random_source.h"
#include "generation/value_generator.h"

namespace qz {

class SkippableGenerator {
 public:
  virtual ~SkippableGenerator() = default;
  // The draws every value of the run (after Begin) takes; nullopt when it varies by value.
  virtual std::optional<std::uint64_t> DrawsPerValue() const = 0;
  // Moves the running state (sequence positions) past n values without drawing: the caller
  // moves the random source.
  virtual void SkipValues(std::uint64_t n) = 0;
};

// The skippable side of generator, or nullptr.
inline SkippableGenerator* SkippableOf(ValueGenerator& generator) {
  return dynamic_cast<SkippableGenerator*>(&generator);
}

// What steps draws do to the seed, by repeated squaring: the same as RandomSource::JumpOf
// (steps) in O(log steps).
RandomJump JumpAhead(std::uint64_t steps);

}  // namespace qz
