#pragma once
// The generator contract. Each data type has one generator class that turns a format rule
// into values; the same object fills a build store column (GenerateColumn) and hands out
// single values to the direct export, so no rule is written twice.
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "generation/date_format.h"
#include "generation/random_source.h"
#include "platform/error_log.h"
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

class GeneratorRegistry;

// What a generator draws on: the random source, the active format set and the short date
// order (which Dates and DateTimes rules set and ISO dates read); and the registry that makes
// the generators of a run.
struct GenerationContext {
  RandomSource& random;
  const FormatSet& formats;
  DateOrder& date_order;
  const GeneratorRegistry* registry = nullptr;  // nullptr: the process's own registry
};

// The generators of ctx: its registry, or the process's own when it names none.
const GeneratorRegistry& RegistryOf(const GenerationContext& ctx);

// The process-wide context (TheRandom(), ActiveFormatSet(), SessionDateOrder(),
// TheGeneratorRegistry()).
GenerationContext DefaultGenerationContext();

// A value taken from the random source and the running state but not yet written as text.
struct DrawnValue {
  union {  // each generator reads back the member it wrote
    std::int64_t whole = 0;
    double real;
  };
  std::uint32_t seed = 0;  // the random source before a run of picks the text repeats
  bool empty = false;      // no value (the column failed): the text stays empty
};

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

// The side of a generator whose values come in two steps: Draw takes what the value needs
// from the random source and the running state; Render writes it as text, reading only what
// Begin set, so renderings may run on another thread while the next values are drawn. The
// generator's Next is Draw then Render. Only the fast generators have this side; callers find
// it with SplitOf.
class SplitValueGenerator {
 public:
  virtual ~SplitValueGenerator() = default;
  virtual void Draw(DrawnValue& v) = 0;
  virtual void Render(const DrawnValue& v, std::string& out) const = 0;
  // Render for count values, drawn[k * stride] into out[k * stride], leaving empty ones. A
  // value that fails stays empty and the others are still rendered; returns the position of
  // the first that failed, with its error text in error, or count when none did.
  virtual std::size_t RenderMany(const DrawnValue* drawn, std::string* out, std::size_t count,
                                 std::size_t stride, std::string& error) const = 0;
  // A copy made after Begin that renders what this one draws: a thread rendering on its own
  // copy never shares memory the drawing thread writes.
  virtual std::unique_ptr<SplitValueGenerator> RenderingCopy() const = 0;
};

// The two-step side of generator, or nullptr when its values come in one step.
inline SplitValueGenerator* SplitOf(ValueGenerator& generator) {
  return dynamic_cast<SplitValueGenerator*>(&generator);
}

// Base of the generators that split their values into Draw and Render; Self is the class
// itself, copied for rendering.
template <typename Self>
class SplitGeneratorBase : public ValueGenerator, public SplitValueGenerator {
 public:
  void Next(std::string& out) final {
    DrawnValue v;
    Draw(v);
    Render(v, out);
  }
  std::size_t RenderMany(const DrawnValue* drawn, std::string* out, std::size_t count,
                         std::size_t stride, std::string& error) const final {
    // One call per run of values: the renderings of the class itself, called directly.
    const Self& self = static_cast<const Self&>(*this);
    std::size_t failed = count;
    for (std::size_t k = 0; k < count; ++k, drawn += stride, out += stride) {
      if (drawn->empty) continue;
      try {
        self.Self::Render(*drawn, *out);
      } catch (const std::exception& e) {
        out->clear();
        if (failed == count) {
          failed = k;
          error = e.what();
        }
      }
    }
    return failed;
  }
  std::unique_ptr<SplitValueGenerator> RenderingCopy() const final {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
};

// The characters of v in decimal, its minus sign included.
inline std::size_t DecimalLength(std::int64_t v) {
  static constexpr std::uint64_t kPowers[20] = {1ull,
                                                10ull,
                                                100ull,
                                                1000ull,
                                                10000ull,
                                                100000ull,
                                                1000000ull,
                                                10000000ull,
                                                100000000ull,
                                                1000000000ull,
                                                10000000000ull,
                                                100000000000ull,
                                                1000000000000ull,
                                                10000000000000ull,
                                                100000000000000ull,
                                                1000000000000000ull,
                                                10000000000000000ull,
                                                100000000000000000ull,
                                                1000000000000000000ull,
                                                10000000000000000000ull};
  const std::uint64_t u = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  // log10 from the bit width (1233 / 4096 is just above log10(2)), then one comparison.
  const std::uint64_t x = u | 1;
  const int low = (std::bit_width(x) * 1233) >> 12;
  return static_cast<std::size_t>(low) + (x >= kPowers[low] ? 1 : 0) + (v < 0 ? 1 : 0);
}

// Writes v in decimal into out from position at on, replacing whatever follows. The string is
// sized to the digits and written in place: a run of values of about one length neither
// copies through a buffer nor clears fresh room.
inline void PutDecimal(std::string& out, std::size_t at, std::int64_t v) {
  const std::size_t length = DecimalLength(v);
  out.resize(at + length);
  std::to_chars(out.data() + at, out.data() + at + length, v);
}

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

// The registry with every built-in generator registered: one per process, since the generators
// are the same for every run. Runs reach it through their generation context.
GeneratorRegistry& TheGeneratorRegistry();

// The error-log kind of a type's conversion errors.
ErrorKind ErrorKindOfType(TSelectTypez type);

}  // namespace qz
