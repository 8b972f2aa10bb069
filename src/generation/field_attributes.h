#pragma once
// What a profile row's Null % and Unique do to its values. Both stay out of the way of rows
// without them: Null % draws from a stream of its own, so the row's other draws (and every
// other row's) are what they were; Unique replaces the random picks by a permutation of the
// rule's values, so no value repeats and no value is drawn again and thrown away.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generation/row_kind_dispatch.h"
#include "generation/value_generator.h"
#include "profile/data_profile.h"

namespace qz {

// A bijection of [0, size): a keyed Feistel network over the smallest even number of bits
// that holds size, walking the cycle until the value falls inside (under four steps on
// average, since the bit space is less than four times size).
class ValuePermutation {
 public:
  ValuePermutation(std::uint64_t size, std::uint64_t key);
  std::uint64_t Size() const { return size_; }
  std::uint64_t At(std::uint64_t index) const;

 private:
  std::uint64_t Round(std::uint64_t half, int round) const;

  std::uint64_t size_;
  std::uint64_t key_;
  int half_bits_ = 1;
  std::uint64_t half_mask_ = 1;
};

// The side of a generator whose rule's values can be counted and reached by an index, after
// Begin. Unique needs it.
class IndexedValues {
 public:
  virtual ~IndexedValues() = default;
  // The number of values the rule gives (saturating at the largest 64-bit count).
  virtual std::uint64_t SpaceSize() const = 0;
  // True when the rule is a sequence: its own draws run through the space without a repeat
  // until it wraps, so Unique keeps its order.
  virtual bool DrawsInOrder() const = 0;
  // The value of index (0 .. SpaceSize() - 1) into out.
  virtual void ValueAt(std::uint64_t index, std::string& out) = 0;
};

// "Unique: 10,000 rows asked, the rule has 9,000 values".
std::string UniqueSpaceError(std::int64_t rows, std::uint64_t values);
// "Unique: the Mixed rule of Notes has no countable values".
std::string UniqueRefusal(const std::string& type_text, const std::string& field_name);

// Whether a field's value should be left out, one draw per value from a stream of its own.
class NullDraws {
 public:
  NullDraws(int percent, std::uint32_t seed) : percent_(percent), random_(seed) {}
  bool Next() { return random_.Random(100) < percent_; }

 private:
  int percent_;
  RandomSource random_;
};

// The seeds of a row's Null % stream and Unique key: taken from where the run's random
// source stands, without moving it, and from the row, so every field gets streams of its own.
std::uint32_t NullSeedOf(const GenerationContext& ctx, int data_row);
std::uint64_t UniqueKeyOf(const GenerationContext& ctx, int data_row);

// The row's Null % stream, or nothing when the row has none.
std::optional<NullDraws> NullDrawsOf(const DataProfile& profile, int data_row,
                                     const GenerationContext& ctx);

// The generator a row with Unique runs in place of inner: its Begin fails with UniqueRefusal
// when inner's values cannot be indexed, or with UniqueSpaceError when they are fewer than the
// rows asked; its values are inner's values at a permutation of the indexes (a sequence keeps
// its own order).
std::unique_ptr<ValueGenerator> MakeUniqueGenerator(std::unique_ptr<ValueGenerator> inner,
                                                    const std::string& type_text,
                                                    const std::string& field_name,
                                                    std::uint64_t key);

// A Unique row whose values cannot serve the rows asked: its data row and "<Name>: " with
// UniqueSpaceError, UniqueRefusal or the rule's own conversion error.
struct UniqueProblem {
  int data_row = 0;
  std::string message;
};
// A key of several columns needs no tuple of its own: it is unique as a whole when one of its
// columns is Unique, so a schema's multi-column key marks its first countable column.
// Every such row of profile, in display order. Checked before a run writes anything (Begin
// runs on scratch copies of the run's random source and date order, so ctx is left as it was).
std::vector<UniqueProblem> CheckUniqueSpaces(const DataProfile& profile, std::int64_t rows,
                                             const GenerationContext& ctx,
                                             const ColumnSources& sources);

}  // namespace qz
