/*
 * Builds the process-wide generation context and implements the registry as a table of factories
 * indexed by type ordinal. Register replaces whatever factory is in a slot. Has tests whether a
 * slot is set. Create calls the factory with the context, or gives nullptr for an empty slot.
 */
#include "generation/value_generator.h"

#include "generation/builtin_generators.h"
#include "generation/generation_session.h"

namespace qz {

GenerationContext DefaultGenerationContext() {
  return {TheRandom(), ActiveFormatSet(), SessionDateOrder(), &TheGeneratorRegistry()};
}

const GeneratorRegistry& RegistryOf(const GenerationContext& ctx) {
  return ctx.registry ? *ctx.registry : TheGeneratorRegistry();
}

void GeneratorRegistry::Register(TSelectTypez type, GeneratorFactory factory) {
  // The ordinal indexes a fixed array of kTypeCount slots, so every type passed here must be below
  // kTypeCount.
  factories_[static_cast<int>(type)] = std::move(factory);
}

bool GeneratorRegistry::Has(TSelectTypez type) const {
  return static_cast<bool>(factories_[static_cast<int>(type)]);
}

std::unique_ptr<ValueGenerator> GeneratorRegistry::Create(TSelectTypez type,
                                                          const GenerationContext& ctx) const {
  const auto& f = factories_[static_cast<int>(type)];
  return f ? f(ctx) : nullptr;
}

GeneratorRegistry& TheGeneratorRegistry() {
  return CurrentGenerationState().registry;
}

ErrorKind ErrorKindOfType(TSelectTypez type) {
  // The type table's error_kind number is cast straight to ErrorKind.
  return static_cast<ErrorKind>(TypeInfoOf(type).error_kind);
}

}  // namespace qz
