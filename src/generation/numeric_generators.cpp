/*
 * Binds the numeric type tags to factories: the two integer tags share one IntegerGenerator
 * factory and the four decimal tags share one NumberGenerator factory. Each call makes a fresh
 * generator for the given context.
 */
#include "generation/numeric_generators.h"

#include "generation/integer_generator.h"
#include "generation/number_generator.h"

namespace qz {

void RegisterNumericGenerators(GeneratorRegistry& registry) {
  auto integers = [](const GenerationContext& ctx) -> std::unique_ptr<ValueGenerator> {
    return std::make_unique<IntegerGenerator>(ctx);
  };
  auto numbers = [](const GenerationContext& ctx) -> std::unique_ptr<ValueGenerator> {
    return std::make_unique<NumberGenerator>(ctx);
  };
  registry.Register(TSelectTypez::Integers, integers);
  registry.Register(TSelectTypez::LongInteger, integers);
  registry.Register(TSelectTypez::Currencies, numbers);
  registry.Register(TSelectTypez::FloatPoint, numbers);
  registry.Register(TSelectTypez::Number, numbers);
  registry.Register(TSelectTypez::Scientific, numbers);
}

}  // namespace qz
