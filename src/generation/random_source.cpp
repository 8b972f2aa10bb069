#include "generation/random_source.h"

namespace qz {

void RandomSource::SeedFromClock(const ClockTime& utc) {
  seed_ = static_cast<std::uint32_t>(((utc.hour * 60 + utc.minute) * 60 + utc.second) * 1000 +
                                     utc.millisecond);
}

RandomSource& TheRandom() {
  // A cache line of its own: it changes with every draw, and other threads read what lies
  // around it.
  struct alignas(64) OwnLine {
    RandomSource source;
  };
  static OwnLine line;
  return line.source;
}

}  // namespace qz
