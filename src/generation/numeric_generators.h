#pragma once
// The numeric type family: Integers and LongInteger, Currencies, FloatPoint, Number and
// Scientific.
#include "generation/value_generator.h"

namespace qz {

// Registers IntegerGenerator for Integers and LongInteger and NumberGenerator for
// Currencies, FloatPoint, Number and Scientific.
void RegisterNumericGenerators(GeneratorRegistry& registry);

}  // namespace qz
