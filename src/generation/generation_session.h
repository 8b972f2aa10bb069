#pragma once
// This subsystem's part of the running session (see platform/session_slot.h: transitional).
#include "generation/column_source.h"
#include "generation/date_format.h"
#include "generation/random_source.h"
#include "generation/value_generator.h"
#include "platform/system_facts.h"

namespace qz {

struct GenerationState {
  GenerationState();  // the registry holds the built-in generators
  // A cache line of its own: it changes with every draw, and other threads read what lies
  // around it.
  alignas(64) RandomSource random;
  alignas(64) DateOrder date_order = DateOrder::MonthDayYear;
  GeneratorRegistry registry;
  ColumnSources column_sources;
  const SystemFacts* date_facts = nullptr;  // nullptr: the host's clock
};
GenerationState& CurrentGenerationState();
void InstallGenerationState(GenerationState* state);  // nullptr: the process's own

}  // namespace qz
