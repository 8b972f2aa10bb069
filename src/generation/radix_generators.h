#pragma once
// The radix and number renderings: Hexdecimals, Binary, Bits, Roman, Fraction, Credit,
// LargeNo and Numb2Word.
#include <cstdint>
#include <string>

#include "generation/value_generator.h"

namespace qz {

// Binary digits of a non-negative number without leading zeros; 0 gives "0".
std::string BinaryText(std::int64_t n);
// Upper-case hexadecimal digits, zero-padded on the left to at least min_digits.
std::string HexText(std::int64_t n, int min_digits = 1);
// Reads hexadecimal digits without prefix; throws GenerationError when it cannot.
std::int64_t HexToInt64(const std::string& text);

// Registers the generators of the eight rendering types.
void RegisterRadixGenerators(GeneratorRegistry& registry);

}  // namespace qz
