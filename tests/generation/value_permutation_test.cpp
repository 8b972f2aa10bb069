#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "generation/field_attributes.h"

namespace qz {
namespace {

// Every index lands inside the space and no two land on the same value.
bool IsBijection(std::uint64_t size, std::uint64_t key) {
  ValuePermutation p(size, key);
  std::vector<bool> hit(size, false);
  for (std::uint64_t i = 0; i < size; ++i) {
    const std::uint64_t v = p.At(i);
    if (v >= size || hit[v]) return false;
    hit[v] = true;
  }
  return true;
}

TEST(ValuePermutation, IsABijectionOverEverySmallSpace) {
  for (std::uint64_t size = 1; size <= 700; ++size)
    for (std::uint64_t key : {0ull, 1ull, 0xDEADBEEFull})
      ASSERT_TRUE(IsBijection(size, key)) << size << " " << key;
  // Sizes at and beside powers of two, where the bit width changes.
  for (std::uint64_t size : {4095ull, 4096ull, 4097ull, 65535ull, 65536ull, 65537ull, 1000003ull})
    EXPECT_TRUE(IsBijection(size, 42)) << size;
}

TEST(ValuePermutation, ShufflesAndDependsOnItsKey) {
  const std::uint64_t size = 10000;
  ValuePermutation a(size, 1), b(size, 2);
  int fixed = 0, same = 0, ascending = 0;
  for (std::uint64_t i = 0; i < size; ++i) {
    fixed += a.At(i) == i;
    same += a.At(i) == b.At(i);
    if (i > 0) ascending += a.At(i) > a.At(i - 1);
  }
  // A random permutation fixes about one point and rises about half the time.
  EXPECT_LT(fixed, 20);
  EXPECT_LT(same, 20);
  EXPECT_NEAR(ascending, size / 2, 300);
  // The whole 64-bit range works (no overflow in the halves).
  ValuePermutation huge(~0ull, 7);
  EXPECT_LT(huge.At(~0ull - 1), ~0ull);
  EXPECT_NE(huge.At(0), huge.At(1));
}

TEST(UniqueMessages, NameTheRowsAndTheValues) {
  EXPECT_EQ(UniqueSpaceError(10000, 9000), "Unique: 10,000 rows asked, the rule has 9,000 values");
  EXPECT_EQ(UniqueSpaceError(2147483646, 999),
            "Unique: 2,147,483,646 rows asked, the rule has 999 values");
  EXPECT_EQ(UniqueRefusal("Mixed", "Notes"),
            "Unique: the Mixed rule of Notes has no countable values");
}

}  // namespace
}  // namespace qz
