#pragma once
// The orderings: which generation path a rule's Range and Order select, and the wrap rule
// of sequences.
#include <cstdint>
#include <string_view>

namespace qz {

enum class GenPath { None, Random, Ascending, Descending };

// How a type reads Range and Order.
struct PathRules {
  bool range_prefix = false;          // Range need only begin with "Rand"/"Sequ" (Integers)
  bool random_ignores_order = false;  // Logical: "Rand" whatever Order holds
  bool ascending_on_order = false;    // "LH" alone selects ascending (Integers, DateTimes)
  bool descending_on_order = false;   // "HL" alone selects descending (Integers)
};

GenPath SelectPath(std::string_view range, std::string_view order, const PathRules& rules = {});

// A sequence with the wrap rule: ascending lo, lo+s, ... up to the last value not above hi,
// then lo again; descending hi, hi-s, ... down to the last value not below lo, then hi again.
template <typename T>
class WrapSequence {
 public:
  WrapSequence(T lo, T hi, T step, bool descending)
      : lo_(lo), hi_(hi), step_(step), descending_(descending) {}
  // The values before the sequence wraps (1 when hi is below lo: it gives lo every time).
  std::uint64_t Count() const {
    if (hi_ < lo_) return 1;
    return static_cast<std::uint64_t>((hi_ - lo_) / step_) + 1;
  }
  T Next() {
    T v;
    if (descending_) {
      if (hi_ - static_cast<T>(k_) * step_ < lo_) k_ = 0;
      v = hi_ - static_cast<T>(k_) * step_;
    } else {
      if (lo_ + static_cast<T>(k_) * step_ > hi_) k_ = 0;
      v = lo_ + static_cast<T>(k_) * step_;
    }
    ++k_;
    return v;
  }
  // Where the sequence stands after n more values: the values repeat with the length of
  // one pass.
  void Skip(unsigned long long n) {
    using U = unsigned long long;
    const U span = static_cast<U>(hi_) - static_cast<U>(lo_);
    const U pass = span / static_cast<U>(step_) + 1;
    if (pass == 0) {  // the whole 64-bit range: no run reaches its end
      k_ = static_cast<long long>(static_cast<U>(k_) + n);
      return;
    }
    k_ = static_cast<long long>((static_cast<U>(k_) % pass + n % pass) % pass);
  }

 private:
  T lo_, hi_, step_;
  bool descending_;
  long long k_ = 0;
};

}  // namespace qz
