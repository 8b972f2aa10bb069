#include "generation/skip_values.h"

namespace qz {

RandomJump JumpAhead(std::uint64_t steps) {
  // One draw is x -> a x + 1; composing f(x) = m x + c with itself gives m^2 x + (m c + c).
  RandomJump one = RandomSource::JumpOf(1);
  RandomJump total;
  for (; steps; steps >>= 1) {
    if (steps & 1) {
      total.mul *= one.mul;
      total.add = total.add * one.mul + one.add;
    }
    one.add = one.add * one.mul + one.add;
    one.mul *= one.mul;
  }
  return total;
}

}  // namespace qz
