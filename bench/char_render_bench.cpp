// Generates 100000 values of each character and rendering type through the generators'
// single-value interface and reports the time per column.
#include <chrono>
#include <cstdio>
#include <string>

#include "generation/value_generator.h"

int main() {
  using clock = std::chrono::steady_clock;
  using qz::TSelectTypez;
  // Each case names the column printed, the type the registry builds a generator for, and the rule
  // handed to Begin; the rule's five strings are in the order format, range, start, stop, order,
  // as the other benches build it.
  struct Case {
    const char* label;
    TSelectTypez type;
    qz::FormatRule rule;
  };
  const Case cases[] = {
      {"Characters random", TSelectTypez::Characters, {"! To ~", "Rand", "!", "~", ""}},
      {"Logical random", TSelectTypez::Logical, {"True,False", "Rand", "", "", ""}},
      {"Mixed random", TSelectTypez::Mixed, {"#,##0.00", "Rand", "1", "99999", ""}},
      {"Mixed Multi", TSelectTypez::Mixed, {"Multi", "0", "abcdef", "1000|9999", ""}},
      {"Hexdecimals random", TSelectTypez::Hexdecimals, {"Hexdecimals", "Rand", "0", "FF", ""}},
      {"Binary random", TSelectTypez::Binary, {"", "Rand", "1", "2147483647", ""}},
      {"Bits INRBit", TSelectTypez::Bits, {"0 To 1", "INRBit", "0", "1", ""}},
      {"Roman random", TSelectTypez::Roman, {"", "Rand", "1", "3999", ""}},
      {"Fraction random", TSelectTypez::Fraction, {"", "Rand", "1", "2", ""}},
      {"Credit all cards", TSelectTypez::Credit, {"Credit", "01", "", "", ""}},
      {"LargeNo 640", TSelectTypez::LargeNo, {"LargeNo", "5", "2", "", ""}},
      {"Numb2Word random", TSelectTypez::Numb2Word, {"Numb2Word", "Rand", "1", "4294967295", ""}},
  };
  // One default context is made once and shared by every case's generator.
  auto ctx = qz::DefaultGenerationContext();
  for (const Case& c : cases) {
    auto gen = qz::TheGeneratorRegistry().Create(c.type, ctx);
    std::string value;
    std::size_t bytes = 0;
    // The clock starts before Begin, so any setup a rule needs is part of the reported time per
    // column.
    auto t0 = clock::now();
    gen->Begin(c.rule, 100000);
    for (int i = 0; i < 100000; ++i) {
      gen->Next(value);
      // Summing the lengths uses every value and gives the byte count printed beside the time.
      bytes += value.size();
    }
    double s = std::chrono::duration<double>(clock::now() - t0).count();
    std::printf("%-20s 100000 values, %8zu bytes: %.3f s\n", c.label, bytes, s);
  }
  return 0;
}
