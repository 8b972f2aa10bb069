#pragma once
#include "settings/settings.h"

namespace qz {

// Before every build and export: with repeatable runs on, the random source starts from the
// user seed, so a profile gives the same rows each time (as the command line's --seed does).
void SeedRunIfRepeatable(const Settings& settings);

}  // namespace qz
