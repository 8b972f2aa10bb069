/*
 * Resets the shared random source to the user seed when repeatable runs are on.
 */
#include "generation/run_seed.h"

#include "generation/random_source.h"

namespace qz {

void SeedRunIfRepeatable(const Settings& settings) {
  if (settings.repeatable_runs) TheRandom().SetSeed(static_cast<std::uint32_t>(settings.user_seed));
}

}  // namespace qz
