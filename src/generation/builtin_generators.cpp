#include "generation/builtin_generators.h"

#include "generation/numeric_generators.h"
#include "generation/date_generators.h"

namespace qz {

// Each type family adds its registration function here.
void RegisterBuiltinGenerators(GeneratorRegistry& registry) {
  RegisterNumericGenerators(registry);
  RegisterDateGenerators(registry);
}

}  // namespace qz
