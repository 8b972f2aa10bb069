/*
 * Generators for hexadecimal, binary, bits, Roman, fraction, card-number, large-number and
 * number-in-words types, with the text helpers they use. The integer renderings share
 * IntegerRendering, whose Begin picks a path and builds a step-1 sequence. Fraction and words
 * follow the same draw-then-render split over doubles, while bits, cards and large numbers write
 * text directly in Next.
 */
#include "generation/radix_generators.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>

#include "generation/creditc.h"
#include "generation/frac_conv.h"
#include "generation/generation_error.h"
#include "generation/large_no.h"
#include "generation/num2words.h"
#include "generation/orderings.h"
#include "generation/random_helpers.h"
#include "generation/romans.h"

namespace qz {

// The value is reinterpreted as unsigned 64-bit, so a negative prints as its two's-complement bits
// (-1 gives 64 ones); 65 bytes hold the 64 digits.
std::string BinaryText(std::int64_t n) {
  char buf[65];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint64_t>(n), 2);
  return std::string(buf, end);
}

// Uses the same unsigned reinterpretation as BinaryText (at most 16 digits), upper-cases the
// letters and left-pads with zeros to min_digits; 255 with min_digits 4 gives "00FF".
std::string HexText(std::int64_t n, int min_digits) {
  char buf[17];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint64_t>(n), 16);
  std::string s(buf, end);
  for (char& c : s)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  if (static_cast<int>(s.size()) < min_digits)
    s.insert(0, static_cast<std::size_t>(min_digits) - s.size(), '0');
  return s;
}

// The whole text must parse as base 16: an empty text, a parse error, an out-of-range value or
// trailing characters throw. A leading minus is accepted since v is signed; a "0x" prefix is not.
std::int64_t HexToInt64(const std::string& text) {
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    throw GenerationError("'" + text + "' is not a valid integer value");
  return v;
}

namespace {

// The common shape of the integer renderings: a random draw, or Start + k / Start - k with
// the bounds taken as written (ascending Start..Stop, descending Start down to Stop). Self
// brings ReadBound, DrawRandom and Text(v, random).
template <typename Self>
class IntegerRendering : public SplitGeneratorBase<Self> {
 public:
  explicit IntegerRendering(const GenerationContext& ctx) : ctx_(ctx) {}
  // Sequences read both cells through Self::ReadBound without reordering: descending passes Stop
  // as the low end so it counts down from Start. An ascending rule with Start above Stop therefore
  // repeats Start, since WrapSequence returns lo when hi is below it.
  bool Begin(const FormatRule& rule, std::int64_t) override {
    path_ = SelectPath(rule.range, rule.order);
    if (path_ == GenPath::None) return false;
    if (path_ != GenPath::Random) {
      std::int64_t start = Self::ReadBound(rule.start), stop = Self::ReadBound(rule.stop);
      if (path_ == GenPath::Ascending)
        sequence_.emplace(start, stop, 1, false);
      else
        sequence_.emplace(stop, start, 1, true);
    }
    return true;
  }
  void Draw(DrawnValue& v) override {
    v.whole = path_ == GenPath::Random ? static_cast<Self*>(this)->DrawRandom() : sequence_->Next();
  }
  void Render(const DrawnValue& v, std::string& out) const override {
    // Text learns whether the path is random, which lets HexGenerator pad only random values.
    out = Self::Text(v.whole, path_ == GenPath::Random);
  }

 protected:
  GenerationContext ctx_;

 private:
  GenPath path_ = GenPath::None;
  std::optional<WrapSequence<std::int64_t>> sequence_;
};

class HexGenerator final : public IntegerRendering<HexGenerator> {
 public:
  using IntegerRendering::IntegerRendering;
  static std::int64_t ReadBound(const std::string& cell) { return HexToInt64(cell); }
  std::int64_t DrawRandom() { return RandomSized(ctx_.random, kHexMaxima); }
  // Random values show at least four digits.
  static std::string Text(std::int64_t v, bool random) { return HexText(v, random ? 4 : 1); }
};

class BinaryGenerator final : public IntegerRendering<BinaryGenerator> {
 public:
  using IntegerRendering::IntegerRendering;
  static std::int64_t ReadBound(const std::string& cell) { return StrToInt64(cell); }
  std::int64_t DrawRandom() { return RandomSized(ctx_.random, kBinaryMaxima); }
  static std::string Text(std::int64_t v, bool) { return BinaryText(v); }
};

class RomanGenerator final : public IntegerRendering<RomanGenerator> {
 public:
  using IntegerRendering::IntegerRendering;
  // The shared Begin runs first so a rule with no path still returns false; empty cells default to
  // 1 and 3999, and the bounds are ordered, so Start 20 and Stop 10 give lo 10 and hi 20.
  bool Begin(const FormatRule& rule, std::int64_t n) override {
    if (!IntegerRendering::Begin(rule, n)) return false;
    // Random values lie within Start..Stop as the dialog asked for them; a rule without
    // bounds keeps the whole range.
    const std::int64_t a = rule.start.empty() ? 1 : ReadBound(rule.start);
    const std::int64_t b = rule.stop.empty() ? 3999 : ReadBound(rule.stop);
    lo_ = std::min(a, b);
    hi_ = std::max(a, b);
    return true;
  }
  static std::int64_t ReadBound(const std::string& cell) { return StrToInt64(cell); }
  // Start + Random(Stop - Start + 1): over 1..3999, Random(3999) + 1 as before.
  std::int64_t DrawRandom() { return lo_ + ctx_.random.Random(hi_ - lo_ + 1); }
  static std::string Text(std::int64_t v, bool) { return ToRoman(v); }

 private:
  std::int64_t lo_ = 1, hi_ = 3999;
};

class BitsGenerator : public ValueGenerator {
 public:
  explicit BitsGenerator(const GenerationContext& ctx) : ctx_(ctx) {}
  // Only "RandBit" and "INRBit" are accepted. For INRBit only Start's first character is checked
  // and kept, so "10" starts at '1'; an empty Start or any other first character throws.
  bool Begin(const FormatRule& rule, std::int64_t) override {
    random_ = rule.range == "RandBit";
    if (!random_ && rule.range != "INRBit") return false;
    if (!random_) {
      if (rule.start.empty() || (rule.start[0] != '0' && rule.start[0] != '1'))
        throw GenerationError("'" + rule.start + "' is not a valid bit");
      next_ = rule.start[0];
    }
    return true;
  }
  // INRBit alternates from its seed, so Start "1" gives 1, 0, 1, 0 and so on.
  void Next(std::string& out) override {
    if (random_) {
      out.assign(1, ctx_.random.Random(2) == 0 ? '0' : '1');
    } else {
      out.assign(1, next_);
      next_ = next_ == '0' ? '1' : '0';
    }
  }

 private:
  GenerationContext ctx_;
  bool random_ = true;
  char next_ = '0';
};

class FractionGenerator final : public SplitGeneratorBase<FractionGenerator> {
 public:
  explicit FractionGenerator(const GenerationContext& ctx) : ctx_(ctx) {}
  // Unlike WordsGenerator, the bounds are kept as written: descending passes Stop as the low end
  // and counts down from Start.
  bool Begin(const FormatRule& rule, std::int64_t) override {
    path_ = SelectPath(rule.range, rule.order);
    if (path_ == GenPath::None) return false;
    if (path_ != GenPath::Random) {
      double start = StrToFloat(rule.start, ctx_.formats.decimal);
      double stop = StrToFloat(rule.stop, ctx_.formats.decimal);
      if (path_ == GenPath::Ascending)
        sequence_.emplace(start, stop, 1.0, false);
      else
        sequence_.emplace(stop, start, 1.0, true);
    }
    return true;
  }
  void Draw(DrawnValue& v) override {
    // Random fractions ignore Start and Stop: the integer part and the fraction digits come from
    // fixed ranges, clamped by min to 9999999 and 99.
    if (path_ == GenPath::Random) {
      RandomDecimalParts parts;
      parts.integer = std::min<std::int64_t>(1 + ctx_.random.Random(9999999), 9999999);
      parts.fraction_digits = std::min<std::int64_t>(1 + ctx_.random.Random(99), 99);
      v.real = RandomDecimalValue(parts);
    } else {
      v.real = sequence_->Next();
    }
  }
  void Render(const DrawnValue& v, std::string& out) const override { out = FractionText(v.real); }

 private:
  GenerationContext ctx_;
  GenPath path_ = GenPath::None;
  std::optional<WrapSequence<double>> sequence_;
};

// Reads the one digit at index, accepting '0' through max; a missing or other character throws
// with the whole cell. DigitOf("31", 0, 6) gives 3, while DigitOf("7", 0, 6) throws.
int DigitOf(const std::string& cell, std::size_t index, int max) {
  if (index >= cell.size() || cell[index] < '0' || cell[index] - '0' > max)
    throw GenerationError("'" + cell + "' is not a valid integer value");
  return cell[index] - '0';
}

class CreditGenerator : public ValueGenerator {
 public:
  explicit CreditGenerator(const GenerationContext& ctx) : ctx_(ctx) {}
  // Range's first character picks mode 0..6 (anything else throws) and a second character '1'
  // appends the card name; k_ goes back to 0 here.
  bool Begin(const FormatRule& rule, std::int64_t) override {
    mode_ = DigitOf(rule.range, 0, 6);
    with_name_ = rule.range.size() > 1 && rule.range[1] == '1';
    k_ = 0;
    return true;
  }
  void Next(std::string& out) override {
    // Table entries (1-based) of each card choice; cycles restart with every column.
    static constexpr int kAmex[] = {9, 11};
    static constexpr int kDiners[] = {3, 4, 5, 6, 7, 8, 10, 12};
    static constexpr int kMaster[] = {14, 15, 16, 17};
    int entry;
    // Modes 1, 2 and 5 step through their lists with k_, modes 3 and 6 (the default) always use
    // entries 19 and 13, and modes 0 and 4 add 1 to a draw. The entry is 1-based, hence the - 1
    // below.
    switch (mode_) {
      case 0:
        entry = static_cast<int>(ctx_.random.Random(19)) + 1;
        break;
      case 1:
        entry = kAmex[k_++ % 2];
        break;
      case 2:
        entry = kDiners[k_++ % 8];
        break;
      case 3:
        entry = 19;
        break;
      case 4:
        entry = static_cast<int>(ctx_.random.Random(1)) + 1;
        break;
      case 5:
        entry = kMaster[k_++ % 4];
        break;
      default:
        entry = 13;
        break;
    }
    const CardPrefix& card = kCardTable[static_cast<std::size_t>(entry - 1)];
    std::string_view prefix = card.prefix;
    // Redraw until the number fails the card check: test data never passes for a real card.
    do {
      out.assign(prefix);
      for (std::size_t i = prefix.size(); i < 16; ++i)
        out += static_cast<char>('0' + ctx_.random.Random(9));
    } while (CardCheck(out).valid);
    if (with_name_) {
      out += '_';
      out += card.name;
    }
  }

 private:
  GenerationContext ctx_;
  int mode_ = 0;
  bool with_name_ = false;
  std::size_t k_ = 0;
};

class LargeNoGenerator : public ValueGenerator {
 public:
  explicit LargeNoGenerator(const GenerationContext& ctx) : ctx_(ctx) {}
  // Range's first character (0..5) and Start's first (0..2) go through DigitOf, so an empty Start
  // throws before the number is built.
  bool Begin(const FormatRule& rule, std::int64_t) override {
    number_.emplace(DigitOf(rule.range, 0, 5), DigitOf(rule.start, 0, 2), ctx_.random);
    return true;
  }
  // Clearing after each text leaves the next call to start from a cleared number.
  void Next(std::string& out) override {
    number_->Randomise();
    out.assign(number_->Text());
    number_->Clear();
  }

 private:
  GenerationContext ctx_;
  std::optional<TLargeNo> number_;
};

class WordsGenerator final : public SplitGeneratorBase<WordsGenerator> {
 public:
  explicit WordsGenerator(const GenerationContext& ctx) : ctx_(ctx) {}
  // Bounds are ordered here, so either order of Start and Stop works and descending counts down
  // from the larger.
  bool Begin(const FormatRule& rule, std::int64_t) override {
    path_ = SelectPath(rule.range, rule.order);
    if (path_ == GenPath::None) return false;
    double a = StrToFloat(rule.start, ctx_.formats.decimal);
    double b = StrToFloat(rule.stop, ctx_.formats.decimal);
    lo_ = std::min(a, b);
    hi_ = std::max(a, b);
    if (path_ != GenPath::Random) sequence_.emplace(lo_, hi_, 1.0, path_ == GenPath::Descending);
    return true;
  }
  void Draw(DrawnValue& v) override {
    v.real = path_ == GenPath::Random
                 ? RandomDecimalValue(RandomDecimal(ctx_.random, lo_, hi_, false))
                 : sequence_->Next();
  }
  void Render(const DrawnValue& v, std::string& out) const override { out = NumberToWords(v.real); }

 private:
  GenerationContext ctx_;
  GenPath path_ = GenPath::None;
  double lo_ = 0, hi_ = 0;
  std::optional<WrapSequence<double>> sequence_;
};

template <typename G>
void Add(GeneratorRegistry& registry, TSelectTypez type) {
  registry.Register(type, [](const GenerationContext& ctx) { return std::make_unique<G>(ctx); });
}

}  // namespace

// Each of the eight concrete generator classes here gets exactly one type tag.
void RegisterRadixGenerators(GeneratorRegistry& registry) {
  Add<HexGenerator>(registry, TSelectTypez::Hexdecimals);
  Add<BinaryGenerator>(registry, TSelectTypez::Binary);
  Add<BitsGenerator>(registry, TSelectTypez::Bits);
  Add<RomanGenerator>(registry, TSelectTypez::Roman);
  Add<FractionGenerator>(registry, TSelectTypez::Fraction);
  Add<CreditGenerator>(registry, TSelectTypez::Credit);
  Add<LargeNoGenerator>(registry, TSelectTypez::LargeNo);
  Add<WordsGenerator>(registry, TSelectTypez::Numb2Word);
}

}  // namespace qz
