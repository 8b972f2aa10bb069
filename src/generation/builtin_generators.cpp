#include "generation/builtin_generators.h"

#include "generation/char_generator.h"
#include "generation/numeric_generators.h"
#include "generation/date_generators.h"
#include "generation/radix_generators.h"

namespace qz {

// Each type family adds its registration function here.
void RegisterBuiltinGenerators(GeneratorRegistry& registry) {
  RegisterNumericGenerators(registry);
  RegisterDateGenerators(registry);
  RegisterCharGenerators(registry);
  RegisterRadixGenerators(registry);
}

}  // namespace qz
