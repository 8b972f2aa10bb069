#pragma once
// The generator contract. Each data type has one generator class that turns a format rule
// into values; the same object fills a build store column (GenerateColumn) and hands out
// single values to the direct export, so no rule is written twice.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/error_log.h"
#include "generation/random_source.h"
#include "profile/data_types.h"
#include "settings/format_set.h"

namespace qz {

// The rule cells a generator reads (Width is never read).
struct FormatRule {
  std::string format;
  std::string range;
  std::string start;
  std::string stop;
  std::string order;
};

// What a generator draws on: the random source and the active format set.
struct GenerationContext {
  RandomSource& random;
  const FormatSet& formats;
};

// The process-wide context (TheRandom(), ActiveFormatSet()).
GenerationContext DefaultGenerationContext();

class ValueGenerator {
 public:
  virtual ~ValueGenerator() = default;
  // Reads the rule for a run of n values and picks the path. Returns false when no path
  // applies, so nothing is written. Throws GenerationError on a cell that does not convert.
  // Every call starts fresh: sequences begin at their first value.
  virtual bool Begin(const FormatRule& rule, std::int64_t n) = 0;
  // Writes the next value into out (replacing its content). Throws GenerationError.
  virtual void Next(std::string& out) = 0;
};

using GeneratorFactory = std::function<std::unique_ptr<ValueGenerator>(const GenerationContext&)>;

// The generator of each type ordinal.
class GeneratorRegistry {
 public:
  void Register(TSelectTypez type, GeneratorFactory factory);
  bool Has(TSelectTypez type) const;
  // nullptr when the type has no generator (ScanFiles, Crypto, or one not built yet).
  std::unique_ptr<ValueGenerator> Create(TSelectTypez type, const GenerationContext& ctx) const;

 private:
  GeneratorFactory factories_[kTypeCount];
};

// The registry with every built-in generator registered.
GeneratorRegistry& TheGeneratorRegistry();

// The error-log kind of a type's conversion errors.
ErrorKind ErrorKindOfType(TSelectTypez type);

}  // namespace qz
