/*
 * Exposes the generation state held in a session slot; constructing a state registers the built-in
 * generators in its registry.
 */
#include "generation/generation_session.h"

#include "generation/builtin_generators.h"
#include "platform/session_slot.h"

namespace qz {

namespace {
constinit SessionSlot<GenerationState> slot;
}  // namespace

GenerationState::GenerationState() {
  RegisterBuiltinGenerators(registry);
}

GenerationState& CurrentGenerationState() {
  return slot.Get();
}

void InstallGenerationState(GenerationState* state) {
  slot.Install(state);
}

}  // namespace qz
