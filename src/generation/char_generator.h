#pragma once
// Characters: one printable character per value, from a group, at random or in sequence.
#include <optional>
#include <string>

#include "generation/orderings.h"
#include "generation/value_generator.h"

namespace qz {

class CharGenerator : public ValueGenerator {
 public:
  explicit CharGenerator(const GenerationContext& ctx) : ctx_(ctx) {}
  bool Begin(const FormatRule& rule, std::int64_t n) override;
  void Next(std::string& out) override;

 private:
  enum class Mode { Group, Random, Sequence };
  GenerationContext ctx_;
  Mode mode_ = Mode::Random;
  std::string group_;
  std::optional<WrapSequence<int>> sequence_;
};

// Registers the Characters, Logical and Mixed generators.
void RegisterCharGenerators(GeneratorRegistry& registry);

}  // namespace qz
