/*
 * Seeds the random source from a clock reading and hands out the session's shared source.
 */
#include "generation/random_source.h"

#include "generation/generation_session.h"

namespace qz {

void RandomSource::SeedFromClock(const ClockTime& utc) {
  // 01:00:00.500 gives ((1 * 60 + 0) * 60 + 0) * 1000 + 500 = 3600500.
  seed_ = static_cast<std::uint32_t>(((utc.hour * 60 + utc.minute) * 60 + utc.second) * 1000 +
                                     utc.millisecond);
}

RandomSource& TheRandom() {
  return CurrentGenerationState().random;
}

}  // namespace qz
