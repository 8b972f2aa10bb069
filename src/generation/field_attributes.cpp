/*
 * Puts a profile row's Null % and Unique into effect. Unique wraps the row's generator: after the
 * inner generator's Begin it needs the IndexedValues side and checks the rows asked against the
 * value space. It then either passes draws straight through for in-order rules or maps a running
 * counter through a keyed ValuePermutation to an index for ValueAt. ValuePermutation is a Feistel
 * network over a power-of-two domain, cycle-walked back into [0, size). The seeds of the Null
 * stream and the Unique key mix the run's seed with the data row, and CheckUniqueSpaces repeats
 * Unique's Begin on scratch state to report problems before a run.
 */
#include "generation/field_attributes.h"

#include <bit>
#include <utility>

#include "generation/generation_error.h"

namespace qz {

namespace {

// A 64-bit mixing step (the finaliser of SplitMix64): every input bit reaches every output bit.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

constexpr int kFeistelRounds = 6;

// Groups digits by threes from the right, putting a comma before index i when the digits from i on
// number a multiple of three; e.g. 1234567 gives "1,234,567" and 9000 gives "9,000".
std::string WithThousands(std::uint64_t v) {
  std::string digits = std::to_string(v);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

class UniqueGenerator final : public ValueGenerator {
 public:
  UniqueGenerator(std::unique_ptr<ValueGenerator> inner, std::string type_text,
                  std::string field_name, std::uint64_t key)
      : inner_(std::move(inner)),
        type_text_(std::move(type_text)),
        field_name_(std::move(field_name)),
        key_(key) {}

  bool Begin(const FormatRule& rule, std::int64_t n) override {
    if (!inner_->Begin(rule, n)) return false;
    // Checked after the inner Begin, so SpaceSize reflects the rule just begun; a generator
    // without the IndexedValues side is refused.
    indexed_ = dynamic_cast<IndexedValues*>(inner_.get());
    if (!indexed_) throw GenerationError(UniqueRefusal(type_text_, field_name_));
    const std::uint64_t size = indexed_->SpaceSize();
    // Zero or fewer rows skip the check; e.g. 10000 rows against a space of 9000 throws
    // UniqueSpaceError.
    if (n > 0 && static_cast<std::uint64_t>(n) > size)
      throw GenerationError(UniqueSpaceError(n, size));
    in_order_ = indexed_->DrawsInOrder();
    // In-order rules keep their own sequence and get no permutation; otherwise emplace rebuilds it
    // on each Begin from the same key, so the order is the same every time.
    if (!in_order_) permutation_.emplace(size, key_);
    // Resetting the counter makes a repeated Begin start again at the permutation's first index.
    next_ = 0;
    return true;
  }

  void Next(std::string& out) override {
    if (in_order_) return inner_->Next(out);
    // Past the space the values would repeat: the rows asked were checked in Begin, so only
    // a caller asking for more than it said gets here.
    if (next_ >= permutation_->Size())
      throw GenerationError(
          UniqueSpaceError(static_cast<std::int64_t>(next_ + 1), permutation_->Size()));
    // Each call sends the next counter value through the permutation, so distinct counters give
    // distinct indexes and no value repeats.
    indexed_->ValueAt(permutation_->At(next_++), out);
  }

 private:
  std::unique_ptr<ValueGenerator> inner_;
  std::string type_text_;
  std::string field_name_;
  // The permutation's key; CheckUniqueSpaces passes 0 since it only calls Begin.
  std::uint64_t key_;
  IndexedValues* indexed_ = nullptr;
  bool in_order_ = false;
  // Empty for in-order rules, engaged by Begin otherwise.
  std::optional<ValuePermutation> permutation_;
  std::uint64_t next_ = 0;
};

}  // namespace

ValuePermutation::ValuePermutation(std::uint64_t size, std::uint64_t key)
    : size_(size), key_(Mix(key)) {
  // bits is the width of the largest index, size - 1, and at least 1; e.g. size 1000 needs 10 bits
  // for 999, so each half gets 5 bits and the domain is 1024.
  const int bits = size <= 1 ? 1 : std::bit_width(size - 1);
  half_bits_ = (bits + 1) / 2;
  half_mask_ = half_bits_ >= 64 ? ~0ull : (1ull << half_bits_) - 1;
}

std::uint64_t ValuePermutation::Round(std::uint64_t half, int round) const {
  // Each round gets its own subkey by adding a round-scaled constant to the mixed key; the result
  // is masked to one half.
  return Mix(half ^ (key_ + static_cast<std::uint64_t>(round) * 0xD6E8FEB86659FD93ull)) &
         half_mask_;
}

std::uint64_t ValuePermutation::At(std::uint64_t index) const {
  // Cycle walking: a Feistel pass maps the 2^(2*half_bits_) domain onto itself, so repeating it
  // from an out-of-range result ends inside [0, size), and since each pass is a bijection distinct
  // indexes below size stay distinct.
  std::uint64_t x = index;
  do {
    std::uint64_t left = (x >> half_bits_) & half_mask_;
    std::uint64_t right = x & half_mask_;
    for (int r = 0; r < kFeistelRounds; ++r) {
      const std::uint64_t next = left ^ Round(right, r);
      left = right;
      right = next;
    }
    x = (left << half_bits_) | right;
  } while (x >= size_);
  return x;
}

std::string UniqueSpaceError(std::int64_t rows, std::uint64_t values) {
  return "Unique: " + WithThousands(static_cast<std::uint64_t>(rows)) +
         " rows asked, the rule has " + WithThousands(values) + " values";
}

std::string UniqueRefusal(const std::string& type_text, const std::string& field_name) {
  return "Unique: the " + (type_text.empty() ? std::string("empty") : type_text) + " rule of " +
         field_name + " has no countable values";
}

std::uint32_t NullSeedOf(const GenerationContext& ctx, int data_row) {
  // The seed is shifted 16 bits before the row is xored in, so rows below 65536 touch only bits
  // the shift left zero; the high constant differs from UniqueKeyOf's, keeping the two streams of
  // one row apart.
  return static_cast<std::uint32_t>(Mix((static_cast<std::uint64_t>(ctx.random.Seed()) << 16) ^
                                        static_cast<std::uint64_t>(data_row) ^
                                        0x4E554C4C00000000ull));
}

std::uint64_t UniqueKeyOf(const GenerationContext& ctx, int data_row) {
  return Mix((static_cast<std::uint64_t>(ctx.random.Seed()) << 16) ^
             static_cast<std::uint64_t>(data_row) ^ 0x554E495100000000ull);
}

std::optional<NullDraws> NullDrawsOf(const DataProfile& profile, int data_row,
                                     const GenerationContext& ctx) {
  const int percent = profile.Attributes(data_row).null_percent;
  // A zero or negative percent gives no stream, so the row draws nothing extra.
  if (percent <= 0) return std::nullopt;
  return NullDraws(percent, NullSeedOf(ctx, data_row));
}

std::unique_ptr<ValueGenerator> MakeUniqueGenerator(std::unique_ptr<ValueGenerator> inner,
                                                    const std::string& type_text,
                                                    const std::string& field_name,
                                                    std::uint64_t key) {
  return std::make_unique<UniqueGenerator>(std::move(inner), type_text, field_name, key);
}

std::vector<UniqueProblem> CheckUniqueSpaces(const DataProfile& profile, std::int64_t rows,
                                             const GenerationContext& ctx,
                                             const ColumnSources& sources) {
  std::vector<UniqueProblem> problems;
  // Scratch copies: Begin may set the date order, and nothing here may move the run's source.
  RandomSource random(ctx.random.Seed());
  DateOrder order = ctx.date_order;
  // Begin runs against this scratch context, so any date order it sets lands in the copy and its
  // draws move only the copied source.
  GenerationContext scratch{random, ctx.formats, order, ctx.registry};
  for (int pos = 1; pos <= profile.RowCount(); ++pos) {
    const int row = profile.DataRowAt(pos);
    // Rows are visited by display position but addressed by data row.
    if (!profile.Attributes(row).unique) continue;
    const std::string name = profile.Text(Col::Name, row);
    const std::string type_text = profile.Text(Col::Type, row);
    // Only the first four characters of the Id count, as in the runs.
    ColumnOrigin origin =
        OriginOfRow(profile.Text(Col::Id, row).substr(0, 4), TypeFromName(type_text), sources);
    std::unique_ptr<ValueGenerator> inner;
    if (origin.kind == ColumnOrigin::Kind::Generator)
      inner = RegistryOf(scratch).Create(origin.type, scratch);
    // A source other than a generator, or a type the registry does not create, is reported as a
    // refusal.
    if (!inner) {
      problems.push_back({row, name + ": " + UniqueRefusal(type_text, name)});
      continue;
    }
    // Key 0 is enough here: only Begin runs, and its checks do not depend on the key.
    auto unique = MakeUniqueGenerator(std::move(inner), type_text, name, 0);
    try {
      unique->Begin(RuleOfRow(profile, row), rows);
    } catch (const std::exception& e) {
      problems.push_back({row, name + ": " + e.what()});
    }
  }
  return problems;
}

}  // namespace qz
