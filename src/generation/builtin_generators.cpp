#include "generation/builtin_generators.h"

#include "generation/char_generator.h"
#include "generation/date_generators.h"
#include "generation/masks.h"
#include "generation/numeric_generators.h"
#include "generation/radix_generators.h"
#include "generation/weighted_list.h"

namespace qz {

// Each type family adds its registration function here.
void RegisterBuiltinGenerators(GeneratorRegistry& registry) {
  RegisterDateGenerators(registry);
  RegisterNumericGenerators(registry);
  RegisterCharGenerators(registry);
  RegisterRadixGenerators(registry);
  RegisterMaskGenerator(registry);
  // Last: it wraps the generators registered above.
  RegisterWeightedLists(registry);
}

}  // namespace qz
