/*
 * Tests the seeded random source and the helpers built on it. They cover exact values of its
 * recurrence, repeatability for equal seeds, batched picks that use the same draws as single ones,
 * and seeding from the clock. Further tests check the bounds and edge cases of the spread, date,
 * character, decimal and sized helpers. The ordering tests cover path selection from range and
 * order, and wrapping sequences. Each test seeds its own RandomSource, so results do not depend on
 * the order tests run in.
 */
#include "generation/random_source.h"

#include <gtest/gtest.h>

#include <string>

#include "generation/orderings.h"
#include "generation/random_helpers.h"

namespace qz {
namespace {

TEST(RandomSource, FollowsTheLinearCongruentialSequence) {
  // Each Random(n) moves the seed on by one step of the recurrence.
  RandomSource r;
  // (seed after the draw, value) from seed 0, worked out by hand from the recurrence.
  struct Case {
    std::int64_t n;
    std::uint32_t seed;
    std::int64_t value;
  };
  // The cases run in order, and each starts from the seed left by the one before, so they cannot
  // be reordered. Each value equals the new seed times n, divided by 2^32 and rounded down. For
  // example, 134775814 × 100 = 13477581400, and 13477581400 / 2^32 ≈ 3.14, which gives 3.
  const Case cases[] = {
      {100, 1u, 0},
      {100, 134775814u, 3},
      {100, 3698175007u, 86},
      {1000000, 870078620u, 202580},
      {0, 1172187917u, 0},            // Random(0) is 0
      {-1, 2884733762u, 2884733761},  // -1 is read as 2^32 - 1: a large value
      {-5, 1368768587u, 1368768585},
  };
  for (const Case& c : cases) {
    std::int64_t v = r.Random(c.n);
    EXPECT_EQ(r.Seed(), c.seed) << "n=" << c.n;
    EXPECT_EQ(v, c.value) << "n=" << c.n;
  }
}

// Two sources with the same seed must agree draw for draw. The first five draws of 10 are pinned,
// and the next 10000 draws of 7 are each checked to lie in [0, 7).
TEST(RandomSource, SameSeedGivesSameValuesAndStaysInRange) {
  RandomSource a, b;
  a.SetSeed(123456789);
  b.SetSeed(123456789);
  const std::int64_t expected[] = {5, 3, 3, 0, 8};
  for (std::int64_t e : expected) {
    std::int64_t v = a.Random(10);
    EXPECT_EQ(v, e);
    EXPECT_EQ(b.Random(10), v);
  }
  for (int i = 0; i < 10000; ++i) {
    auto v = a.Random(7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
  }
}

// RandomPicks fills count characters in one call. The result is checked against drawing each index
// with Random(pool size), and the seeds must match afterwards, so the picks consume one draw per
// character. A count of 0 must leave the seed untouched.
TEST(RandomSource, PicksMatchSingleDraws) {
  // Odd and even counts, a one-character pool and one longer than a picks' pair.
  const std::string pools[] = {"x", "aeilnorst",
                               "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"};
  for (const std::string& pool : pools) {
    for (std::size_t count :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64}}) {
      RandomSource single, picks;
      // The seed differs by count so each count covers a different stretch of the sequence. picks
      // copies single's seed before either one draws.
      single.SetSeed(0x9e3779b9u + static_cast<std::uint32_t>(count));
      picks.SetSeed(single.Seed());
      // got starts filled with '?' so any slot the picks leave unwritten shows up in the
      // comparison.
      std::string expected, got(count, '?');
      for (std::size_t i = 0; i < count; ++i)
        expected +=
            pool[static_cast<std::size_t>(single.Random(static_cast<std::int64_t>(pool.size())))];
      picks.RandomPicks(pool.data(), pool.size(), count, got.data());
      EXPECT_EQ(got, expected) << pool << " count=" << count;
      EXPECT_EQ(picks.Seed(), single.Seed()) << pool << " count=" << count;
    }
  }
}

TEST(RandomSource, SeedsFromTheUtcClock) {
  RandomSource r;
  ClockTime t;
  t.hour = 13;
  t.minute = 5;
  t.second = 7;
  t.millisecond = 250;
  r.SeedFromClock(t);
  // The seed is milliseconds since midnight. For 13:05:07.250 that is ((13·60+5)·60+7)·1000+250 =
  // 47107250.
  EXPECT_EQ(r.Seed(), static_cast<std::uint32_t>(((13 * 60 + 5) * 60 + 7) * 1000 + 250));
}

// Mode 1 is the negative mode, whose upper limit is -lo (100 here) rather than hi. Mode 2 stays in
// [lo, hi], and mode 0 spans a range that crosses zero.
TEST(RandomHelpers, SpreadStaysInsideItsBoundsInEveryMode) {
  RandomSource r;
  r.SetSeed(42);
  for (int i = 0; i < 5000; ++i) {
    auto neg = RandomSpread(r, 1, -100, 50);
    ASSERT_GE(neg, -100);
    ASSERT_LE(neg, 100);  // Negative mode clamps to [lo, -lo]
    auto pos = RandomSpread(r, 2, 10, 20);
    ASSERT_GE(pos, 10);
    ASSERT_LE(pos, 20);
    auto mixed = RandomSpread(r, 0, -1000, 1000);
    ASSERT_GE(mixed, -1000);
    ASSERT_LE(mixed, 1000);
  }
}

TEST(RandomHelpers, PositiveSpreadClampsAtTheUpperBound) {
  // Random(hi) + lo can pass hi when lo > 0; the clamp brings it back.
  RandomSource r;
  r.SetSeed(7);
  int at_hi = 0;
  // Random(100)+90 gives 90..189, and draws of 10 or more land on 100 after the clamp. That is
  // about 90% of 2000, so the threshold of 1500 leaves room.
  for (int i = 0; i < 2000; ++i) at_hi += RandomSpread(r, 2, 90, 100) == 100;
  EXPECT_GT(at_hi, 1500);
}

// The pick lies in (lo, hi]. saw_hi shows the upper bound can be reached, and equal bounds return
// the bound itself.
TEST(RandomHelpers, DatePickNeverDrawsTheLowerBound) {
  RandomSource r;
  r.SetSeed(99);
  bool saw_hi = false;
  for (int i = 0; i < 2000; ++i) {
    auto d = RandomDatePick(r, 40000, 40005);
    ASSERT_GT(d, 40000);
    ASSERT_LE(d, 40005);
    saw_hi |= d == 40005;
  }
  EXPECT_TRUE(saw_hi);
  EXPECT_EQ(RandomDatePick(r, 40000, 40000), 40000);
}

TEST(RandomHelpers, CharInRangeIsUniformAndTakesBoundsInOrder) {
  RandomSource r;
  r.SetSeed(5);
  int counts[26] = {};
  for (int i = 0; i < 26000; ++i) {
    int c = RandomCharInRange(r, 'a', 'z');
    ASSERT_GE(c, 'a');
    ASSERT_LE(c, 'z');
    ++counts[c - 'a'];
  }
  // 26000 draws over 26 letters average 1000 per letter, and the floor of 700 leaves room for
  // chance.
  for (int n : counts) EXPECT_GT(n, 700);
  // A hand-edited rule with the bounds the wrong way round still ends.
  int c = RandomCharInRange(r, 'z', 'a');
  EXPECT_GE(c, 'a');
  EXPECT_LE(c, 'z');
}

// The digits after the point in the shortest decimal text are read back as an integer.
TEST(RandomHelpers, FractionDigitsOfShortestDecimalText) {
  EXPECT_EQ(FractionDigits(1.25), 25);
  EXPECT_EQ(FractionDigits(-3.5), 5);  // the sign of the fraction is ignored
  EXPECT_EQ(FractionDigits(7.0), 0);
  EXPECT_EQ(FractionDigits(0.05), 5);                    // leading zeros are lost: "05" reads as 5
  EXPECT_EQ(FractionDigits(0.123456789012), 123456789);  // more than 10 digits: first 9
}

// For 10.10 and 20.90 the fraction bounds are FractionDigits(10.1) = 1 and FractionDigits(20.9) =
// 9. That is why the digits lie in [1, 9) while the integer part lies in [10, 20).
TEST(RandomHelpers, RandomDecimalBuildsIntegerAndFractionParts) {
  RandomSource r;
  r.SetSeed(1);
  for (int i = 0; i < 1000; ++i) {
    auto p = RandomDecimal(r, 10.10, 20.90, true);
    ASSERT_GE(p.integer, 10);
    ASSERT_LT(p.integer, 20);
    ASSERT_GE(p.fraction_digits, 1);
    ASSERT_LT(p.fraction_digits, 9);
    ASSERT_FALSE(p.negative);
  }
  // Without keep-sign a negative integer part loses its minus.
  bool any_negative = false;
  for (int i = 0; i < 200; ++i) any_negative |= RandomDecimal(r, -50.5, -10.5, false).negative;
  EXPECT_FALSE(any_negative);
  auto kept = RandomDecimal(r, -50.5, -10.5, true);
  EXPECT_TRUE(kept.negative);
  // The integer part, fraction digits and sign combine into 12.5 with its minus.
  EXPECT_DOUBLE_EQ(RandomDecimalValue({12, 5, true}), -12.5);
}

TEST(RandomHelpers, FractionBoundsTheWrongWayRoundGiveLargeDigits) {
  // F(hi) < F(lo): the Random argument is negative and D becomes a large number.
  RandomSource r;
  r.SetSeed(3);
  auto p = RandomDecimal(r, 1.9, 5.1, true);
  EXPECT_GT(p.fraction_digits, 1000);
  // However large D gets, its text stays within ten digits.
  EXPECT_LE(std::to_string(p.fraction_digits).size(), 10u);
}

TEST(RandomHelpers, SizedValuesStayBelowTheirMaximum) {
  RandomSource r;
  r.SetSeed(11);
  for (int i = 0; i < 1000; ++i) {
    auto v = RandomSized(r, kHexMaxima);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 2147483646);
  }
}

// SelectPath maps a range word, an order and the per-type rules to a path. None means nothing is
// written. Plain "Rand" is random only with an empty order, while the numbered "Rand" words need
// the rules given for integers.
TEST(Orderings, PathFromRangeAndOrder) {
  struct Case {
    const char* range;
    const char* order;
    PathRules rules;
    GenPath path;
  };
  PathRules integers{true, false, true, true};
  PathRules logical{false, true, false, false};
  PathRules datetimes{false, false, true, false};
  const Case cases[] = {
      {"Rand", "", {}, GenPath::Random},
      {"Rand", "LH", {}, GenPath::None},  // random with an order writes nothing
      {"Sequ", "LH", {}, GenPath::Ascending},
      {"Sequ", "HL", {}, GenPath::Descending},
      {"Sequ", "", {}, GenPath::None},
      {"Rand1", "", {}, GenPath::None},
      {"Rand1", "", integers, GenPath::Random},
      {"Rand2", "LH", integers, GenPath::Ascending},  // Order alone decides for Integers
      {"Rand0", "HL", integers, GenPath::Descending},
      {"Rand", "HL", logical, GenPath::Random},
      {"Rand", "LH", datetimes, GenPath::Ascending},
      {"Rand", "HL", datetimes, GenPath::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SelectPath(c.range, c.order, c.rules), c.path) << c.range << "/" << c.order;
}

// Takes the sequence by value and returns its first n values.
std::vector<int> Take(WrapSequence<int> seq, int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(seq.Next());
  return v;
}

// Past stop, an ascending sequence wraps to start and a descending one wraps to stop. With step 4
// over 0..10, the sequence gives 0, 4, 8, and the next value, 12, would pass 10, so it wraps back
// to 0.
TEST(Orderings, SequencesWrap) {
  EXPECT_EQ(Take(WrapSequence<int>(1, 3, 1, false), 7), (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
  EXPECT_EQ(Take(WrapSequence<int>(1, 3, 1, true), 7), (std::vector<int>{3, 2, 1, 3, 2, 1, 3}));
  EXPECT_EQ(Take(WrapSequence<int>(5, 5, 1, false), 3), (std::vector<int>{5, 5, 5}));
  EXPECT_EQ(Take(WrapSequence<int>(0, 10, 4, false), 5), (std::vector<int>{0, 4, 8, 0, 4}));
  // Start above Stop used unchanged: ascending repeats Start.
  EXPECT_EQ(Take(WrapSequence<int>(9, 2, 1, false), 3), (std::vector<int>{9, 9, 9}));
}

}  // namespace
}  // namespace qz
