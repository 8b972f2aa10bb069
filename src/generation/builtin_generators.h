#pragma once
#include "generation/value_generator.h"

namespace qz {

// Registers the generator of every type family that exists.
void RegisterBuiltinGenerators(GeneratorRegistry& registry);

}  // namespace qz
