#include "generation/builtin_generators.h"

namespace qz {

// Each type family adds its registration function here.
void RegisterBuiltinGenerators(GeneratorRegistry& registry) { (void)registry; }

}  // namespace qz
