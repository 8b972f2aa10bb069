#pragma once
// Runs a registered value generator for the generator test suites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generation/value_generator.h"

namespace qz::test {

// n values of a fresh generator of the type; empty when no path applies to the rule.
inline std::vector<std::string> RunGenerator(GenerationContext& ctx, TSelectTypez type,
                                             const FormatRule& rule, int n) {
  auto gen = TheGeneratorRegistry().Create(type, ctx);
  EXPECT_NE(gen, nullptr);
  std::vector<std::string> values;
  if (!gen->Begin(rule, n)) return values;
  std::string v;
  for (int i = 0; i < n; ++i) {
    gen->Next(v);
    values.push_back(v);
  }
  return values;
}

}  // namespace qz::test
