#include "generation/value_generator.h"

#include "generation/builtin_generators.h"

namespace qz {

GenerationContext DefaultGenerationContext() { return {TheRandom(), ActiveFormatSet()}; }

void GeneratorRegistry::Register(TSelectTypez type, GeneratorFactory factory) {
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
  static GeneratorRegistry registry = [] {
    GeneratorRegistry r;
    RegisterBuiltinGenerators(r);
    return r;
  }();
  return registry;
}

ErrorKind ErrorKindOfType(TSelectTypez type) {
  using T = TSelectTypez;
  switch (type) {
    case T::Bits: return ErrorKind::DataBits;
    case T::Binary: return ErrorKind::Binary;
    case T::Characters: return ErrorKind::Char;
    case T::Currencies:
    case T::FloatPoint:
    case T::Number:
    case T::Numb2Word: return ErrorKind::Number;
    case T::Dates: return ErrorKind::Date;
    case T::DateTimes: return ErrorKind::Datetime;
    case T::Times: return ErrorKind::Time;
    case T::Hexdecimals: return ErrorKind::Hexdecimal;
    case T::Logical: return ErrorKind::Logical;
    case T::Mixed: return ErrorKind::Mixed;
    case T::Scientific: return ErrorKind::Scientific;
    default: return ErrorKind::Integer;
  }
}

}  // namespace qz
